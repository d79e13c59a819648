/*
 * Checks a pixel buffer against its claimed size, then writes it as a four-channel PNG.
 */
#include "engine/Screenshot.h"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace eng {

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A failure here is left in ec without throwing; the write then returns false.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace eng
