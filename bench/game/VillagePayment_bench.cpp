// The late game's per-second work: all ten villages at their last level paying gold, and the
// solar payment, one payment each per iteration. allocs/op counts heap allocations inside the
// timed loop (should be 0: a payment must not allocate).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/game/AllocationCount.h"
#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/SceneLoader.h"
#include "game/SolarPowerManager.h"
#include "game/WorldSceneComponents.h"
#include "player/UserData.h"
#include "world/AllVillageContainer.h"
#include "world/VillageController.h"

namespace {

// Sets up a headless game in a fixed order (data root, application, balance table, player record,
// scene), then calls Tick on the villages and the solar manager directly. app->Step() is not
// called, so the rest of a frame's work stays out of the timing.
void BM_LateGamePayments(benchmark::State& state) {
  eng::Log::SetConsole(false);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::None;
  auto app = std::make_unique<eng::Application>(config);
  if (!app->Init()) {
    // SkipWithError only marks the run as failed; the return is what leaves the function.
    state.SkipWithError("no application");
    return;
  }
  EgyptState table;
  if (!table.Parsing(SANDREACH_DATA_DIR)) {
    state.SkipWithError("no balance table");
    return;
  }
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_8;
  for (int t = 0; t < 10; ++t) {
    VillageState& v = p.villageState[static_cast<VillageType>(t)];
    v.state = Building_Direction::Build_Complete;
    // The top level comes from the parsed table, so Parsing has to succeed before the record is
    // filled.
    v.level = table.lv_village_max();
  }
  RegisterWorldSceneComponents();
  std::string plots;
  // Joins ten plots into a JSON list: t = 0 gives V0 with type 0 and no comma, t = 1 gives a comma
  // and then V1 with type 1.
  for (int t = 0; t < 10; ++t)
    plots += std::string(t ? "," : "") + R"({"name": "V)" + std::to_string(t) +
             R"(", "components": {"VillageController": {"type": )" + std::to_string(t) +
             R"(}}, "children": [{"name": "Buildings"}, {"name": "UI_Canvas", "children": [{"name": "GoldAnchor"}]}]})";
  app->BeginAwakeBatch();
  eng::SceneLoader::LoadFromText(
      R"({"objects": [{"name": "AllVillageContainer", "components": {"AllVillageContainer": {}}, "children": [)" +
      plots + "]}]}");
  auto* solar = eng::GameObject::Create("Solar")->AddComponent<SolarPowerManager>();
  app->EndAwakeBatch();
  AllVillageContainer* all = AllVillageContainer::Instance;
  for (int t = 0; t < 10; ++t) all->Initialize(static_cast<VillageType>(t));
  solar->SolarPowerCalculator();

  // Read after all the set-up, so allocations made by loading and initialising are not counted.
  const long before = AllocationCount();
  for (auto _ : state) {
    for (VillageController* v : all->villageCont) v->Tick(1.0f);
    solar->Tick(1.0f);
    benchmark::DoNotOptimize(p.currentGold);
  }
  // kAvgIterations divides by the iteration count: 500 allocations over 1000 iterations show as
  // 0.5.
  state.counters["allocs/op"] =
      benchmark::Counter(double(AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["gold groups"] = double(p.currentGold.GetLength());
  // Destroyed by hand while table is still alive; left to scope, table would go first because it
  // is declared later.
  app.reset();
}
BENCHMARK(BM_LateGamePayments)->Unit(benchmark::kMicrosecond);

}  // namespace
