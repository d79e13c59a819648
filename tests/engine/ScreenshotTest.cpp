/*
 * Checks saving frames as PNG with graphics and without. The first test draws two offscreen
 * frames, asks for a screenshot at quit, steps once more so that it is taken, and decodes the file
 * to compare size and colour. The second has no graphics, so saving must report failure.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Screenshot.h"

namespace fs = std::filesystem;

namespace {

// Draws nothing itself; only notes that it was called with the drawable size.
struct CountingRenderer : eng::Renderer {
  int frames = 0, ready = 0, w = 0, h = 0;
  void Render(int width, int height) override {
    ++frames;
    w = width;
    h = height;
  }
  void OnGraphicsReady() override { ++ready; }
};

TEST(ScreenshotTest, OffscreenGlFrameIsWrittenAsPng) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  eng::Log::SetConsole(false);
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 64;
  config.height = 32;
  config.clearColor = {1.0f, 0.5f, 0.0f, 1.0f};
  eng::Application app(config);
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  CountingRenderer renderer;
  app.AddRenderer(&renderer);
  app.Step();
  app.Step();
  EXPECT_EQ(renderer.frames, 2);
  EXPECT_EQ(renderer.ready, 1);
  EXPECT_EQ(renderer.w, 64);

  // The process id keeps parallel runs apart. Nothing here creates the folder, so saving has to.
  const fs::path out = fs::temp_directory_path() / ("sandreach_shot_" + std::to_string(::getpid())) / "frame.png";
  app.SetScreenshotAtQuit(out.string());
  app.Quit();
  app.Step();  // the last frame is drawn, then read back before it is presented
  app.Shutdown();
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb_image return RGBA whatever the file stores, so px[3] is there
  // to read.
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(px[0], 255);
  // The clear colour's 0.5 * 255 = 127.5 can round either way, hence the tolerance of 1.
  EXPECT_NEAR(px[1], 128, 1);
  EXPECT_EQ(px[2], 0);
  EXPECT_EQ(px[3], 255);
  stbi_image_free(px);
  fs::remove_all(out.parent_path());
}

TEST(ScreenshotTest, HeadlessHasNoFrameToSave) {
  eng::Log::SetConsole(false);
  eng::Application app;
  app.Step();
  EXPECT_FALSE(app.hasGraphics());
  EXPECT_FALSE(app.SaveScreenshotNow((fs::temp_directory_path() / "never.png").string()));
  // An empty picture of size 0 x 0 is refused.
  EXPECT_FALSE(eng::Screenshot::WritePng("x.png", {}, 0, 0));
}

}  // namespace
