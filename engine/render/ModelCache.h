#pragma once
// Models by resource path ("Models/Villages/SandPlot.glb"), parsed once and kept. Meshes with
// the same bytes are shared across files, so a limb or a prop used by many models is one mesh.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/ModelData.h"

namespace eng {

class ModelCache {
 public:
  // The model, or null when the file is missing or broken (the reason goes to the log once).
  static std::shared_ptr<const ModelData> Get(std::string_view resourcePath);
  static void Clear();
  static std::size_t size();

  // The renderer's side of a mesh's CPU copy: once a mesh read from a file is uploaded its arrays
  // are dropped (the GPU holds them); a later upload (a new graphics context) reads them again
  // from the file. A mesh made in code keeps its arrays. Both return whether the mesh has them.
  static void ReleaseArrays(const MeshData& mesh);
  static bool RestoreArrays(const MeshData& mesh);
};

}  // namespace eng
