#pragma once
// The platform's cloud save slots (the saved games of its game services): named blobs of bytes,
// each with a short description of when it was saved and the total play time it holds. The game
// stores its record there for players moving to another device. A platform without them has
// none installed (GetCloudSlots() is null).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class CloudSlots {
 public:
  using Bytes = std::vector<uint8_t>;
  // What a slot says about its copy besides the bytes.
  struct SlotInfo {
    std::string savedAt;        // when it was written, as the writer wrote it
    int64_t playedSeconds = 0;  // play time the copy holds; only grows from save to save
  };
  virtual ~CloudSlots() = default;
  // Stores bytes under name (withLogin: the platform may ask the player to sign in first).
  // done(true) once stored, done(false) when it could not be.
  virtual void Save(const std::string& name, Bytes bytes, const SlotInfo& info, bool withLogin,
                    std::function<void(bool ok)> done) = 0;
  void Save(const std::string& name, Bytes bytes, bool withLogin, std::function<void(bool ok)> done) {
    Save(name, std::move(bytes), SlotInfo{}, withLogin, std::move(done));
  }
  // Reads the slot: loaded(bytes, info), or failed() when it is missing or cannot be read.
  virtual void Read(const std::string& name, bool withLogin, std::function<void(Bytes, SlotInfo)> loaded,
                    std::function<void()> failed) = 0;
  void Load(const std::string& name, bool withLogin, std::function<void(Bytes)> loaded, std::function<void()> failed) {
    Read(
        name, withLogin,
        [loaded = std::move(loaded)](Bytes b, SlotInfo) {
          if (loaded) loaded(std::move(b));
        },
        std::move(failed));
  }
  // Tells about the copy in the slot without reading it: found(info), or none() when empty.
  virtual void Info(const std::string& name, bool withLogin, std::function<void(SlotInfo)> found,
                    std::function<void()> none) = 0;
};

// The desktop's slots: one file per slot in a folder (a folder a sync tool may carry between
// machines), replaced atomically (written and flushed beside the old one, then renamed over it),
// so a crash leaves the old copy or the new one. Beside each slot file a small "<name>.info" text
// says when it was saved and how much play it holds, with the size and a checksum of the slot it
// describes (a description left from another copy is ignored). When a sync tool has left
// conflicting copies ("<name>.sync-conflict-…", "<name> (conflicted copy …)"), the copy with the
// most play is the slot's copy until the next save settles them. Slot names are plain file names; one with a path in it
// is refused.
class FolderCloudSlots : public CloudSlots {
 public:
  explicit FolderCloudSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}
  using CloudSlots::Save;
  void Save(const std::string& name, Bytes bytes, const SlotInfo& info, bool withLogin,
            std::function<void(bool ok)> done) override;
  void Read(const std::string& name, bool withLogin, std::function<void(Bytes, SlotInfo)> loaded,
            std::function<void()> failed) override;
  void Info(const std::string& name, bool withLogin, std::function<void(SlotInfo)> found,
            std::function<void()> none) override;
  const std::filesystem::path& folder() const { return folder_; }
  // The file of a slot; empty for a name that is not a plain file name.
  std::filesystem::path PathOf(const std::string& name) const;

 private:
  struct Copy {
    std::filesystem::path path;
    SlotInfo info;
  };
  // The slot's copy: its own file, or a conflicting copy holding more play. False when none.
  bool Pick(const std::string& name, Copy& copy) const;
  std::filesystem::path folder_;
};

// Writes bytes to path so that a reader sees the old file or the whole new one: written and
// flushed beside it, then renamed over it. False (nothing replaced) when it could not be.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The slots of this run; null when the platform has none. Not owned.
CloudSlots* GetCloudSlots();
void SetCloudSlots(CloudSlots* slots);

}  // namespace eng
