#pragma once
// World effects (build clouds, the pyramid upgrade, the animal god-ray).
// Not built yet: the pyramid effect reaches its climax at once; the god-ray shows nothing.

#include <functional>

#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

class FxManager : public eng::SingletonBehaviour<FxManager> {
 public:
  // Plays the pyramid upgrade effect; onPyramidUpgrade runs at its climax.
  void GetPyramidUpgradeFx(const std::function<void()>& onPyramidUpgrade) {
    if (onPyramidUpgrade) onPyramidUpgrade();
  }
  void GodRayPos(glm::vec3 /*position*/) {}
  void TurnOnOffGodRay(bool /*on*/) {}
};
