#pragma once
// Names of object layers, for hit tests that look at one layer only ("Tile") or tell world-space
// interface elements ("Default") from screen ones ("UI").
#include <string>

namespace eng {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int UI = 5;
  // The number of a layer name; an unknown name gets the next free number (up to 31), or -1.
  static int NameToLayer(const std::string& name);
  // The name of a layer number; empty when none was given.
  static std::string LayerToName(int layer);
};

}  // namespace eng
