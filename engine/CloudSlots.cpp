#include "engine/CloudSlots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.h"

namespace eng {

namespace {

CloudSlots* g_slots = nullptr;

// Writes all of bytes to path and flushes them to the disk.
bool WriteFileSynced(const std::filesystem::path& path, const CloudSlots::Bytes& bytes) {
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

}  // namespace

CloudSlots* GetCloudSlots() { return g_slots; }
void SetCloudSlots(CloudSlots* slots) { g_slots = slots; }

std::filesystem::path FolderCloudSlots::PathOf(const std::string& name) const {
  const std::filesystem::path p(name);
  if (name.empty() || name == "." || name == ".." || p.filename() != p || p.has_root_path()) return {};
  return folder_ / p;
}

void FolderCloudSlots::Save(const std::string& name, Bytes bytes, bool /*withLogin*/, std::function<void(bool)> done) {
  const std::filesystem::path target = PathOf(name);
  bool ok = false;
  if (target.empty()) {
    Log::Error("cloud slot: refused the name '" + name + "'");
  } else {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path temp = target.string() + ".writing";
    ok = WriteFileSynced(temp, bytes);
    if (ok) {
      std::filesystem::rename(temp, target, ec);
      ok = !ec;
    }
    if (!ok) {
      Log::Error("cloud slot '" + name + "' not saved in " + folder_.string() + ": " + std::strerror(errno));
      std::filesystem::remove(temp, ec);
    }
  }
  if (done) done(ok);
}

void FolderCloudSlots::Load(const std::string& name, bool /*withLogin*/, std::function<void(Bytes)> loaded,
                            std::function<void()> failed) {
  const std::filesystem::path path = PathOf(name);
  std::ifstream in;
  if (!path.empty()) in.open(path, std::ios::binary);
  if (path.empty() || !in.is_open()) {
    if (failed) failed();
    return;
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (failed) failed();
    return;
  }
  if (loaded) loaded(std::move(bytes));
}

}  // namespace eng
