#pragma once
// Packaged resources, addressed like "Data/sandreach_stat0" or "Sounds/sfx/ui_button": a path
// below the data root, without the file's extension (one may be given). Paths that could leave
// the data root (absolute, "..", backslashes, empty parts) are refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources {
 public:
  static void SetDataRoot(const std::filesystem::path& root);
  static const std::filesystem::path& DataRoot();

  // The file a resource path names: the exact file when it exists, else the one file in that
  // folder whose name is the last part plus an extension (the first by name if several).
  static std::optional<std::filesystem::path> ResolvePath(std::string_view resourcePath);
  static bool Exists(std::string_view resourcePath);
  static std::optional<std::string> LoadText(std::string_view resourcePath);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view resourcePath);
  // Resource paths (without extension) of the files directly in a folder, sorted.
  static std::vector<std::string> List(std::string_view folder);

  // True for a path that stays inside the data root.
  static bool IsSafePath(std::string_view resourcePath);
};

}  // namespace eng
