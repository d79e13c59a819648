#pragma once
// A small game world for the village tests: the headless engine loop with a scripted clock, a
// throw-away settings file, the shipped balance table, a fresh record and the village container
// with real plots (their three views, the hammer and the nine design-stage models), built from
// scene text through the same component factories as the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/render/SceneLoader.h"
#include "game/WorldSceneComponents.h"
#include "player/UserData.h"
#include "tests/support/TempSettings.h"
#include "world/AllVillageContainer.h"
#include "world/VillageController.h"

class VillageWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.01;
  // The loop's fixed frame step (a fixture built on this one may choose another).
  double frameStep_ = kFrame;

  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::SetDevice(&device_);
    settings_.emplace("world");
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    app_ = testenv::StartHeadlessApp(frameStep_);
    table_ = std::make_unique<EgyptState>();
    ASSERT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
    UserData::Initialize();
  }
  void TearDown() override {
    app_.reset();
    settings_.reset();
  }

  static std::string Plot(int type) {
    std::string stages;
    for (int s = 1; s <= 9; ++s)
      stages += std::string(s > 1 ? "," : "") + "\"Models/Villages/Village" + std::to_string(type) + "_Stage" +
                std::to_string(s) + ".glb\"";
    return R"({"name": "Village_)" + std::to_string(type) + R"(", "position": [)" + std::to_string(type * 12) +
           R"(, 0, 0], "components": {"VillageController": {"type": )" + std::to_string(type) +
           R"(, "villageObject": [)" + stages + R"(]}}, "children": [
             {"name": "SandDummy"}, {"name": "UnderConstruct", "active": false}, {"name": "Buildings", "active": false},
             {"name": "UI_Canvas", "children": [{"name": "GoldAnchor"}, {"name": "BuildableHammer", "active": false}]}]})";
  }

  // The container with the plots of villages 0 … count-1, woken together as in the game scene.
  // The caller sets the record first; then every village is brought up as the game start does.
  AllVillageContainer* BuildVillages(int count = 3) {
    RegisterWorldSceneComponents();
    std::string children;
    for (int t = 0; t < count; ++t) children += (t ? "," : "") + Plot(t);
    const std::string scene =
        R"({"objects": [{"name": "AllVillageContainer", "components": {"AllVillageContainer": {}}, "children": [)" +
        children + "]}]}";
    app_->BeginAwakeBatch();
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::LoadFromText(scene, &error).empty()) << error;
    app_->EndAwakeBatch();
    AllVillageContainer* all = AllVillageContainer::Instance;
    EXPECT_NE(all, nullptr);
    if (!all) return nullptr;
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t) all->Initialize(static_cast<VillageType>(t));
    all->BuildPriceSetting();
    return all;
  }

  VillageController* Village(VillageType t) { return AllVillageContainer::Instance->GetVillageCont(t); }
  static PlayerStat& P() { return UserData::GetPlayerData(); }
  static VillageState& S(VillageType t) { return UserData::GetPlayerData().villageState[t]; }
  static void SetBuilt(VillageType t, int level) {
    S(t).state = Building_Direction::Build_Complete;
    S(t).level = level;
  }
  static Ulimf U(int v) { return Ulimf(Decimal(v)); }
  // Which design stage is shown (-1 none, -2 several); a stage not made yet is not shown.
  static int ShownStage(VillageController* v) {
    int shown = -1;
    for (size_t i = 0; i < v->villageObject.size(); ++i)
      if (v->villageObject[i] && v->villageObject[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  // How many of its design stages a village has made so far.
  static int MadeStages(VillageController* v) {
    int made = 0;
    for (eng::GameObject* stage : v->villageObject) made += stage != nullptr;
    return made;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += frameStep_) app_->Step();
  }

  eng::ManualDevice device_;
  std::optional<testenv::TempSettings> settings_;
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
};
