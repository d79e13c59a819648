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
};

}  // namespace eng
