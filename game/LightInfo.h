#pragma once
// The light of one time of day: the sun's colour, direction and strength, how dark its shadows
// are, and the ambient colour of the scene.
#include <glm/glm.hpp>

struct LightInfo {
  glm::vec4 dirLightColor{1.0f};
  glm::vec3 dirLightRotation{50.0f, 0.0f, 0.0f};  // Euler angles, degrees
  float dirLightIntensity = 1.0f;
  float shadowStrength = 0.6f;
  glm::vec4 ambientColor{0.5f, 0.5f, 0.5f, 1.0f};
};
