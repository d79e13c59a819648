/*
 * Parses models on first request and shares equal meshes between them through a table keyed by
 * content hash. Get records each mesh's source file, which lets ReleaseArrays drop the vertex and
 * index data and RestoreArrays parse the file again to refill the same object.
 */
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

// Meshes are made writable by the parser and shared read-only; the cache alone changes their
// arrays later (the objects themselves are not const).
MeshData& Writable(const MeshData& mesh) { return const_cast<MeshData&>(mesh); }
}  // namespace

std::shared_ptr<const ModelData> ModelCache::Get(std::string_view resourcePath) {
  auto& s = State();
  // A null result is cached as well, so a missing or broken file is not tried again until Clear.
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
        Writable(*node.mesh).sourcePath = std::string(resourcePath);
        // An existing entry wins, so a shared mesh keeps the path of the file it first came from.
        auto [it, fresh] = s.meshes.emplace(node.mesh->contentHash, node.mesh);
        // The earlier mesh may have given up its arrays already: then its hash and counts decide.
        const MeshData& old = *it->second;
        // Equal hashes alone are not enough: the counts must match, and the indices too while the
        // old arrays exist. On a mismatch the node keeps its own mesh, which stays out of the
        // table.
        if (!fresh && old.vertexCount == node.mesh->vertexCount && old.indexCount == node.mesh->indexCount &&
            (!old.hasArrays() || old.indices == node.mesh->indices))
          node.mesh = it->second;
      }
      result = std::make_shared<const ModelData>(std::move(*parsed));
    }
  }
  s.models.emplace(std::string(resourcePath), result);
  return result;
}

// Models held elsewhere live on, but files loaded later no longer share meshes with them.
void ModelCache::Clear() {
  State().models.clear();
  State().meshes.clear();
}

std::size_t ModelCache::size() { return State().models.size(); }

void ModelCache::ReleaseArrays(const MeshData& mesh) {
  // Without a source file the arrays could not be read back, so they stay.
  if (mesh.sourcePath.empty()) return;
  MeshData& m = Writable(mesh);
  // Swapping with an empty vector frees the memory, which clear would keep reserved. The counts
  // and hash stay for matching later.
  std::vector<Vertex>().swap(m.vertices);
  std::vector<uint32_t>().swap(m.indices);
}

bool ModelCache::RestoreArrays(const MeshData& mesh) {
  if (mesh.hasArrays()) return true;
  auto bytes = Resources::LoadBytes(mesh.sourcePath);
  auto parsed = bytes ? ParseGltf(*bytes) : std::nullopt;
  // The mesh is found again by hash and counts, not by node position. The fresh parse is thrown
  // away afterwards, so its arrays can be moved out.
  if (parsed)
    for (auto& node : parsed->nodes)
      if (node.mesh && node.mesh->contentHash == mesh.contentHash && node.mesh->vertexCount == mesh.vertexCount &&
          node.mesh->indexCount == mesh.indexCount) {
        MeshData& m = Writable(mesh);
        m.vertices = std::move(Writable(*node.mesh).vertices);
        m.indices = std::move(Writable(*node.mesh).indices);
        return true;
      }
  Log::Warning("model " + mesh.sourcePath + ": the mesh " + mesh.name + " cannot be read again");
  return false;
}

}  // namespace eng
