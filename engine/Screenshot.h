#pragma once
// PNG files from frames read back from the GPU.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Screenshot {
 public:
  // rgba: width x height pixels, rows top to bottom. Creates missing parent folders.
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace eng
