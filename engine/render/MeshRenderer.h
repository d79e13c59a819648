#pragma once
// Draws one mesh with one material at its object's transform. Every enabled renderer on an
// active object is drawn by the world renderer; identical meshes are drawn together in one call.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/render/ModelData.h"

namespace eng {

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const MeshData> mesh, MaterialData mat)
      : material(std::move(mat)), mesh_(std::move(mesh)) {}
  ~MeshRenderer() override;

  const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = std::move(mesh); }

  // World-space box around the mesh at the object's current transform.
  void WorldBounds(glm::vec3& lo, glm::vec3& hi) const;

  MaterialData material;
  bool castShadows = true;
  // The moving figure this is a part of (set by its FigureAnimator), or null. Figure parts stay
  // out of the shadow map, which then changes only when the world does; each figure gets one
  // soft round shadow on the ground instead.
  const void* figure = nullptr;

  // The renderers to draw this frame (enabled, on active objects).
  static const std::vector<MeshRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unlist();
  std::shared_ptr<const MeshData> mesh_;
  bool listed_ = false;
};

}  // namespace eng
