#include "engine/CloudSlots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace eng {

namespace {

CloudSlots* g_slots = nullptr;

// Writes all of bytes to path and flushes them to the disk.
bool WriteFileSynced(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// FNV-1a, 64 bits: enough to tell that a description belongs to the bytes beside it.
uint64_t Checksum(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string InfoText(const CloudSlots::SlotInfo& info, const std::vector<uint8_t>& bytes) {
  char sum[32];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Checksum(bytes)));
  std::string savedAt = info.savedAt;
  for (char& c : savedAt)
    if (c == '\n' || c == '\r') c = ' ';
  return "saved=" + savedAt + "\nplayed=" + std::to_string(info.playedSeconds) +
         "\nsize=" + std::to_string(bytes.size()) + "\nsum=" + sum + "\n";
}

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The description beside a slot file, if it describes exactly these bytes.
bool ReadInfo(const std::filesystem::path& slotFile, const std::vector<uint8_t>& bytes, CloudSlots::SlotInfo& info) {
  std::ifstream in(slotFile.string() + ".info");
  if (!in.is_open()) return false;
  std::string line, sum;
  long long size = -1, played = -1;
  CloudSlots::SlotInfo got;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    try {
      if (key == "saved") got.savedAt = value;
      if (key == "played") played = std::stoll(value);
      if (key == "size") size = std::stoll(value);
    } catch (const std::exception&) {
      return false;
    }
    if (key == "sum") sum = value;
  }
  char expect[32];
  std::snprintf(expect, sizeof expect, "%016llx", static_cast<unsigned long long>(Checksum(bytes)));
  if (played < 0 || size != static_cast<long long>(bytes.size()) || sum != expect) return false;
  got.playedSeconds = played;
  info = got;
  return true;
}

// A sync tool's conflicting copy of the slot file `name` (not its description or a half-written file).
bool IsConflictCopy(const std::string& file, const std::string& name) {
  if (file.size() <= name.size() || file.compare(0, name.size(), name) != 0) return false;
  const char next = file[name.size()];
  if (next != '.' && next != ' ' && next != '_' && next != '-') return false;
  auto endsWith = [&](const char* s) {
    const size_t n = std::strlen(s);
    return file.size() >= n && file.compare(file.size() - n, n, s) == 0;
  };
  return !endsWith(".info") && !endsWith(".writing") && file.find("conflict") != std::string::npos;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".writing";
  bool ok = WriteFileSynced(temp, bytes);
  if (ok) {
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

CloudSlots* GetCloudSlots() { return g_slots; }
void SetCloudSlots(CloudSlots* slots) { g_slots = slots; }

std::filesystem::path FolderCloudSlots::PathOf(const std::string& name) const {
  const std::filesystem::path p(name);
  if (name.empty() || name == "." || name == ".." || p.filename() != p || p.has_root_path()) return {};
  return folder_ / p;
}

bool FolderCloudSlots::Pick(const std::string& name, Copy& copy) const {
  const std::filesystem::path own = PathOf(name);
  if (own.empty()) return false;
  std::vector<std::filesystem::path> candidates{own};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsConflictCopy(it->path().filename().string(), name))
      candidates.push_back(it->path());
  bool found = false;
  for (const std::filesystem::path& path : candidates) {
    std::vector<uint8_t> bytes;
    if (!std::filesystem::is_regular_file(path, ec) || !ReadBytes(path, bytes) || bytes.empty()) continue;
    SlotInfo info;
    if (!ReadInfo(path, bytes, info)) {
      // A copy without its description (written before descriptions, or carried alone) counts
      // as holding no play, saved at an unknown time.
      info = {};
    }
    // The slot's own file wins a tie; among copies the one with more play wins.
    if (!found || info.playedSeconds > copy.info.playedSeconds) {
      copy = {path, info};
      found = true;
    }
  }
  return found;
}

void FolderCloudSlots::Save(const std::string& name, Bytes bytes, const SlotInfo& info, bool /*withLogin*/,
                            std::function<void(bool)> done) {
  const std::filesystem::path target = PathOf(name);
  bool ok = false;
  if (target.empty()) {
    Log::Error("cloud slot: refused the name '" + name + "'");
  } else {
    const std::string text = InfoText(info, bytes);
    // The description first: a crash between the two leaves one that no longer matches the
    // bytes, which readers ignore.
    ok = WriteFileAtomically(target.string() + ".info", std::vector<uint8_t>(text.begin(), text.end())) &&
         WriteFileAtomically(target, bytes);
    if (!ok) {
      Log::Error("cloud slot '" + name + "' not saved in " + folder_.string() + ": " + std::strerror(errno));
    } else {
      // The copy just written is the slot's copy now, and conflicting copies are settled. (The
      // caller looks at Info() first and does not write over a copy with more play unasked.)
      std::error_code ec;
      std::vector<std::filesystem::path> settled;
      for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (IsConflictCopy(it->path().filename().string(), name)) settled.push_back(it->path());
      for (const std::filesystem::path& p : settled) {
        std::error_code rm;
        std::filesystem::remove(p.string() + ".info", rm);
        std::filesystem::remove(p, rm);
      }
    }
  }
  if (done) done(ok);
}

void FolderCloudSlots::Read(const std::string& name, bool /*withLogin*/, std::function<void(Bytes, SlotInfo)> loaded,
                            std::function<void()> failed) {
  Copy copy;
  Bytes bytes;
  if (!Pick(name, copy) || !ReadBytes(copy.path, bytes)) {
    if (failed) failed();
    return;
  }
  if (loaded) loaded(std::move(bytes), copy.info);
}

void FolderCloudSlots::Info(const std::string& name, bool /*withLogin*/, std::function<void(SlotInfo)> found,
                            std::function<void()> none) {
  Copy copy;
  if (!Pick(name, copy)) {
    if (none) none();
    return;
  }
  if (found) found(copy.info);
}

}  // namespace eng
