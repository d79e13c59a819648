#include "engine/render/ModelCache.h"

#include <map>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {

namespace {
struct CacheState {
  std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> models;
  std::unordered_map<uint64_t, std::shared_ptr<const MeshData>> meshes;
};
CacheState& State() {
  static CacheState s;
  return s;
}
}  // namespace

std::shared_ptr<const ModelData> ModelCache::Get(std::string_view resourcePath) {
  auto& s = State();
  if (auto it = s.models.find(resourcePath); it != s.models.end()) return it->second;
  std::shared_ptr<const ModelData> result;
  auto bytes = Resources::LoadBytes(resourcePath);
  if (!bytes) {
    Log::Warning("model not found: " + std::string(resourcePath));
  } else {
    std::string error;
    auto parsed = ParseGltf(*bytes, &error);
    if (!parsed) {
      Log::Warning("model " + std::string(resourcePath) + " cannot be read: " + error);
    } else {
      for (auto& node : parsed->nodes) {
        if (!node.mesh) continue;
        auto [it, fresh] = s.meshes.emplace(node.mesh->contentHash, node.mesh);
        if (!fresh && it->second->vertices.size() == node.mesh->vertices.size() &&
            it->second->indices == node.mesh->indices)
          node.mesh = it->second;
      }
      result = std::make_shared<const ModelData>(std::move(*parsed));
    }
  }
  s.models.emplace(std::string(resourcePath), result);
  return result;
}

void ModelCache::Clear() {
  State().models.clear();
  State().meshes.clear();
}

std::size_t ModelCache::size() { return State().models.size(); }

}  // namespace eng
