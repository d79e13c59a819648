// The world renderer and the scene file, against a real offscreen GL ES context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ShaderProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelCache.h"
#include "engine/render/SceneData.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"

namespace {

struct Env {
  Env() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  }
};

// A small offscreen window for the world renderer.
eng::AppConfig SmallWorldWindow() {
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 96;
  config.height = 64;
  config.msaaSamples = 0;
  return config;
}

// The world renderer, a camera looking at the origin from the south and the sun.
eng::Light* LookAtTheOrigin(eng::Application& app) {
  eng::WorldRenderer::Install(app);
  auto* cam = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
  cam->transform().SetPosition({0.0f, 9.0f, -22.0f});
  cam->transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
  auto* sun = eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
  sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  return sun;
}

TEST(ModelData, GeneratedModelsLoadWithTheirNamedParts) {
  Env env;
  auto tut = eng::ModelCache::Get("Models/Buildings/TutankHamen.glb");
  ASSERT_TRUE(tut);
  bool night = false;
  for (const auto& n : tut->nodes)
    night |= n.name == "Night_Environment" && n.mesh && n.material.emissive != glm::vec3(0.0f);
  EXPECT_TRUE(night);
  // The light its doors and torches throw on the ground is see-through and goes out with the night part.
  bool pool = false;
  for (const auto& n : tut->nodes)
    pool |= n.name == "Light_Pool" && n.mesh && n.material.blend && n.material.emissive != glm::vec3(0.0f) &&
            n.parent >= 0 && tut->nodes[static_cast<std::size_t>(n.parent)].name == "Night_Environment";
  EXPECT_TRUE(pool);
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
  glm::vec3 a = md.vertices[md.indices[0]].position, b = md.vertices[md.indices[1]].position,
            c = md.vertices[md.indices[2]].position;
  EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  EXPECT_GT(md.vertices[md.indices[0]].normal.y, 0.9f);
}

// True when two triangles on the ground plane (x, z) overlap by more than a sliver; triangles
// that only share an edge or a corner do not count.
bool Overlap(const glm::vec2 a[3], const glm::vec2 b[3]) {
  for (const glm::vec2* t : {a, b})
    for (int i = 0; i < 3; ++i) {
      glm::vec2 e = t[(i + 1) % 3] - t[i];
      glm::vec2 axis(-e.y, e.x);
      float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
      for (int k = 0; k < 3; ++k) {
        amin = std::min(amin, glm::dot(a[k], axis)), amax = std::max(amax, glm::dot(a[k], axis));
        bmin = std::min(bmin, glm::dot(b[k], axis)), bmax = std::max(bmax, glm::dot(b[k], axis));
      }
      if (std::min(amax, bmax) - std::max(amin, bmin) < 1e-3f * glm::length(axis)) return false;
    }
  return true;
}

TEST(ModelData, StreetsThatCrossLieAtDifferentHeights) {
  // Two faces overlapping in one plane fight over the depth buffer and flicker as the camera moves.
  Env env;
  auto paths = eng::ModelCache::Get("Models/Map/Paths.glb");
  ASSERT_TRUE(paths && !paths->nodes.empty() && paths->nodes[0].mesh);
  const auto& md = *paths->nodes[0].mesh;
  struct Face {
    glm::vec2 p[3];
    float y;
  };
  std::vector<Face> faces;
  for (std::size_t i = 0; i + 2 < md.indices.size(); i += 3) {
    Face f{};
    for (int k = 0; k < 3; ++k) {
      glm::vec3 v = md.vertices[md.indices[i + k]].position;
      f.p[k] = {v.x, v.z};
      f.y = v.y;
    }
    faces.push_back(f);
  }
  ASSERT_GE(faces.size(), 18u);
  int crossings = 0;
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      if (!Overlap(faces[i].p, faces[j].p)) continue;
      ++crossings;
      EXPECT_GT(std::abs(faces[i].y - faces[j].y), 0.01f) << "faces " << i << " and " << j;
    }
  EXPECT_GT(crossings, 0);  // the streets do cross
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
  for (const char* m :
       {"ingameCamPos", "titleCamPos", "villageZoomPos", "pyramidZoomPos", "tutankhamenZoomPos", "luxorZoomPos"})
    EXPECT_NE(eng::GameObject::Find(std::string("CameraRoot/") + m, true), nullptr) << m;
  auto* villages = eng::GameObject::Find("AllVillageContainer", true);
  ASSERT_NE(villages, nullptr);
  ASSERT_EQ(villages->childCount(), 10u);
  for (std::size_t i = 0; i < villages->childCount(); ++i) {
    eng::GameObject* v = villages->GetChild(i);
    EXPECT_EQ(v->layer(), eng::SceneLoader::LayerFromName("Tile"));
    for (const char* part :
         {"SandDummy", "UnderConstruct", "Buildings", "UI_Canvas/GoldAnchor", "UI_Canvas/BuildableHammer", "Point/P0"})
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
  // A component's further models (a village's last stage here), asked once per component with
  // its settings; the village stages are not read otherwise.
  int asked = 0;
  const int more = eng::SceneLoader::PreloadModels(
      "Scenes/01_GameScene", [&](const std::string& type, const nlohmann::json& settings) {
        std::vector<std::string> models;
        if (type != "VillageController") return models;
        ++asked;
        models.push_back(settings["villageObject"].back().get<std::string>());
        return models;
      });
  EXPECT_EQ(asked, 10);
  EXPECT_EQ(more, read + 10);
  EXPECT_EQ(eng::ModelCache::size(), cached + 10);
}

// Once drawn, a model's vertex and index arrays leave the CPU (the GPU holds them); a new
// graphics context reads them from the file again and draws the same picture.
TEST(ModelCache, DrawnMeshesGiveUpTheirArraysAndGetThemBackForANewContext) {
  Env env;
  const char* kModel = "Models/Buildings/Sphinx.glb";
  auto model = eng::ModelCache::Get(kModel);
  ASSERT_TRUE(model);
  const std::size_t triangles = model->triangleCount();
  ASSERT_GT(triangles, 0u);
  auto draw = [&](std::vector<uint8_t>& rgba, bool withModel = true) {
    eng::Application app(SmallWorldWindow());
    if (!app.Init()) return false;
    LookAtTheOrigin(app);
    if (withModel) eng::SceneLoader::Instantiate(kModel);
    app.Step();
    int w = 0, h = 0;
    const bool read = app.ReadLastFrame(rgba, w, h);
    app.Shutdown();
    return read;
  };
  std::vector<uint8_t> first, second;
  if (!draw(first)) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  int meshes = 0;
  for (const auto& n : model->nodes)
    if (n.mesh) {
      ++meshes;
      EXPECT_FALSE(n.mesh->hasArrays()) << n.name << " kept its arrays after the upload";
      EXPECT_TRUE(n.mesh->vertices.empty() && n.mesh->indices.empty()) << n.name;
      EXPECT_GT(n.mesh->vertexCount, 0u) << n.name;
    }
  EXPECT_GT(meshes, 0);
  EXPECT_EQ(model->triangleCount(), triangles);
  std::vector<uint8_t> empty;
  ASSERT_TRUE(draw(second) && draw(empty, false));
  EXPECT_NE(first, empty) << "the model is not in the picture";
  EXPECT_EQ(first, second) << "the second context drew without the arrays";
}

// A pass handed to the driver in parts draws the same picture as the pass in one.
TEST(WorldRenderer, APassInPartsDrawsTheSamePicture) {
  Env env;
  auto draw = [](int trianglesPerSubmit, std::vector<uint8_t>& rgba) {
    eng::Application app(SmallWorldWindow());
    if (!app.Init()) return false;
    LookAtTheOrigin(app);
    eng::WorldRenderer::Installed()->trianglesPerSubmit = trianglesPerSubmit;
    eng::SceneLoader::Instantiate("Models/Buildings/Sphinx.glb");
    eng::SceneLoader::Instantiate("Models/Buildings/Karnak.glb");
    app.Step();
    int w = 0, h = 0;
    const bool read = app.ReadLastFrame(rgba, w, h);
    eng::WorldRenderer::Installed()->trianglesPerSubmit = -1;
    app.Shutdown();
    return read;
  };
  std::vector<uint8_t> whole, parts;
  if (!draw(0, whole)) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  ASSERT_TRUE(draw(40, parts));
  EXPECT_EQ(parts, whole);
}

// The shader builds of a light the world no longer has (the day's, at night) go after a while
// and are linked again, drawing the same, when that light comes back.
TEST(WorldRenderer, ABuildNoFrameAsksForGoesAndComesBackTheSame) {
  Env env;
  eng::Application app(SmallWorldWindow());
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  eng::Light* sun = LookAtTheOrigin(app);
  eng::SceneLoader::Instantiate("Models/Buildings/Sphinx.glb");
  auto frame = [&](double seconds) {
    app.RequestRedraw();
    app.Step(seconds);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(app.ReadLastFrame(rgba, w, h));
    return rgba;
  };
  const std::vector<uint8_t> day = frame(0.1);
  const int built = eng::GetShaderCacheStats().built;
  sun->shadowStrength = 0.0f;  // another light: the builds without shadows
  for (int s = 0; s < 40; ++s) frame(1.0);
  const int withNight = eng::GetShaderCacheStats().built;
  EXPECT_EQ(withNight, built + 2) << "the night's builds (water and land)";
  sun->shadowStrength = 0.6f;
  EXPECT_EQ(frame(0.1), day);
  EXPECT_EQ(eng::GetShaderCacheStats().built, withNight + 2) << "the day's builds were kept or not linked again";
  app.Shutdown();
}

TEST(SceneLoader, ABadFileBuildsNothing) {
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  std::string error;
  EXPECT_TRUE(
      eng::SceneLoader::LoadFromText(R"({"objects":[{"name":"A","children":[{"position":[1,2]}]}]})", &error).empty());
  EXPECT_NE(error.find("name"), std::string::npos);
  EXPECT_TRUE(eng::SceneLoader::LoadFromText("{", &error).empty());
  EXPECT_EQ(eng::GameObject::Find("A", true), nullptr);
}

// Values of the wrong kind are refused with the path of the field, and nothing is built: a colour
// given as a word would otherwise turn black, a word where a number belongs would throw.
TEST(SceneLoader, WronglyTypedValuesAreRefusedWithTheirPath) {
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  struct Case {
    const char* json;
    const char* path;
  };
  const Case cases[] = {
      {R"({"objects":[{"name":"Sun","components":{"Light":{"color":"yellow"}}}]})", "/Sun: components.Light.color"},
      {R"({"objects":[{"name":"Cam","components":{"Camera":{"fieldOfView":"wide"}}}]})",
       "/Cam: components.Camera.fieldOfView"},
      {R"({"objects":[{"name":"Rig","children":[{"name":"Day","components":{"DayNightController":)"
       R"({"lightInfo_06":{"dirLightColor":"orange"}}}}]}]})",
       "/Rig/Day: components.DayNightController.lightInfo_06.dirLightColor"},
      {R"({"objects":[{"name":"A","components":{"AmbientLightController":{"_ambientLightColor":[1,2]}}}]})",
       "/A: components.AmbientLightController._ambientLightColor"},
      {R"({"objects":[{"name":"A","active":"no"}]})", "/A: \"active\""},
      {R"({"sky":{"top":"blue"},"objects":[{"name":"A"}]})", "sky.top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_TRUE(eng::SceneLoader::LoadFromText(c.json, &error).empty());
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_EQ(eng::GameObject::Find("A", true), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Sun", true), nullptr);
  }
  std::string error;
  EXPECT_FALSE(eng::SceneLoader::LoadFromText(
                   R"({"objects":[{"name":"Sun","components":{"Light":{"color":[1,0.9,0.8],"intensity":2}}}]})", &error)
                   .empty())
      << error;
}

}  // namespace
