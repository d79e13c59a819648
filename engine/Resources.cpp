/*
 * Turns extension-less resource paths into files below a data root and reads them. Loading goes
 * through ResolvePath, which first has IsSafePath check the text of the path, then tries the exact
 * file, then searches its folder for a name with one added extension. List goes the other way,
 * from a folder's files to resource paths. A refused path or a file that cannot be found or opened
 * gives an empty result, not an exception.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct Root {
  std::mutex mutex;
  // Relative, so until SetDataRoot is called it is looked up from the process's working directory.
  fs::path path = "data";
};
Root& TheRoot() {
  static Root r;
  return r;
}

// Binary mode keeps line endings untouched. A file that opens but is empty gives an empty string,
// which callers can tell apart from nullopt.
std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void Resources::SetDataRoot(const fs::path& root) {
  std::lock_guard<std::mutex> lock(TheRoot().mutex);
  TheRoot().path = root;
}

const fs::path& Resources::DataRoot() { return TheRoot().path; }

bool Resources::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the first part is "a", start
  // becomes 2, equal to the size, and the second part is empty and refused. For "a/b" start ends
  // at 4, past the size of 3.
  while (start <= p.size()) {
    std::size_t slash = p.find('/', start);
    if (slash == std::string_view::npos) slash = p.size();
    std::string_view part = p.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::optional<fs::path> Resources::ResolvePath(std::string_view resourcePath) {
  if (!IsSafePath(resourcePath)) {
    Log::Warning("resource path refused: " + std::string(resourcePath));
    return std::nullopt;
  }
  const fs::path root = DataRoot();
  const fs::path direct = root / fs::path(std::string(resourcePath));
  // The error_code overloads report a missing or unreadable folder through ec instead of throwing,
  // and the loop below ends on such an error.
  std::error_code ec;
  if (fs::is_regular_file(direct, ec)) return direct;
  const fs::path folder = direct.parent_path();
  const std::string stem = direct.filename().string();
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // The name must be the stem, a dot and at least one more character with no further dot. For
    // "click", "click.wav" matches, but "click2.wav", "click." and "click.wav.bak" do not.
    if (name.size() > stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 && name[stem.size()] == '.' &&
        name.find('.', stem.size() + 1) == std::string::npos)
      matches.push_back(it->path());
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified, so sorting makes the choice repeatable: "click.ogg" wins over
  // "click.wav".
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

bool Resources::Exists(std::string_view resourcePath) { return ResolvePath(resourcePath).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  auto p = ResolvePath(resourcePath);
  if (!p) return std::nullopt;
  auto text = ReadFile(*p);
  // A UTF-8 byte-order mark is not part of the text.
  if (text && text->size() >= 3 && static_cast<unsigned char>((*text)[0]) == 0xEF &&
      static_cast<unsigned char>((*text)[1]) == 0xBB && static_cast<unsigned char>((*text)[2]) == 0xBF)
    text->erase(0, 3);
  return text;
}

// Unlike LoadText, this keeps a leading byte-order mark, so the bytes are exactly those of the
// file.
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view resourcePath) {
  auto p = ResolvePath(resourcePath);
  if (!p) return std::nullopt;
  auto text = ReadFile(*p);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// An empty folder name means the data root itself; an unsafe one gives an empty list without a log
// line. Subfolders are skipped.
std::vector<std::string> Resources::List(std::string_view folder) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafePath(folder)) return out;
  const fs::path dir = folder.empty() ? DataRoot() : DataRoot() / fs::path(std::string(folder));
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string stem = it->path().stem().string();
    out.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
  }
  std::sort(out.begin(), out.end());
  // Files that differ only in extension share one resource path, so "click.ogg" and "click.wav"
  // are listed once. unique needs the sort above, as it removes only neighbours.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace eng
