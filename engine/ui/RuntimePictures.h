#pragma once
// Pictures made while the game runs (a captured screen), shown by an Image whose sprite is
// "runtime:<name>". Setting a picture again replaces it in place (one buffer per name, reused),
// and the interface uploads it again on its next frame.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class RuntimePictures {
 public:
  struct Picture {
    std::vector<uint8_t> rgba;  // top row first
    int width = 0, height = 0;
    uint64_t version = 0;
  };
  static constexpr const char* kPrefix = "runtime:";

  static void Set(const std::string& name, const std::vector<uint8_t>& rgba, int width, int height);
  // Null when none was set under that name.
  static const Picture* Get(const std::string& name);
  static void Remove(const std::string& name);
};

}  // namespace eng
