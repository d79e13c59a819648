/*
 * Loads font descriptions from XML resources and caches them by name. Get looks in the cache
 * first, then loads the text and passes it to Parse; the cache owns the result and callers receive
 * a plain pointer.
 */
#include "engine/ui/FontAsset.h"

#include <map>
#include <mutex>

#include <pugixml.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {

namespace {
std::map<std::string, std::unique_ptr<FontAsset>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<FontAsset>, std::less<>> cache;
  return cache;
}
}  // namespace

std::unique_ptr<FontAsset> FontAsset::Parse(std::string_view name, std::string_view xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return nullptr;
  pugi::xml_node root = doc.child("font");
  if (!root) return nullptr;
  auto asset = std::make_unique<FontAsset>();
  asset->name = std::string(name);
  asset->language = root.attribute("lang").as_string();
  for (pugi::xml_node f : root.children("face")) {
    FontFace face;
    face.file = f.attribute("file").as_string();
    face.script = f.attribute("script").as_string();
    face.faceIndex = f.attribute("index").as_int(0);
    // Faces without a file are dropped, and an asset left with no faces counts as malformed.
    if (!face.file.empty()) asset->faces.push_back(std::move(face));
  }
  if (asset->faces.empty()) return nullptr;
  return asset;
}

const FontAsset* FontAsset::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::string path = "Font/" + std::string(name);
  std::unique_ptr<FontAsset> asset;
  if (auto text = Resources::LoadText(path)) asset = Parse(name, *text);
  if (!asset) {
    Log::Warning("font asset missing or malformed: " + path);
    // The failure is cached as null, so later requests neither load nor warn again.
    cache.emplace(std::string(name), nullptr);
    return nullptr;
  }
  const FontAsset* raw = asset.get();
  cache.emplace(std::string(name), std::move(asset));
  return raw;
}

const FontAsset* FontAsset::DefaultFont() { return Get("Default"); }

// Destroys the cached assets, so pointers obtained from Get must not be used afterwards; the next
// Get loads afresh.
void FontAsset::ClearCache() { Cache().clear(); }

}  // namespace eng
