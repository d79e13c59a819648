#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/Renderer.h"
#include "engine/Screenshot.h"
#include "engine/ShaderProgram.h"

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

  const fs::path out = fs::temp_directory_path() / ("sandreach_shot_" + std::to_string(::getpid())) / "frame.png";
  app.SetScreenshotAtQuit(out.string());
  app.Quit();
  app.Step();  // the last frame is drawn, then read back before it is presented
  app.Shutdown();
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(px[0], 255);
  EXPECT_NEAR(px[1], 128, 1);
  EXPECT_EQ(px[2], 0);
  EXPECT_EQ(px[3], 255);
  stbi_image_free(px);
  fs::remove_all(out.parent_path());
}

// One white triangle with slanted edges over the black clear colour, mirrored left to right
// from the second frame on (so a read-back of a stale frame shows).
struct TriangleRenderer : eng::Renderer {
  unsigned prog = 0, vao = 0;
  int frames = 0;
  void Render(int width, int height) override {
    if (!prog) {
      prog = eng::LinkShaderProgram(R"(#version 300 es
uniform float uFlip;
void main() {
  vec2 p[3] = vec2[3](vec2(-0.9, -0.9), vec2(0.9, -0.6), vec2(-0.3, 0.9));
  gl_Position = vec4(p[gl_VertexID] * vec2(uFlip, 1.0), 0.0, 1.0);
})",
                                    R"(#version 300 es
precision mediump float;
out vec4 c;
void main() { c = vec4(1.0); })",
                                    "test triangle");
      glGenVertexArrays(1, &vao);
    }
    glViewport(0, 0, width, height);
    glUseProgram(prog);
    glUniform1f(glGetUniformLocation(prog, "uFlip"), frames++ ? -1.0f : 1.0f);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
  }
};

// Pixels neither black nor white: the edge blended in by multisampling or the smoothing pass.
int EdgePixels(const std::vector<uint8_t>& rgba) {
  int n = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] > 8 && rgba[i] < 247;
  return n;
}

// Smoothed edges, multisampled or by the pass over the finished frame, are there in the frame read
// back after it was presented and in the one read in the middle of a frame.
TEST(ScreenshotTest, SmoothedFrameIsResolvedBeforeReadBack) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  eng::Log::SetConsole(false);
  struct Case {
    int asked;
    bool smoothPass;
    bool smooth;
  };
  for (Case c : {Case{4, true, true}, Case{0, true, true}, Case{0, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.asked << " samples, pass " << c.smoothPass);
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::Offscreen;
    config.width = 96;
    config.height = 64;
    config.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    config.msaaSamples = c.asked;
    config.smoothEdges = c.smoothPass;
    eng::Application app(config);
    if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
    if (c.asked && app.msaaSamples() == 0) GTEST_SKIP() << "the driver offers no multisampled framebuffer";
    EXPECT_EQ(app.msaaSamples(), c.asked);
    EXPECT_EQ(app.smoothsEdges(), c.smoothPass && c.asked == 0);
    TriangleRenderer tri;
    app.AddRenderer(&tri);
    app.Step();
    std::vector<uint8_t> after;
    int w = 0, h = 0;
    ASSERT_TRUE(app.ReadLastFrame(after, w, h));  // after the frame was presented
    ASSERT_EQ(after.size(), 96u * 64u * 4u);
    int inside = 0;
    for (std::size_t i = 0; i < after.size(); i += 4) inside += after[i] >= 247;
    EXPECT_GT(inside, 96 * 64 / 4);  // the triangle was drawn where it should be
    if (c.smooth)
      EXPECT_GT(EdgePixels(after), 60);
    else
      EXPECT_EQ(EdgePixels(after), 0);

    // Read back in the middle of the next frame too (the screenshot at quit).
    const fs::path out = fs::temp_directory_path() / ("sandreach_msaa_" + std::to_string(::getpid())) / "frame.png";
    app.SetScreenshotAtQuit(out.string());
    app.Quit();
    app.Step();
    app.Shutdown();
    int n = 0;
    unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    std::vector<uint8_t> during(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    fs::remove_all(out.parent_path());
    ASSERT_EQ(during.size(), after.size());
    const std::size_t probe = (55u * 96u + 14u) * 4u;  // inside the first triangle, outside the mirrored one
    EXPECT_EQ(after[probe], 255);
    EXPECT_EQ(during[probe], 0);
    if (c.smooth)
      EXPECT_GT(EdgePixels(during), 60);
    else
      EXPECT_EQ(EdgePixels(during), 0);
  }
}

// A red square in the top-left corner, drawn over whatever is under it.
struct CornerOverlay : eng::Renderer {
  int frames = 0;
  bool IsOverlay() const override { return true; }
  void Render(int, int height) override {
    ++frames;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height - 8, 8, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
};

// A changed text on an idle screen draws the interface alone, over the world of the last whole
// frame put back pixel for pixel (multisampled or not); an idle tick draws the world again.
TEST(ScreenshotTest, InterfaceOnlyFrameKeepsTheWorldUnderIt) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  eng::Log::SetConsole(false);
  for (int samples : {4, 0}) {
    SCOPED_TRACE(samples);
    eng::ManualClock clock;
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::Offscreen;
    config.width = 96;
    config.height = 64;
    config.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    config.msaaSamples = samples;
    config.frameStep = 0.0;  // a real-time loop, paced, on a hand-driven clock
    config.clock = &clock;
    config.idleFps = 1.0;
    eng::Application app(config);
    if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
    TriangleRenderer world;
    CornerOverlay ui;
    app.AddRenderer(&world, 0);
    app.AddRenderer(&ui, 100);
    auto step = [&] {
      clock.Advance(0.05);
      app.Step(0.05);
    };
    step();  // the first frame is whole
    std::vector<uint8_t> first, shown;
    int w = 0, h = 0;
    ASSERT_TRUE(app.ReadLastFrame(first, w, h));
    step();  // nothing changed: nothing drawn
    EXPECT_FALSE(app.lastFrameDrawn());
    app.RequestOverlayRedraw();
    step();
    EXPECT_TRUE(app.lastFrameDrawn());
    EXPECT_EQ(world.frames, 1);
    EXPECT_EQ(ui.frames, 2);
    EXPECT_EQ(app.overlayFramesDrawn(), 1);
    ASSERT_TRUE(app.ReadLastFrame(shown, w, h));
    EXPECT_EQ(shown, first);   // the same triangle (a redrawn world would be mirrored) and square
    EXPECT_EQ(shown[0], 255);  // the square, top-left
    EXPECT_EQ(shown[1], 0);
    for (int i = 0; i < 20; ++i) step();  // a second later the idle tick draws everything
    EXPECT_EQ(world.frames, 2);
    ASSERT_TRUE(app.ReadLastFrame(shown, w, h));
    EXPECT_NE(shown, first);
    app.Shutdown();
  }
}

// A picture of the world leaves the interface out and carries the photo filter; the filter
// tints the world on screen but never the interface drawn over it.
TEST(ScreenshotTest, WorldPictureIsFilteredAndWithoutTheInterface) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  eng::Log::SetConsole(false);
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 64;
  config.height = 32;
  config.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};  // the "world": blue
  eng::Application app(config);
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  CornerOverlay ui;
  app.AddRenderer(&ui, 100);
  app.SetColourFilter(1.0f, 0.0f);  // gray
  std::vector<uint8_t> picture;
  int calls = 0;
  app.RequestWorldPicture([&](const std::vector<uint8_t>* rgba, int w, int h) {
    ++calls;
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    picture = *rgba;
  });
  app.Step();
  ASSERT_EQ(calls, 1);
  const int gray = static_cast<int>(0.114 * 255 + 0.5);
  EXPECT_NEAR(picture[0], gray, 2);  // the corner: world only, filtered, no red square
  EXPECT_NEAR(picture[2], gray, 2);
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(app.ReadLastFrame(shown, w, h));
  EXPECT_EQ(shown[0], 255);  // the square over it keeps its own colour
  EXPECT_EQ(shown[2], 0);
  EXPECT_NEAR(shown[(16 * 64 + 32) * 4 + 2], gray, 2);  // the world around it is gray
  app.Step();
  EXPECT_EQ(calls, 1);  // one picture per request
  app.Shutdown();
}

TEST(ScreenshotTest, HeadlessHasNoFrameToSave) {
  eng::Log::SetConsole(false);
  eng::Application app;
  app.Step();
  EXPECT_FALSE(app.hasGraphics());
  EXPECT_FALSE(app.SaveScreenshotNow((fs::temp_directory_path() / "never.png").string()));
  EXPECT_FALSE(eng::Screenshot::WritePng("x.png", {}, 0, 0));
}

}  // namespace
