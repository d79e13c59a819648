// A stored record's villages in the real game scene: launched through the title scene, the built
// villages stand on the map at their design stage, the gold per second is their production, and
// the record saved at quit keeps it (it used to be written back as 0).
#include "world/AllVillageContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/SceneLoadManager.h"
#include "game/SolarPowerManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "tests/game/ScriptedTimeServer.h"
#include "tests/support/TempSettings.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

namespace {

// Seconds that one Step advances the game, also used to count time in Launch.
constexpr double kFrame = 0.01;
using VT = VillageType;

// Runs the game without sound hardware or a window, on a settings store of its own. The device and
// the notifications are handed over by pointer, so they are members that outlive the app; TearDown
// drops the app before it closes the settings.
class VillageRecordStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::SetDevice(&device_);
    device_.SetLanguage("English");
    eng::SetLocalNotifications(&push_);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    app_ = testenv::StartHeadlessApp(kFrame);
  }
  void TearDown() override {
    app_.reset();
    settings_.Close();
  }

  // Scenes have to be registered before the title scene is loaded. The loop allows 3 seconds,
  // about 300 frames, for the title to hand over to the game scene, and the two extra frames let
  // that scene run before anything is read. A failed ASSERT leaves just this helper, so the test
  // checks the instances again itself.
  void Launch() {
    InstallScriptedTimeServer();
    GameScenes::Register();
    eng::SceneManager::LoadScene(SceneLoadManager::kTitleScene);
    for (double t = 0; t < 3.0; t += kFrame) {
      app_->Step();
      if (eng::SceneManager::ActiveSceneName() == SceneLoadManager::kGameScene) break;
    }
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), SceneLoadManager::kGameScene);
    app_->Step();
    app_->Step();
  }

  eng::ManualDevice device_;
  eng::LoggedNotifications push_;
  testenv::TempSettings settings_{"village-record"};
  std::unique_ptr<eng::Application> app_;
};

TEST_F(VillageRecordStartTest, AStoredRecordsFourVillagesStandOnTheMapAndKeepTheirGoldPerSecond) {
  // A record past the tutorial with four villages built and one construction site.
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  // The index is the village type's number, so type 0 gets level 12, which the last check of the
  // test reads back as Neo_Abydos.
  const int levels[] = {12, 7, 3, 1};
  for (int t = 0; t < 4; ++t) {
    p.villageState[static_cast<VT>(t)].state = Building_Direction::Build_Complete;
    p.villageState[static_cast<VT>(t)].level = levels[t];
  }
  p.villageState[VT::Nekhen].state = Building_Direction::Buildable;
  // Four built villages plus the construction site. The build price is later compared with the
  // price for this same count.
  p.houseVillageCount = 5;
  for (SpecialBuildingType t : {SpecialBuildingType::PigeonHouse, SpecialBuildingType::Hotel})
    p.specialBuildingState[t].state = Building_Direction::Build_Complete;
  ASSERT_TRUE(UserData::SaveData());
  // Drops the record from memory, so that what the launch shows must have come from storage.
  UserData::playerData.reset();

  Launch();
  AllVillageContainer* all = AllVillageContainer::Instance;
  ASSERT_NE(all, nullptr) << "the scene file's villages were not built";
  ASSERT_NE(VillageBuildUIController::Instance, nullptr);
  ASSERT_NE(SolarPowerManager::Instance, nullptr);
  ASSERT_TRUE(UserData::GetPlayerData().isTutorialClear) << "the stored record was not loaded";
  // Summed from the levels alone. The test never writes secGold, so the game has to arrive at the
  // same total by itself.
  Ulimf expected;
  for (int t = 0; t < 4; ++t) {
    VillageController* v = all->GetVillageCont(static_cast<VT>(t));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->buildingObject->activeSelf()) << "village " << t;
    EXPECT_FALSE(v->sandObject->activeSelf()) << "village " << t;
    ASSERT_EQ(v->villageObject.size(), 9u);
    // The nine objects are the looks of one village, and the level picks which of them is shown.
    eng::GameObject* shown = v->villageObject[static_cast<size_t>(VillageController::DesignStage(levels[t]))];
    ASSERT_NE(shown, nullptr) << "village " << t;
    EXPECT_TRUE(shown->activeSelf());
    expected += Functions::VillageGoldProduction(levels[t]);
  }
  EXPECT_TRUE(all->GetVillageCont(VT::Nekhen)->constructorObject->activeSelf());
  // Iunu was left untouched in the record, so its plot is still covered by sand.
  EXPECT_TRUE(all->GetVillageCont(VT::Iunu)->sandObject->activeSelf());
  EXPECT_TRUE(UserData::GetPlayerData().secGold == expected) << UserData::GetPlayerData().secGold.ToString();
  EXPECT_TRUE(all->GetBuildPrice() == Functions::VillageBuildGoldPrice(5));
  EXPECT_FALSE(SolarPowerManager::Instance->SolarAmount().IsZero());

  // Quit: the saved record keeps the figure.
  GameManager::Instance->OnApplicationQuit();
  // Dropped once more, so that LoadData reads what quitting wrote and not the figures still in
  // memory.
  UserData::playerData.reset();
  UserData::LoadData();
  EXPECT_TRUE(UserData::GetPlayerData().secGold == expected);
  EXPECT_EQ(UserData::GetPlayerData().villageState[VT::Neo_Abydos].level, 12);
}

}  // namespace
