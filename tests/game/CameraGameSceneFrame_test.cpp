// The game scene end to end on an offscreen GL ES context: the world is built from the scene
// file, the title view glides to the map and the frame at quit is written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/render/WorldRenderer.h"
#include "game/WorldSceneComponents.h"

namespace {

TEST(CameraGameSceneFrame, TheMapIsDrawnAfterTheTitleGlideAndFiguresAreLogged) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 640;
  cfg.height = 360;
  eng::Application app(cfg);
  if (!app.Init() || !app.hasGraphics()) GTEST_SKIP() << "no offscreen GL context here";
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::SceneRegistry::Register("Scenes/01_GameScene", [](eng::Scene&) { ASSERT_TRUE(BuildWorldScene()); });
  eng::WorldRenderer::Install(app);
  std::filesystem::create_directories("artefacts");
  app.SetScreenshotAtQuit("artefacts/game_scene_after_glide.png");
  eng::SceneManager::LoadScene("Scenes/01_GameScene");
  eng::Log::ClearRecent();
  EXPECT_EQ(app.Run(3.5), 0);
  app.Shutdown();
  EXPECT_TRUE(std::filesystem::exists("artefacts/game_scene_after_glide.png"));
  EXPECT_TRUE(eng::Log::RecentContains("draw calls: "));
  EXPECT_TRUE(eng::Log::RecentContains("triangles: "));
  EXPECT_TRUE(eng::Log::RecentContains("frame ms: "));
}

}  // namespace
