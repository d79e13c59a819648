// The eight animals of the game scene file, all owned and each with its reward icon shown:
//   BM_EightAnimalsFrame  one frame of their logic (path, pose, icon following, state routines)
//   BM_AnimalReward       one reward computed and its cooldown restarted (gold, solar, gems)
// allocs/op counts heap allocations inside the timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "animals/AnimalContainer.h"
#include "animals/AnimalController.h"
#include "animals/AnimalIconController.h"
#include "animals/AnimalRewardUIContainer.h"
#include "animals/SplineMover.h"
#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/RoutineRunner.h"
#include "engine/render/FigureAnimator.h"
#include "game/WorldSceneComponents.h"
#include "player/TimeServer.h"
#include "player/UserData.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Zoo {
  std::unique_ptr<eng::Application> app;
  std::unique_ptr<EgyptState> table;
  bool ok = false;
};

// The game scene file's map with every animal owned, started as the game start does.
Zoo MakeZoo() {
  Zoo z;
  eng::Log::SetConsole(false);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::None;
  z.app = std::make_unique<eng::Application>(config);
  if (!z.app->Init()) return z;
  z.table = std::make_unique<EgyptState>();
  if (!z.table->Parsing(SANDREACH_DATA_DIR)) return z;
  UserData::Initialize();
  for (int t = 0; t < 8; ++t) {
    AnimalState& a = UserData::GetPlayerData().animalState[static_cast<AnimalType>(t)];
    a.isUnlock = true;
    a.level = 5;
  }
  UserData::GetPlayerData().SetSecGold(Ulimf(Decimal(123456)));
  WorldSceneOptions scene;
  scene.startTitleHandOver = false;
  z.app->BeginAwakeBatch();
  const bool built = BuildWorldScene(scene);
  eng::GameObject::Create("AnimalRewardUIContainer")->AddComponent<AnimalRewardUIContainer>();
  z.app->EndAwakeBatch();
  if (!built || !AnimalContainer::Instance) return z;
  AnimalContainer::Instance->Initialize();
  for (AnimalController* a : AnimalContainer::Instance->animals)
    if (a) a->RewardIcon();
  z.ok = true;
  return z;
}

void BM_EightAnimalsFrame(benchmark::State& state) {
  Zoo z = MakeZoo();
  if (!z.ok) {
    state.SkipWithError("the map could not be built");
    return;
  }
  const float dt = 1.0f / 60.0f;
  AnimalContainer* c = AnimalContainer::Instance;
  // Warm up: every state routine has run once, the pool is full.
  for (int i = 0; i < 600; ++i) z.app->Step();
  const long long before = g_allocations.load();
  for (auto _ : state) {
    for (AnimalController* a : c->animals) {
      a->splineMover->Advance(dt);
      a->anim->Advance(dt);
      if (AnimalIconController* icon = a->icon()) icon->Follow();
    }
    benchmark::DoNotOptimize(c->animals[0]->transform().position());
  }
  state.counters["allocs/op"] =
      benchmark::Counter(double(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  z.app.reset();
}
BENCHMARK(BM_EightAnimalsFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimalReward(benchmark::State& state) {
  Zoo z = MakeZoo();
  if (!z.ok) {
    state.SkipWithError("the map could not be built");
    return;
  }
  AnimalContainer* c = AnimalContainer::Instance;
  TimeServer& time = TimeServer::Instance();
  int i = 0;
  long long allocs = 0;
  for (auto _ : state) {
    AnimalController* a = c->animals[static_cast<std::size_t>(i % 8)];
    const long long before = g_allocations.load();
    switch (i % 3) {
      case 0: benchmark::DoNotOptimize(a->GetGoldReward()); break;
      case 1: benchmark::DoNotOptimize(a->GetSolarReward()); break;
      default: benchmark::DoNotOptimize(a->GetGemReward()); break;
    }
    allocs += g_allocations.load() - before;
    ++i;
    // The event list lets go of fired rewards in the game; here it is emptied now and then
    // (keeping its room).
    if (time.EventCount() > 4096) time.EventClear();
  }
  state.counters["allocs/op"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  z.app.reset();
}
BENCHMARK(BM_AnimalReward)->Unit(benchmark::kMicrosecond);

}  // namespace
