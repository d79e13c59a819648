#pragma once
// Ray picking against what is drawn: each mesh's world box stands in for its collider.
#include <optional>

#include "engine/render/Camera.h"

namespace eng {

class GameObject;

struct RaycastHit {
  GameObject* gameObject = nullptr;  // the object carrying the mesh that was hit
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

class Physics {
 public:
  // The nearest mesh box on one of the layers in layerMask (bit per layer number) within
  // maxDistance of the ray's origin.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);
};

}  // namespace eng
