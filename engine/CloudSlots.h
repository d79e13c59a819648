#pragma once
// The platform's cloud save slots (the saved games of its game services): named blobs of bytes.
// The game stores its record there for players moving to another device. A platform without
// them has none installed (GetCloudSlots() is null).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class CloudSlots {
 public:
  using Bytes = std::vector<uint8_t>;
  virtual ~CloudSlots() = default;
  // Stores bytes under name (withLogin: the platform may ask the player to sign in first).
  // done(true) once stored, done(false) when it could not be.
  virtual void Save(const std::string& name, Bytes bytes, bool withLogin, std::function<void(bool ok)> done) = 0;
  // Reads the slot: loaded(bytes), or failed() when it is missing or cannot be read.
  virtual void Load(const std::string& name, bool withLogin, std::function<void(Bytes)> loaded,
                    std::function<void()> failed) = 0;
};

// The desktop's slots: one file per slot in a folder, replaced atomically (written and flushed
// beside the old one, then renamed over it), so a crash leaves the old copy or the new one.
// Slot names are plain file names; one with a path in it is refused.
class FolderCloudSlots : public CloudSlots {
 public:
  explicit FolderCloudSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void Save(const std::string& name, Bytes bytes, bool withLogin, std::function<void(bool ok)> done) override;
  void Load(const std::string& name, bool withLogin, std::function<void(Bytes)> loaded,
            std::function<void()> failed) override;
  const std::filesystem::path& folder() const { return folder_; }
  // The file of a slot; empty for a name that is not a plain file name.
  std::filesystem::path PathOf(const std::string& name) const;

 private:
  std::filesystem::path folder_;
};

// The slots of this run; null when the platform has none. Not owned.
CloudSlots* GetCloudSlots();
void SetCloudSlots(CloudSlots* slots);

}  // namespace eng
