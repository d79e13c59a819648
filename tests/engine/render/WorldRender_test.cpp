// The world renderer and the scene file, against a real offscreen GL ES context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelCache.h"
#include "engine/render/Physics.h"
#include "engine/render/SceneData.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldPreview.h"
#include "engine/render/WorldRenderer.h"

namespace {

struct Env {
  Env() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  }
};

TEST(ModelData, GeneratedModelsLoadWithTheirNamedParts) {
  Env env;
  auto tut = eng::ModelCache::Get("Models/Buildings/TutankHamen.glb");
  ASSERT_TRUE(tut);
  bool night = false;
  for (const auto& n : tut->nodes) night |= n.name == "Night_Environment" && n.mesh && n.material.emissive != glm::vec3(0.0f);
  EXPECT_TRUE(night);
  EXPECT_GT(tut->triangleCount(), 200u);
  // Limbs are one mesh shared by every figure.
  auto cat = eng::ModelCache::Get("Models/Animals/Cat.glb");
  auto man = eng::ModelCache::Get("Models/People/WorkerMan.glb");
  ASSERT_TRUE(cat && man);
  auto limb = [](const eng::ModelData& m, const char* name) -> const eng::MeshData* {
    for (const auto& n : m.nodes)
      if (n.name == name) return n.mesh.get();
    return nullptr;
  };
  ASSERT_NE(limb(*cat, "Leg_FL"), nullptr);
  EXPECT_EQ(limb(*cat, "Leg_FL"), limb(*man, "Leg_L"));
  // The mirror into the engine's axes keeps faces pointing outwards: the top of a plot faces up.
  auto plot = eng::ModelCache::Get("Models/Villages/SandPlot.glb");
  ASSERT_TRUE(plot && plot->nodes[0].mesh);
  const auto& md = *plot->nodes[0].mesh;
  glm::vec3 a = md.vertices[md.indices[0]].position, b = md.vertices[md.indices[1]].position, c = md.vertices[md.indices[2]].position;
  EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  EXPECT_GT(md.vertices[md.indices[0]].normal.y, 0.9f);
}

TEST(ModelData, BrokenFilesAreRefused) {
  std::string err;
  EXPECT_FALSE(eng::ParseGltf({'g', 'l', 'T', 'F', 2, 0, 0, 0}, &err));
  EXPECT_FALSE(err.empty());
  std::string text = R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
    "bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":12,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}]})";
  EXPECT_FALSE(eng::ParseGltf(std::vector<uint8_t>(text.begin(), text.end()), &err));
}

TEST(SceneLoader, GameSceneHasItsMarkersPlotsAndPaths) {
  Env env;
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  std::string error;
  ASSERT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene", &error).empty()) << error;
  for (const char* m : {"ingameCamPos", "titleCamPos", "villageZoomPos", "pyramidZoomPos", "tutankhamenZoomPos", "luxorZoomPos"})
    EXPECT_NE(eng::GameObject::Find(std::string("CameraRoot/") + m, true), nullptr) << m;
  auto* villages = eng::GameObject::Find("AllVillageContainer", true);
  ASSERT_NE(villages, nullptr);
  ASSERT_EQ(villages->childCount(), 10u);
  for (std::size_t i = 0; i < villages->childCount(); ++i) {
    eng::GameObject* v = villages->GetChild(i);
    EXPECT_EQ(v->layer(), eng::SceneLoader::LayerFromName("Tile"));
    for (const char* part : {"SandDummy", "UnderConstruct", "Buildings", "UI_Canvas/GoldAnchor", "UI_Canvas/BuildableHammer", "Point/P0"})
      EXPECT_NE(v->FindChild(part), nullptr) << v->name() << "/" << part;
    const auto& stages = v->GetComponent<eng::SceneData>()->Get("VillageController")["villageObject"];
    ASSERT_EQ(stages.size(), 9u);
    for (const auto& s : stages) EXPECT_TRUE(eng::Resources::Exists(s.get<std::string>())) << s;
    // Every plot can be brought into view within the zoomed-in camera box (the rig's frame is
    // turned 45 degrees from the world's).
    glm::vec3 p = v->transform().position();
    float u = (p.x - p.z) * 0.70710678f, w = (p.x + p.z) * 0.70710678f;
    EXPECT_TRUE(u > -32 && u < 30 && w > -40 && w < 20) << v->name();
  }
  auto* specials = eng::GameObject::Find("SpecialBuildingContainer", true);
  ASSERT_NE(specials, nullptr);
  ASSERT_EQ(specials->childCount(), 11u);
  int withNight = 0;
  for (std::size_t i = 0; i < specials->childCount(); ++i)
    withNight += specials->GetChild(i)->FindChild("Buildings/Night_Environment") != nullptr;
  EXPECT_EQ(withNight, 7);
  auto* pyramid = eng::GameObject::Find("Pyramid", true);
  ASSERT_NE(pyramid, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pyramid->GetChild(i)->name(), "Pyramid_Level_" + std::to_string(i + 1));
  EXPECT_NE(pyramid->FindChild("Ground"), nullptr);
  for (const char* a : {"Cat", "Cow", "Dog_GreatDane", "Wolf", "Horse", "Giraffe", "Elephant", "Crocodile"}) {
    auto* path = eng::GameObject::Find(std::string("Paths/Path_") + a, true);
    ASSERT_NE(path, nullptr) << a;
    EXPECT_GE(path->childCount(), 6u);
  }
}

TEST(SceneLoader, PreloadReadsTheModelsTheSceneBuildsWith) {
  Env env;
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  eng::ModelCache::Clear();
  const int read = eng::SceneLoader::PreloadModels("Scenes/01_GameScene");
  EXPECT_GT(read, 20);
  const std::size_t cached = eng::ModelCache::size();
  EXPECT_GE(cached, static_cast<std::size_t>(read));
  // Building the scene finds every model it attaches already read.
  ASSERT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene").empty());
  EXPECT_EQ(eng::ModelCache::size(), cached);
  EXPECT_EQ(eng::SceneLoader::PreloadModels("Scenes/Missing"), 0);
}

TEST(SceneLoader, ABadFileBuildsNothing) {
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  std::string error;
  EXPECT_TRUE(eng::SceneLoader::LoadFromText(R"({"objects":[{"name":"A","children":[{"position":[1,2]}]}]})", &error).empty());
  EXPECT_NE(error.find("name"), std::string::npos);
  EXPECT_TRUE(eng::SceneLoader::LoadFromText("{", &error).empty());
  EXPECT_EQ(eng::GameObject::Find("A", true), nullptr);
}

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
  eng::WorldPreviewOptions opt;
  opt.ingameCamera = false;  // the title view shows the sky too
  eng::WorldPreview::ShowLateGame(opt);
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
  EXPECT_GT(sand, 600);     // most of the ground reads as sand
  EXPECT_GT(distinct, 300);  // not a flat fill: buildings, palms, shadows

  // A village can be picked through the screen point it is drawn at.
  eng::GameObject* village = eng::GameObject::Find("AllVillageContainer/Village_0_Neo_Abydos", true);
  ASSERT_NE(village, nullptr);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  glm::vec3 target = village->transform().position() + glm::vec3(0, 0.5f, 0);
  glm::vec4 clip = cam->ProjectionMatrix(640.0f / 360.0f) * cam->ViewMatrix() * glm::vec4(target, 1.0f);
  glm::vec2 screen((clip.x / clip.w * 0.5f + 0.5f) * 640.0f, (clip.y / clip.w * 0.5f + 0.5f) * 360.0f);
  auto hit = eng::Physics::Raycast(cam->ScreenPointToRay(screen, 640, 360), 200.0f, eng::SceneLoader::LayerMask("Tile"));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->gameObject == village || hit->gameObject->Path().find(village->name()) != std::string::npos) << hit->gameObject->Path();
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
  eng::WorldPreviewOptions opt;
  eng::WorldPreview::ShowLateGame(opt);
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
      {"the sun turns a tenth of a degree", [&] { sun->transform().SetLocalEulerAngles({50.1f, 30.0f, 0.0f}); }, false},
      {"the sun turns a degree", [&] { sun->transform().SetLocalEulerAngles({51.0f, 30.0f, 0.0f}); }, true},
      {"a building moves", [&] { pyramid->transform().SetLocalPosition(pyramid->transform().localPosition() + glm::vec3(1, 0, 0)); }, true},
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
