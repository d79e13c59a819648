#pragma once
// World effects (build clouds, the pyramid upgrade, the animal god-ray).
// Not built yet: effects show nothing and their callbacks run at once.

#include <functional>

#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

class FxManager : public eng::SingletonBehaviour<FxManager> {
 public:
  // Plays the pyramid upgrade effect; onPyramidUpgrade runs at its climax.
  void GetPyramidUpgradeFx(const std::function<void()>& onPyramidUpgrade) {
    if (onPyramidUpgrade) onPyramidUpgrade();
  }
  // Completion bursts and build clouds at a world position; onBuildFx runs after the cloud's delay.
  void GetUpgradeComplete_1x1(glm::vec3 /*position*/) {}
  void GetUpgradeComplete_3x3(glm::vec3 /*position*/) {}
  void GetBuildFxSmall(glm::vec3 /*position*/, const std::function<void()>& onBuildFx) {
    if (onBuildFx) onBuildFx();
  }
  void GetBuildFxMedium(glm::vec3 /*position*/, const std::function<void()>& onBuildFx) {
    if (onBuildFx) onBuildFx();
  }
  void GetBuildFxLarge(glm::vec3 /*position*/, const std::function<void()>& onBuildFx) {
    if (onBuildFx) onBuildFx();
  }
  void GodRayPos(glm::vec3 /*position*/) {}
  void TurnOnOffGodRay(bool /*on*/) {}
};
