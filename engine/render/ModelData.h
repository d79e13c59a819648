#pragma once
// Models as loaded from glTF 2.0 files, before anything is sent to the GPU: the node tree with
// names and transforms, flat meshes and simple materials. Coordinates are converted to the
// engine's left-handed axes (x right, y up, z forward) by mirroring z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  uint8_t color[4] = {255, 255, 255, 255};
};

struct MeshData {
  std::string name;
  // A mesh read from a model file gives these up once the GPU holds them (ModelCache): the counts
  // below stay, and the arrays are read from the file again if another context needs them.
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  // Hash of the vertex and index bytes: equal meshes in different files share one GPU buffer.
  uint64_t contentHash = 0;
  // The model file it was read from (empty for a mesh made in code, which keeps its arrays).
  std::string sourcePath;
  std::size_t triangleCount() const { return std::max(indices.size(), indexCount) / 3; }
  bool hasArrays() const { return !vertices.empty() || vertexCount == 0; }
};

struct MaterialData {
  std::string name;
  glm::vec4 baseColor{1.0f};
  glm::vec3 emissive{0.0f};
  bool blend = false;        // alpha-blended (water, effects); drawn after opaque surfaces
  bool doubleSided = false;  // sails and cloth: no back-face culling
  bool water = false;        // animated surface (a material named "Water")
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::shared_ptr<const MeshData> mesh;  // null for an empty node
  MaterialData material;
};

struct ModelData {
  std::vector<ModelNode> nodes;
  std::vector<int> roots;
  std::size_t triangleCount() const;
};

// Parses a binary glTF (.glb) or a text glTF whose buffers are embedded. `error` gets the
// reason on failure.
std::optional<ModelData> ParseGltf(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace eng
