// Villagers in the late game: every village at its last villager level (forty villagers), every
// special building built, all of them out walking between the buildings.
//
//   BM_VillagerLogicFrame   one headless frame of the map's logic (payments, villagers, crowd
//                           steering); counters: the crowd's steering per walking villager
//   BM_VillagerNightFrame   one drawn frame at night (1280x720, offscreen GL ES) with the forty
//                           villagers walking under the night lights; counter: draw calls
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"
#include "game/CameraMoveController.h"
#include "game/DayNightController.h"
#include "game/WorldPreview.h"
#include "game/WorldSceneComponents.h"
#include "player/UserData.h"
#include "world/AllVillageContainer.h"
#include "world/PeopleContainer.h"
#include "world/PeopleManager.h"

namespace {

struct VillagerMap {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sandreach-bench-villagers-" + std::to_string(::getpid()));
  std::unique_ptr<eng::Settings> settings;
  std::unique_ptr<eng::Application> app;
  std::unique_ptr<EgyptState> table;
  eng::WorldRenderer* renderer = nullptr;
  bool ok = false;

  explicit VillagerMap(bool drawn) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::Log::SetConsole(false);
    std::filesystem::create_directories(dir);
    settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
    eng::SetSettings(settings.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::AppConfig config;
    config.video = drawn ? eng::AppConfig::Video::Offscreen : eng::AppConfig::Video::None;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    config.maxFps = 0;
    app = std::make_unique<eng::Application>(config);
    if (!app->Init()) return;
    UserData::Initialize();
    table = std::make_unique<EgyptState>();
    table->Parsing(SANDREACH_DATA_DIR);
    PlayerStat& p = UserData::GetPlayerData();
    p.isTutorialClear = true;
    p.isDay = true;
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t) {
      VillageState& s = p.villageState[static_cast<VillageType>(t)];
      s.state = Building_Direction::Build_Complete;
      s.level = 50;
      s.noble_man_num = s.noble_woman_num = s.worker_man_num = s.worker_woman_num = 1;
    }
    for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
      auto& s = p.specialBuildingState[static_cast<SpecialBuildingType>(t)];
      s.state = Building_Direction::Build_Complete;
      s.level = 100;
    }
    WorldSceneOptions scene;
    scene.startTitleHandOver = false;
    app->BeginAwakeBatch();
    std::string error;
    const bool built = BuildWorldScene(scene, &error);
    app->EndAwakeBatch();
    if (!built || !AllVillageContainer::Instance || !PeopleContainer::Instance) return;
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t)
      AllVillageContainer::Instance->Initialize(static_cast<VillageType>(t));
    if (drawn) {
      // Midnight, every building at its last stage; the villagers keep walking (the record's day flag).
      if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
        if (auto* d = dn->GetComponent<DayNightController>()) {
          d->cycleNormalizeTime = 0.0f;
          d->dayNightMode = DayNightTestMode::DayNightFix;
          d->ApplyLight(0.0f);
          d->CheckDayNight(true);
        }
      WorldPreviewOptions opt;
      opt.night = true;
      opt.villagers = 0;
      WorldPreview::ShowLateGame(opt);
      // The rig was placed by hand: its drag target goes with it.
      if (eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true))
        if (auto* cam = rig->GetComponent<CameraMoveController>()) {
          cam->targetPos = rig->transform().localPosition();
          cam->targetZoom = cam->CurrentZoom();
        }
      renderer = eng::WorldRenderer::Install(*app);
    }
    AllVillageContainer::Instance->AllPeopleSetUp(true);
    // Spread out over the map: half a minute of walking and working (a few drawn frames only:
    // half the residents start at work, half on their way).
    for (int i = 0, n = drawn ? 60 : 30 * 60; i < n; ++i) app->Step();
    ok = true;
  }
  ~VillagerMap() {
    app.reset();
    eng::SetSettings(nullptr);
    settings.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static int Walking() {
    int n = 0;
    for (PeopleMoveController* v : PeopleContainer::Instance->Active()) n += v->navMesh >= 0 ? 1 : 0;
    return n;
  }
};

void BM_VillagerLogicFrame(benchmark::State& state) {
  VillagerMap m(false);
  if (!m.ok) {
    state.SkipWithError("the map did not load");
    return;
  }
  double steerMicros = 0.0, walkers = 0.0;
  for (auto _ : state) {
    m.app->Step();
    steerMicros += PeopleManager::Instance->nav.LastUpdateMicros();
    walkers += PeopleManager::Instance->nav.ActiveAgents();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["villagers"] = static_cast<double>(PeopleContainer::Instance->Active().size());
  state.counters["walking"] = walkers / frames;
  state.counters["steer_us"] = steerMicros / frames;
  state.counters["steer_us_per_agent"] = walkers > 0 ? steerMicros / walkers : 0.0;
}
BENCHMARK(BM_VillagerLogicFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_VillagerNightFrame(benchmark::State& state) {
  VillagerMap m(true);
  if (!m.ok || !m.renderer) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  int most = 0;
  for (auto _ : state) {
    m.app->Step();
    m.app->ReadLastFrame(px, w, h);
    most = std::max(most, m.renderer->stats().drawCalls);
  }
  state.counters["villagers"] = static_cast<double>(PeopleContainer::Instance->Active().size());
  state.counters["walking"] = VillagerMap::Walking();
  state.counters["draw_calls"] = m.renderer->stats().drawCalls;
  state.counters["draw_calls_most"] = most;
}
BENCHMARK(BM_VillagerNightFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
