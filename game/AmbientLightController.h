#pragma once
// Holds the scene's ambient colour fixed (for scenes without a day and night cycle).
#include <glm/glm.hpp>

#include "engine/Behaviour.h"

class AmbientLightController : public eng::Behaviour {
 public:
  glm::vec4 _ambientLightColor{0.5f, 0.52f, 0.6f, 1.0f};
  void Update() override;
};
