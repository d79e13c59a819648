#pragma once
// World effects: completion bursts after upgrades, build clouds, the pyramid upgrade effect and
// the animal god-ray. Each kind has a pool (three made at start) that grows by one object when a
// burst exceeds it; FxController returns a finished effect to its pool, found by its name.
#include <functional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

namespace eng {
class GameObject;
}

class FxManager : public eng::SingletonBehaviour<FxManager> {
 public:
  static constexpr int kWarmCount = 3;
  static constexpr const char* kUpgrade1x1 = "fxUpgradeComplete_1x1";
  static constexpr const char* kUpgrade3x3 = "fxUpgradeComplete_3x3";
  static constexpr const char* kBuildSmall = "fxBuildSmall";
  static constexpr const char* kBuildMedium = "fxBuildMedium";
  static constexpr const char* kBuildLarge = "fxBuildLarge";

  // Scene values: when a cloud's callback runs, and the pyramid effect's climax and end.
  float buildSmallDelayTime = 0.6f;
  float buildMediumDelayTime = 0.8f;
  float buildLargeDelayTime = 1.0f;
  float pyramidUpgradeDelayTime = 1.2f;
  float pyramidUpgradeFxTurnOffTime = 2.4f;

  // Plays the pyramid upgrade effect; onPyramidUpgrade runs at its climax.
  void GetPyramidUpgradeFx(const std::function<void()>& onPyramidUpgrade);
  // Completion bursts and build clouds at a world position; onBuildFx runs after the cloud's delay.
  void GetUpgradeComplete_1x1(glm::vec3 position);
  void GetUpgradeComplete_3x3(glm::vec3 position);
  void GetBuildFxSmall(glm::vec3 position, const std::function<void()>& onBuildFx);
  void GetBuildFxMedium(glm::vec3 position, const std::function<void()>& onBuildFx);
  void GetBuildFxLarge(glm::vec3 position, const std::function<void()>& onBuildFx);
  void GodRayPos(glm::vec3 position);
  void TurnOnOffGodRay(bool on);
  // A finished effect back to the pool of its name; an object of another name is left alone.
  void TurnOffFx(eng::GameObject* fx);

  struct Pool {
    std::string name;
    std::vector<eng::GameObject*> deactiveList;
    std::vector<eng::GameObject*> activeList;
    std::string layout;
    float scale = 0.02f;
    float spread = 80.0f;
    float rise = 30.0f;
    float duration = 1.2f;
    int count() const { return static_cast<int>(deactiveList.size() + activeList.size()); }
  };
  Pool upgradeComplete_1x1, upgradeComplete_3x3, buildSmallFx, buildMediumFx, buildLargeFx;
  eng::GameObject* godRay = nullptr;
  eng::GameObject* pyramidUpgradeFx = nullptr;

  void Awake() override;
  void Update() override;

 private:
  eng::GameObject* Make(Pool& pool);
  eng::GameObject* Play(Pool& pool, glm::vec3 position);
  void Build(Pool& pool, glm::vec3 position, float delay, const std::function<void()>& onBuildFx);
  Pool* PoolNamed(const std::string& name);
  void After(float delay, std::function<void()> action);

  struct Pending {
    float at;
    std::function<void()> action;
  };
  std::vector<Pending> pending_;
  float clock_ = 0.0f;
  std::string burstXml_, dustXml_;
};
