// The game scene end to end on an offscreen GL ES context: the world is built from the scene
// file, the title view glides to the map and the frame at quit is written as a PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/render/WorldRenderer.h"
#include "game/WorldSceneComponents.h"
#include "tests/tools/FrameCheck.h"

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
  // The map itself, not just a PNG: river along the top, sand over the rest.
  framecheck::Image shot;
  int n = 0;
  unsigned char* px = stbi_load("artefacts/game_scene_after_glide.png", &shot.w, &shot.h, &n, 4);
  ASSERT_NE(px, nullptr);
  shot.rgba.assign(px, px + static_cast<std::size_t>(shot.w) * shot.h * 4);
  stbi_image_free(px);
  EXPECT_EQ(framecheck::CheckPicture(shot, {.minColours = 500}), "");
  for (const auto& rule : framecheck::MapRules()) EXPECT_EQ(framecheck::CheckHue(shot, rule), "");
  EXPECT_TRUE(eng::Log::RecentContains("draw calls: "));
  EXPECT_TRUE(eng::Log::RecentContains("triangles: "));
  EXPECT_TRUE(eng::Log::RecentContains("frame ms: "));
}

}  // namespace
