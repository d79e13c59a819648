/*
 * Turns glTF bytes into a ModelData held entirely in CPU memory. ParseGltf has tinygltf parse the
 * container, converts each primitive to a MeshData through ReadPrimitive, then walks the scene's
 * node tree and appends nodes to one flat vector linked by indices. AccessorReader checks its
 * buffer range once, on construction, so its read methods may be called only after ok() has
 * returned true. The z mirror touches vertex positions and normals, triangle winding, and node
 * translation and rotation, and these must change together. A mesh that cannot be read fails the
 * whole parse, while a bad node or material index is skipped or gets defaults.
 */
#include "engine/render/ModelData.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <cstring>

namespace eng {

namespace {

// Passing an earlier result as h continues that hash, so two separate arrays can be hashed as if
// they were one run of bytes. The multiplication wraps modulo 2^64, which is well defined for
// unsigned integers.
uint64_t Fnv1a(const void* data, std::size_t size, uint64_t h = 1469598103934665603ULL) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ULL;
  }
  return h;
}

// Reads element i of an accessor as up to four floats (normalised integers become 0..1).
struct AccessorReader {
  // Both are references, so the model must outlive the reader.
  const tinygltf::Model& model;
  const tinygltf::Accessor& acc;
  const uint8_t* base = nullptr;
  std::size_t stride = 0;
  int comps = 1;

  // Every early return leaves base null, which is what ok() reports. No later read checks bounds
  // again; callers only have to keep i below acc.count.
  AccessorReader(const tinygltf::Model& m, const tinygltf::Accessor& a) : model(m), acc(a) {
    comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return;
    const auto& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return;
    const auto& buf = m.buffers[view.buffer];
    std::size_t elem = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(a.componentType)) * comps;
    // A byteStride of zero means the elements are tightly packed.
    stride = view.byteStride ? view.byteStride : elem;
    std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. With start 0, stride 24, a
    // 12-byte element and count 10, need is 24 * 9 + 12 = 228 rather than 240. The test on count
    // keeps count - 1 from wrapping round when the accessor is empty.
    std::size_t need = a.count ? start + stride * (a.count - 1) + elem : start;
    if (need > buf.data.size() || need > view.byteOffset + view.byteLength) return;
    base = buf.data.data() + start;
  }
  bool ok() const { return base != nullptr; }

  float Component(const uint8_t* p) const {
    switch (acc.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied with memcpy because the buffer gives no alignment guarantee for a direct float
        // read.
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return acc.normalized ? p[0] / 255.0f : p[0];
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // Signed bytes reach -128, and -128 / 127 is just below -1, hence the clamp.
        return acc.normalized ? std::max(static_cast<int8_t>(p[0]) / 127.0f, -1.0f) : static_cast<int8_t>(p[0]);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return acc.normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return acc.normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
      default: return 0.0f;
    }
  }
  // Components the accessor lacks keep the fallback's value: a three-component position gets w = 1
  // from the default argument. Components past the fourth are ignored.
  glm::vec4 Get(std::size_t i, glm::vec4 fallback = glm::vec4(0, 0, 0, 1)) const {
    const uint8_t* p = base + stride * i;
    int cs = tinygltf::GetComponentSizeInBytes(acc.componentType);
    glm::vec4 out = fallback;
    for (int c = 0; c < comps && c < 4; ++c) out[c] = Component(p + c * cs);
    return out;
  }
  // Reads indices as integers instead of going through Component, since a float cannot hold every
  // integer above 2^24 exactly.
  uint32_t Index(std::size_t i) const {
    const uint8_t* p = base + stride * i;
    switch (acc.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }
};

// An index of -1, which marks a primitive without a material, gives the MaterialData defaults. So
// does a factor whose element count is not the expected one.
MaterialData ReadMaterial(const tinygltf::Model& m, int index) {
  MaterialData out;
  if (index < 0 || index >= static_cast<int>(m.materials.size())) return out;
  const auto& mat = m.materials[index];
  out.name = mat.name;
  const auto& bc = mat.pbrMetallicRoughness.baseColorFactor;
  if (bc.size() == 4) out.baseColor = glm::vec4(bc[0], bc[1], bc[2], bc[3]);
  if (mat.emissiveFactor.size() == 3)
    out.emissive = glm::vec3(mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]);
  out.blend = mat.alphaMode == "BLEND";
  out.doubleSided = mat.doubleSided;
  out.water = mat.name == "Water";
  return out;
}

// One primitive as a flat mesh in engine axes (z mirrored, winding reversed to match).
std::shared_ptr<MeshData> ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim,
                                        const std::string& name, std::string* error) {
  // A mode of -1 is accepted too and read as a triangle list.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
    if (error) *error = "mesh " + name + ": only triangle lists are supported";
    return nullptr;
  }
  auto it = prim.attributes.find("POSITION");
  if (it == prim.attributes.end() || it->second < 0 || it->second >= static_cast<int>(m.accessors.size())) {
    if (error) *error = "mesh " + name + ": no positions";
    return nullptr;
  }
  AccessorReader pos(m, m.accessors[it->second]);
  if (!pos.ok()) {
    if (error) *error = "mesh " + name + ": positions outside their buffer";
    return nullptr;
  }
  auto mesh = std::make_shared<MeshData>();
  mesh->name = name;
  std::size_t n = pos.acc.count;
  mesh->vertices.resize(n);
  // A missing, unreadable or too short attribute counts as absent, and the vertices then keep the
  // defaults from Vertex: an upward normal and opaque white. The count test matters because the
  // loop below reads n elements from it.
  auto optional = [&](const char* key) -> std::optional<AccessorReader> {
    auto a = prim.attributes.find(key);
    if (a == prim.attributes.end() || a->second < 0 || a->second >= static_cast<int>(m.accessors.size()))
      return std::nullopt;
    AccessorReader r(m, m.accessors[a->second]);
    if (!r.ok() || r.acc.count < n) return std::nullopt;
    return r;
  };
  auto nrm = optional("NORMAL");
  auto col = optional("COLOR_0");
  // The box starts inside out, so the first vertex sets both corners.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (std::size_t i = 0; i < n; ++i) {
    Vertex& v = mesh->vertices[i];
    glm::vec4 p = pos.Get(i);
    v.position = glm::vec3(p.x, p.y, -p.z);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    if (nrm) {
      glm::vec4 q = nrm->Get(i);
      v.normal = glm::vec3(q.x, q.y, -q.z);
    }
    if (col) {
      glm::vec4 c = col->Get(i, glm::vec4(1.0f));
      // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Clamping
      // first keeps the result within 0 to 255.
      for (int k = 0; k < 4; ++k) v.color[k] = static_cast<uint8_t>(glm::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  // Without vertices, lo and hi would still hold their inside-out starting values, so an empty
  // mesh gets a zero box.
  mesh->boundsMin = n ? lo : glm::vec3(0.0f);
  mesh->boundsMax = n ? hi : glm::vec3(0.0f);
  if (prim.indices >= 0 && prim.indices < static_cast<int>(m.accessors.size())) {
    AccessorReader idx(m, m.accessors[prim.indices]);
    if (!idx.ok()) {
      if (error) *error = "mesh " + name + ": indices outside their buffer";
      return nullptr;
    }
    mesh->indices.resize(idx.acc.count);
    for (std::size_t i = 0; i < idx.acc.count; ++i) {
      uint32_t k = idx.Index(i);
      // Checked here so that later users of the mesh can index vertices without a test of their
      // own.
      if (k >= n) {
        if (error) *error = "mesh " + name + ": index out of range";
        return nullptr;
      }
      mesh->indices[i] = k;
    }
  } else {
    // Without an index accessor the vertices are taken in order, so the rest of the code sees an
    // indexed mesh in both cases.
    mesh->indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) mesh->indices[i] = static_cast<uint32_t>(i);
  }
  // Drops an incomplete last triangle: 8 indices become 6.
  mesh->indices.resize(mesh->indices.size() / 3 * 3);
  // Mirroring one axis turns front faces into back faces; swapping two corners, (0, 1, 2) to (0,
  // 2, 1), turns them back.
  for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
  mesh->vertexCount = mesh->vertices.size();
  mesh->indexCount = mesh->indices.size();
  // Taken after the mirroring and the swap, over the arrays in their final form. The name is left
  // out, so equal geometry under different names gets the same hash.
  uint64_t h = Fnv1a(mesh->vertices.data(), mesh->vertices.size() * sizeof(Vertex));
  mesh->contentHash = Fnv1a(mesh->indices.data(), mesh->indices.size() * sizeof(uint32_t), h);
  return mesh;
}

}  // namespace

// Counts per node, so a mesh shared by two nodes counts twice.
std::size_t ModelData::triangleCount() const {
  std::size_t t = 0;
  for (const auto& n : nodes)
    if (n.mesh) t += n.mesh->triangleCount();
  return t;
}

std::optional<ModelData> ParseGltf(const std::vector<uint8_t>& bytes, std::string* error) {
  tinygltf::TinyGLTF loader;
  // Images are not used here. This callback reports success without decoding anything, so a file
  // with textures still parses although tinygltf's own image loader is compiled out.
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
  tinygltf::Model m;
  std::string err, warn;
  bool ok = false;
  // A binary glTF begins with these four bytes; other input is tried as JSON text.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0)
    ok = loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), "");
  else
    ok = loader.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<unsigned>(bytes.size()), "");
  if (!ok) {
    if (error) *error = err.empty() ? "not a glTF file" : err;
    return std::nullopt;
  }
  ModelData out;
  // Each glTF primitive becomes its own node so that one node carries at most one mesh.
  std::vector<std::vector<std::shared_ptr<MeshData>>> meshes(m.meshes.size());
  // Meshes are converted before the nodes, so nodes that refer to the same glTF mesh share one
  // MeshData through its shared_ptr.
  for (std::size_t i = 0; i < m.meshes.size(); ++i) {
    for (std::size_t p = 0; p < m.meshes[i].primitives.size(); ++p) {
      auto md = ReadPrimitive(m, m.meshes[i].primitives[p], m.meshes[i].name, error);
      if (!md) return std::nullopt;
      meshes[i].push_back(std::move(md));
    }
  }
  std::vector<int> map(m.nodes.size(), -1);
  std::vector<int> visiting(m.nodes.size(), 0);
  // Appends node src and its subtree to out.nodes, depth first, and returns its new index, or -1
  // if it was skipped. A parent is stored before its children, so its index is smaller than
  // theirs.
  std::function<int(int, int)> add = [&](int src, int parent) -> int {
    if (src < 0 || src >= static_cast<int>(m.nodes.size()) || visiting[src]) return -1;  // bad index or a cycle
    // Marks only the nodes on the current path from the root, as the mark is cleared on the way
    // out. A node reached by two separate paths is therefore copied twice, while one that is its
    // own ancestor stops the recursion.
    visiting[src] = 1;
    const auto& gn = m.nodes[src];
    ModelNode node;
    node.name = gn.name;
    node.parent = parent;
    if (gn.matrix.size() == 16) {
      glm::mat4 mat;
      // glTF stores matrices column by column, as glm does: k = 13 goes to mat[3][1], the y
      // translation.
      for (int k = 0; k < 16; ++k) mat[k / 4][k % 4] = static_cast<float>(gn.matrix[k]);
      node.translation = glm::vec3(mat[3]);
      node.scale =
          glm::vec3(glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])), glm::length(glm::vec3(mat[2])));
      // Dividing each column by its length takes the scale out and leaves the rotation for
      // quat_cast.
      glm::mat3 r(glm::vec3(mat[0]) / node.scale.x, glm::vec3(mat[1]) / node.scale.y, glm::vec3(mat[2]) / node.scale.z);
      node.rotation = glm::quat_cast(r);
    } else {
      if (gn.translation.size() == 3)
        node.translation = glm::vec3(gn.translation[0], gn.translation[1], gn.translation[2]);
      // glTF orders a quaternion x, y, z, w, while this glm constructor takes w first.
      if (gn.rotation.size() == 4)
        node.rotation = glm::quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                                  static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2]));
      if (gn.scale.size() == 3) node.scale = glm::vec3(gn.scale[0], gn.scale[1], gn.scale[2]);
    }
    // Mirror z: translation z flips, rotation keeps its z part and flips x and y.
    node.translation.z = -node.translation.z;
    // A quarter turn about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707), whereas a turn
    // about z stays as it is.
    node.rotation = glm::quat(node.rotation.w, -node.rotation.x, -node.rotation.y, node.rotation.z);
    // The node is referred to by index from here on, because later push_backs may move the vector
    // and would invalidate a reference.
    int me = static_cast<int>(out.nodes.size());
    out.nodes.push_back(node);
    if (gn.mesh >= 0 && gn.mesh < static_cast<int>(meshes.size()) && !meshes[gn.mesh].empty()) {
      const auto& prims = m.meshes[gn.mesh].primitives;
      out.nodes[me].mesh = meshes[gn.mesh][0];
      out.nodes[me].material = ReadMaterial(m, prims[0].material);
      // Further primitives become children with an identity transform, so they follow the node
      // exactly. A node "Hull" with three primitives gives "Hull", "Hull_1" and "Hull_2".
      for (std::size_t p = 1; p < prims.size(); ++p) {
        ModelNode extra;
        extra.name = gn.name + "_" + std::to_string(p);
        extra.parent = me;
        extra.mesh = meshes[gn.mesh][p];
        extra.material = ReadMaterial(m, prims[p].material);
        int ei = static_cast<int>(out.nodes.size());
        out.nodes.push_back(std::move(extra));
        out.nodes[me].children.push_back(ei);
      }
    }
    for (int c : gn.children) {
      int ci = add(c, me);
      if (ci >= 0) out.nodes[me].children.push_back(ci);
    }
    visiting[src] = 0;
    return me;
  };
  std::vector<int> rootsSrc;
  if (!m.scenes.empty()) {
    // A missing or invalid default scene falls back to the first one.
    int s = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size()) ? m.defaultScene : 0;
    rootsSrc = m.scenes[s].nodes;
  } else {
    // With no scene in the file, the roots are the nodes that no other node lists as a child.
    std::vector<bool> child(m.nodes.size(), false);
    for (const auto& n : m.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
      if (!child[i]) rootsSrc.push_back(static_cast<int>(i));
  }
  for (int r : rootsSrc) {
    int ri = add(r, -1);
    if (ri >= 0) out.roots.push_back(ri);
  }
  return out;
}

}  // namespace eng
