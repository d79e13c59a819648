// The late-game map (every plot at its last stage, from the game's preview) drawn by the world
// renderer into a real offscreen GL ES frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Physics.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"
#include "game/WorldPreview.h"

namespace {

struct Env {
  Env() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  }
};

struct Frame {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  glm::vec3 At(int x, int y) const {  // y from the top
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

TEST(WorldRenderer, DrawsTheLateGameMapWithSkyAndGround) {
  Env env;
  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 640;
  cfg.height = 360;
  eng::Application app(cfg);
  if (!app.Init() || !app.hasGraphics()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene").empty());
  WorldPreviewOptions opt;
  opt.ingameCamera = false;  // the title view shows the sky too
  WorldPreview::ShowLateGame(opt);
  eng::WorldRenderer* renderer = eng::WorldRenderer::Install(app);
  for (int i = 0; i < 2; ++i) app.Step();
  Frame f;
  ASSERT_TRUE(app.ReadLastFrame(f.rgba, f.w, f.h));
  ASSERT_EQ(f.w, 640);
  std::filesystem::create_directories("artefacts");
  eng::Screenshot::WritePng("artefacts/world_title_view.png", f.rgba, f.w, f.h);

  const auto& s = renderer->stats();
  EXPECT_LE(s.drawCalls, 150);
  EXPECT_GT(s.triangles, 20000);
  // Sky at the top: bluish; ground in the middle and bottom: warm sand (red above blue).
  glm::vec3 sky = f.At(320, 2);
  EXPECT_GT(sky.b, sky.r) << sky.r << " " << sky.g << " " << sky.b;
  int sand = 0, distinct = 0;
  glm::vec3 last(-1.0f);
  for (int y = 120; y < 360; y += 8)
    for (int x = 0; x < 640; x += 8) {
      glm::vec3 c = f.At(x, y);
      sand += c.r > c.b + 0.15f && c.r > 0.45f;
      distinct += glm::length(c - last) > 0.02f;
      last = c;
    }
  EXPECT_GT(sand, 600);      // most of the ground reads as sand
  EXPECT_GT(distinct, 300);  // not a flat fill: buildings, palms, shadows

  // A village can be picked through the screen point it is drawn at.
  eng::GameObject* village = eng::GameObject::Find("AllVillageContainer/Village_0_Neo_Abydos", true);
  ASSERT_NE(village, nullptr);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  glm::vec3 target = village->transform().position() + glm::vec3(0, 0.5f, 0);
  glm::vec4 clip = cam->ProjectionMatrix(640.0f / 360.0f) * cam->ViewMatrix() * glm::vec4(target, 1.0f);
  glm::vec2 screen((clip.x / clip.w * 0.5f + 0.5f) * 640.0f, (clip.y / clip.w * 0.5f + 0.5f) * 360.0f);
  auto hit =
      eng::Physics::Raycast(cam->ScreenPointToRay(screen, 640, 360), 200.0f, eng::SceneLoader::LayerMask("Tile"));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->gameObject == village || hit->gameObject->Path().find(village->name()) != std::string::npos)
      << hit->gameObject->Path();
  // Out of reach beyond 200 units there is nothing to pick on that layer.
  EXPECT_FALSE(eng::Physics::Raycast(eng::Ray{{0, 500, 0}, {0, 1, 0}}, 200.0f, eng::SceneLoader::LayerMask("Tile")));
}

// The shadow map is drawn again only when what it shows changes: figures walking and a still
// view keep it; a building moving, the sun turning a visible step or the view moving far do not.
TEST(WorldRenderer, KeepsTheShadowMapWhileTheWorldStandsStill) {
  Env env;
  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 320;
  cfg.height = 180;
  eng::Application app(cfg);
  if (!app.Init() || !app.hasGraphics()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene").empty());
  WorldPreviewOptions opt;
  WorldPreview::ShowLateGame(opt);
  eng::WorldRenderer* renderer = eng::WorldRenderer::Install(app);
  eng::Light* sun = eng::Light::main();
  ASSERT_NE(sun, nullptr);
  sun->transform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
  for (int i = 0; i < 3; ++i) app.Step();
  const int64_t first = renderer->stats().shadowPasses;
  ASSERT_GE(first, 1);
  // Figures walk (their parts move every frame): the map stays.
  int figures = 0;
  for (eng::MeshRenderer* r : eng::MeshRenderer::All()) figures += r->figure != nullptr;
  EXPECT_GT(figures, 20);
  for (int i = 0; i < 20; ++i) app.Step();
  EXPECT_EQ(renderer->stats().shadowPasses, first);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool redraw;
  };
  eng::GameObject* pyramid = eng::GameObject::Find("Pyramid", true);
  ASSERT_NE(pyramid, nullptr);
  const Case cases[] = {
      {"the sun turns a tenth of a degree",
       [&] {
         sun->transform().SetLocalEulerAngles({50.1f, 30.0f, 0.0f});
       },
       false},
      {"the sun turns a degree",
       [&] {
         sun->transform().SetLocalEulerAngles({51.0f, 30.0f, 0.0f});
       },
       true},
      {"a building moves",
       [&] { pyramid->transform().SetLocalPosition(pyramid->transform().localPosition() + glm::vec3(1, 0, 0)); }, true},
      {"a building is hidden", [&] { pyramid->SetActive(false); }, true},
      {"nothing", [] {}, false},
  };
  for (const Case& c : cases) {
    const int64_t before = renderer->stats().shadowPasses;
    c.change();
    app.Step();
    app.Step();
    EXPECT_EQ(renderer->stats().shadowPasses - before, c.redraw ? 1 : 0) << c.what;
  }
}

}  // namespace
