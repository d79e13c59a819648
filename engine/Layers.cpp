/*
 * Maps layer names to numbers and back through one mutex-guarded table, where looking up an
 * unknown name also registers it.
 */
#include "engine/Layers.h"

#include <array>
#include <mutex>

namespace eng {
namespace {

struct Table {
  std::mutex mutex;
  std::array<std::string, 32> names{};
  Table() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};
Table& TheTable() {
  static Table t;
  return t;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Empty marks a free slot, so it must not match as a name.
  if (name.empty()) return -1;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (int i = 0; i < 32; ++i)
    if (t.names[i] == name) return i;
  // New names start at 8; the unnamed 3, 6 and 7 are not handed out.
  for (int i = 8; i < 32; ++i)
    if (t.names[i].empty()) {
      t.names[i] = name;
      return i;
    }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.names[layer];
}

}  // namespace eng
