#pragma once
// The game's map for the villager tests: the shipped scene file (plots, walk spots, streets,
// the villager pools) on the headless loop with a scripted clock and seeded randomness, a fresh
// record with some villages built and housing the villagers their levels bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/render/SceneLoader.h"
#include "game/WorldSceneComponents.h"
#include "player/UserData.h"
#include "tests/world/VillageWorld.h"
#include "world/AllVillageContainer.h"
#include "world/PeopleContainer.h"
#include "world/PeopleManager.h"
#include "world/PeopleMoveController.h"
#include "world/VillageController.h"

class VillagerWorld : public VillageWorld {
 protected:
  VillagerWorld() { frameStep_ = 1.0 / 30.0; }

  void SetUp() override {
    device_.Rng().Seed(7);
    VillageWorld::SetUp();
  }

  // Village `t` built at `level` with the residents the levels bring (1, 6, 11, 16).
  static void SetBuilt(VillageType t, int level) {
    VillageState& s = P().villageState[t];
    s.state = Building_Direction::Build_Complete;
    s.level = level;
    s.worker_woman_num = 1;
    s.noble_man_num = level >= 6 ? 1 : 0;
    s.worker_man_num = level >= 11 ? 1 : 0;
    s.noble_woman_num = level >= 16 ? 1 : 0;
  }

  // Loads the game scene as one awake batch, brings the villages up and restores the residents.
  void LoadMap(bool isDay) {
    P().isDay = isDay;
    RegisterWorldSceneComponents();
    app_->BeginAwakeBatch();
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene.json", &error).empty()) << error;
    app_->EndAwakeBatch();
    ASSERT_NE(AllVillageContainer::Instance, nullptr);
    ASSERT_NE(PeopleContainer::Instance, nullptr);
    ASSERT_NE(PeopleManager::Instance, nullptr);
    ASSERT_TRUE(PeopleManager::Instance->nav.IsBuilt());
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t)
      AllVillageContainer::Instance->Initialize(static_cast<VillageType>(t));
    AllVillageContainer::Instance->AllPeopleSetUp(isDay);
  }

  static std::vector<PeopleMoveController*> People() { return PeopleContainer::Instance->Active(); }

  // Runs frame by frame until `done` holds or `seconds` pass; whether it held.
  template <class F>
  bool RunUntil(double seconds, F done) {
    for (double t = 0; t < seconds; t += frameStep_) {
      if (done()) return true;
      app_->Step();
    }
    return done();
  }

  // Distance on the ground from `p` to the nearest walk spot of `go`.
  static float ToSpots(const glm::vec3& p, eng::GameObject* go) {
    float best = 1e9f;
    for (const glm::vec3& s : PeopleManager::Instance->pointDic[go])
      best = std::min(best, glm::length(glm::vec2(p.x - s.x, p.z - s.z)));
    return best;
  }
};
