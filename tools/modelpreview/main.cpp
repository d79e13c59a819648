// Renders each model given on the command line alone on a sand floor, from a three-quarter view
// in front and from the side, and writes OUT_DIR/<model name>_front.png and _side.png; then one
// "map" frame (map.png) with all of them in a row at the size the game camera shows them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screenshot.h"
#include "engine/render/ModelCache.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"

namespace {

std::string Vec(glm::vec3 v) {
  char b[96];
  std::snprintf(b, sizeof b, "[%.3f,%.3f,%.3f]", v.x, v.y, v.z);
  return b;
}

// The largest extent of a model's vertices, through its node transforms.
float Size(const std::string& model) {
  auto m = eng::ModelCache::Get(model);
  if (!m) return 1.0f;
  glm::vec3 lo(1e9f), hi(-1e9f);
  auto world = [&](int i) {
    glm::mat4 w(1.0f);
    for (; i >= 0; i = m->nodes[i].parent) {
      const auto& n = m->nodes[i];
      w = glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
          glm::scale(glm::mat4(1.0f), n.scale) * w;
    }
    return w;
  };
  for (std::size_t i = 0; i < m->nodes.size(); ++i) {
    const auto& n = m->nodes[i];
    if (!n.mesh) continue;
    glm::mat4 w = world(static_cast<int>(i));
    eng::ModelCache::RestoreArrays(*n.mesh);  // a drawn mesh gave its arrays up
    for (const auto& v : n.mesh->vertices) {
      glm::vec3 p = glm::vec3(w * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  glm::vec3 d = hi - lo;
  return std::max({d.x, d.y, d.z, 0.3f});
}

constexpr float kRowX = 1000.0f, kRowStep = 2.8f;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sandreach-modelpreview OUT_DIR Models/A.glb [...]\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  std::string out = argv[1];
  std::filesystem::create_directories(out);
  std::vector<std::string> models(argv + 2, argv + argc);

  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 400;
  cfg.height = 400;
  eng::Application app(cfg);
  if (!app.Init() || !app.hasGraphics()) {
    std::fprintf(stderr, "no offscreen GL context\n");
    return 1;
  }
  // Each model 40 units from the next along x, on a floor; the camera visits them in turn.
  std::string scene = R"({"sky":{"top":[0.36,0.58,0.86],"horizon":[0.93,0.86,0.72]},"objects":[)";
  scene +=
      R"({"name":"Sun","rotation":[50,140,0],"components":{"Light":{"color":[1,0.95,0.86],"intensity":0.95,"shadowStrength":0.6}}},)";
  scene += R"({"name":"Floor","model":"Models/Villages/SandPlot.glb","position":[-600,-0.5,0],"scale":[330,1,330]},)";
  scene += R"({"name":"Eye","components":{"Camera":{"fieldOfView":30,"near":0.05,"far":300}}})";
  for (std::size_t i = 0; i < models.size(); ++i)
    scene += ",{\"name\":\"M" + std::to_string(i) + "\",\"model\":\"" + models[i] +
             "\",\"position\":" + Vec({40.0f * (i + 1), 0, 0}) + ",\"components\":{\"FigureAnimator\":{\"speed\":0}}}";
  // The same models side by side for the map view.
  for (std::size_t i = 0; i < models.size(); ++i)
    scene += ",{\"name\":\"N" + std::to_string(i) + "\",\"model\":\"" + models[i] +
             "\",\"position\":" + Vec({kRowX + kRowStep * i, 0, 0}) +
             ",\"rotation\":[0,90,0],\"components\":{\"FigureAnimator\":{\"speed\":0}}}";
  scene +=
      R"(,{"name":"RowFloor","model":"Models/Villages/SandPlot.glb","position":[1010,-0.5,-40],"scale":[16,1,16]})";
  scene += "]}";
  std::string err;
  if (eng::SceneLoader::LoadFromText(scene, &err).empty()) {
    std::fprintf(stderr, "scene: %s\n", err.c_str());
    return 1;
  }
  eng::WorldRenderer::Install(app);
  eng::GameObject* eye = eng::GameObject::Find("Eye", true);
  auto shoot = [&](glm::vec3 target, float yaw, float pitch, float dist, const std::string& file) {
    float ry = glm::radians(yaw), rp = glm::radians(pitch);
    glm::vec3 back(-std::sin(ry) * std::cos(rp), std::sin(rp), -std::cos(ry) * std::cos(rp));
    eye->transform().SetLocalPosition(target + back * dist);
    eye->transform().SetLocalEulerAngles({pitch, yaw, 0});
    for (int k = 0; k < 2; ++k) app.Step();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!app.ReadLastFrame(rgba, w, h) || !eng::Screenshot::WritePng(out + "/" + file, rgba, w, h)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < models.size(); ++i) {
    float s = Size(models[i]);
    std::string name = std::filesystem::path(models[i]).stem().string();
    glm::vec3 at(40.0f * (i + 1), s * 0.35f, 0);
    if (!shoot(at, 210, 18, s * 2.4f, name + "_front.png")) return 1;
    if (!shoot(at, 270, 8, s * 2.4f, name + "_side.png")) return 1;
  }
  // At 400 px and 30 degrees, 48 units away draws a unit as large as the game's camera (1280 x 720,
  // 42 degrees) does at 60 units: the size an animal has on the map.
  float mid = kRowX + kRowStep * (models.size() - 1) * 0.5f;
  if (!shoot({mid, 0.6f, 0}, 180, 24, 48.0f, "map.png")) return 1;
  return 0;
}
