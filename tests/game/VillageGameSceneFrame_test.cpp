// A mid-game record drawn by the real game on an offscreen GL ES context: ten villages at
// levels that cover every design stage stand on the map after the launch and the title glide.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "game/GameScenes.h"
#include "game/SceneLoadManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "tests/game/ScriptedTimeServer.h"
#include "tests/tools/FrameCheck.h"
#include "world/AllVillageContainer.h"
#include "world/VillageController.h"

namespace {

TEST(VillageGameSceneFrame, AMidGameRecordShowsEveryDesignStageOnTheMap) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  eng::ManualDevice device;
  device.SetLanguage("English");
  device.SetUtcNow(639000000000000000LL + 12LL * 3600 * 10'000'000);
  eng::SetDevice(&device);
  const auto dir = std::filesystem::temp_directory_path() / "sandreach-village-frame";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
  eng::SetSettings(settings.get());
  eng::LoggedNotifications push;
  eng::SetLocalNotifications(&push);

  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.frameStep = 1.0 / 60.0;
  auto app = std::make_unique<eng::Application>(cfg);
  if (!app->Init() || !app->hasGraphics()) GTEST_SKIP() << "no offscreen GL context here";
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);

  // Levels 3, 8, … 48: stages 0 to 8, one village each, and the last one at its top stage too.
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  p.isDay = true;
  // The last change to day five minutes ago: the cycle comes back at noon.
  p.lastUpdateTime = DateTime(device.LocalNowTicks() - 300LL * 10'000'000, DateTimeKind::Local);
  for (int t = 0; t < 10; ++t) {
    VillageState& v = p.villageState[static_cast<VillageType>(t)];
    v.state = Building_Direction::Build_Complete;
    v.level = 3 + 5 * t;
  }
  p.houseVillageCount = 11;
  for (SpecialBuildingType t : {SpecialBuildingType::PigeonHouse, SpecialBuildingType::Hotel})
    p.specialBuildingState[t].state = Building_Direction::Build_Complete;
  ASSERT_TRUE(UserData::SaveData());
  UserData::playerData.reset();

  InstallScriptedTimeServer();
  GameScenes::Register();
  std::filesystem::create_directories("artefacts");
  eng::SceneManager::LoadScene(SceneLoadManager::kTitleScene);
  for (int frame = 0; frame < 300; ++frame) app->Step();
  ASSERT_NE(AllVillageContainer::Instance, nullptr);
  for (int t = 0; t < 10; ++t) {
    VillageController* v = AllVillageContainer::Instance->GetVillageCont(static_cast<VillageType>(t));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->villageObject.size(), 9u);
    const int stage = VillageController::DesignStage(3 + 5 * t);
    // Only the shown stage is made at the start (the others when first shown).
    for (int s = 0; s < 9; ++s) {
      EXPECT_EQ(v->villageObject[s] != nullptr, s == stage) << "village " << t << " stage " << s;
      if (v->villageObject[s]) EXPECT_EQ(v->villageObject[s]->activeSelf(), s == stage) << "village " << t;
    }
  }
  ASSERT_TRUE(app->SaveScreenshotNow("artefacts/villages_mid_game.png"));
  app->Shutdown();
  app.reset();
  eng::SetSettings(nullptr);
  settings.reset();
  std::filesystem::remove_all(dir);

  framecheck::Image shot;
  int n = 0;
  unsigned char* px = stbi_load("artefacts/villages_mid_game.png", &shot.w, &shot.h, &n, 4);
  ASSERT_NE(px, nullptr);
  shot.rgba.assign(px, px + static_cast<std::size_t>(shot.w) * shot.h * 4);
  stbi_image_free(px);
  EXPECT_EQ(framecheck::CheckPicture(shot, {.minColours = 500}), "");
  for (const auto& rule : framecheck::MapRules()) EXPECT_EQ(framecheck::CheckHue(shot, rule), "");
}

}  // namespace
