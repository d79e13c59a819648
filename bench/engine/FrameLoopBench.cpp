#include <benchmark/benchmark.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"

namespace {

// A behaviour that does a little work every frame and every fixed step, like a village that
// counts its production timer.
struct Ticker : eng::Behaviour {
  float timer = 0.0f;
  int steps = 0;
  void Update() override {
    timer += 0.016f;
    if (timer >= 1.0f) timer -= 1.0f;
  }
  void FixedUpdate() override { ++steps; }
};

void BM_FrameLoop(benchmark::State& state) {
  eng::Log::SetConsole(false);
  eng::Application app;
  const int count = static_cast<int>(state.range(0));
  auto* root = eng::GameObject::Create("Root");
  for (int i = 0; i < count; ++i) eng::GameObject::Create("B" + std::to_string(i), root)->AddComponent<Ticker>();
  app.Step();
  for (auto _ : state) app.Step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["behaviours"] = count;
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with a routine and a looping tween per ten behaviours.
void BM_FrameLoopWithRoutinesAndTweens(benchmark::State& state) {
  eng::Log::SetConsole(false);
  eng::Application app;
  auto* root = eng::GameObject::Create("Root");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 1000; ++i) tickers.push_back(eng::GameObject::Create("B", root)->AddComponent<Ticker>());
  auto blink = []() -> eng::Routine {
    for (;;) co_await eng::WaitForSeconds(0.5f);
  };
  for (int i = 0; i < 1000; i += 10) {
    tickers[i]->StartCoroutine(blink());
    eng::Tweens::MoveLocal(tickers[i]->gameObject(), {1, 0, 0}, 1e9f);
  }
  app.Step();
  for (auto _ : state) app.Step();
}
BENCHMARK(BM_FrameLoopWithRoutinesAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
