/*
 * Holds the pictures in one table by name and stamps each Set with the next value of a counter
 * shared by all names. The table clears on a statics reset but the counter runs on, so a picture
 * set again never repeats an old version.
 */
#include "engine/ui/RuntimePictures.h"

#include <map>

#include "engine/StaticReset.h"

namespace eng {
namespace {

std::map<std::string, RuntimePictures::Picture>& Table() {
  static std::map<std::string, RuntimePictures::Picture> table;
  static const bool registered = [] {
    OnResetStatics([] { Table().clear(); });
    return true;
  }();
  (void)registered;
  return table;
}

uint64_t g_version = 0;

}  // namespace

void RuntimePictures::Set(const std::string& name, const std::vector<uint8_t>& rgba, int width, int height) {
  Picture& p = Table()[name];
  p.rgba.assign(rgba.begin(), rgba.end());  // keeps the buffer's capacity
  p.width = width;
  p.height = height;
  p.version = ++g_version;
}

// The pointer stays valid through later Sets of other names, until this one is removed or the
// table cleared.
const RuntimePictures::Picture* RuntimePictures::Get(const std::string& name) {
  auto& t = Table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

void RuntimePictures::Remove(const std::string& name) { Table().erase(name); }

}  // namespace eng
