#pragma once
// The sun: one directional light shining along its object's forward axis, and the scene-wide
// light settings (ambient colour, sky and haze) that go with it.
#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace eng {

class Light : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  float shadowStrength = 0.6f;  // 0: no shadow, 1: full shadow

  // The first enabled light.
  static Light* main();
  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

struct RenderSettings {
  static inline glm::vec3 ambientColor{0.6f, 0.62f, 0.7f};
  // Sky gradient; horizon also colours the distance haze.
  static inline glm::vec3 skyTop{0.36f, 0.58f, 0.90f};
  static inline glm::vec3 skyHorizon{0.96f, 0.86f, 0.70f};
  // When set, the sky follows the light and ambient colour (day and night change it).
  static inline bool skyFromLight = true;
  static inline float fogStart = 110.0f;
  static inline float fogEnd = 330.0f;
};

}  // namespace eng
