// A late-game frame of the HUD, the reward effects and tapping: every special building at a high
// level, amounts in the tens of unit letters, a tap on the map every frame, a gold pop every
// tenth frame, a production label and a world burst twice a second, and auto-tap running. Logic
// only (headless, nothing drawn). Heap allocations are counted by replacing operator new in this
// executable: per frame, and per tap alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include <unistd.h>

#include "bench/game/AllocationCount.h"
#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "game/AutoTapManager.h"
#include "game/TapRewardManager.h"
#include "player/UserData.h"
#include "ui/FxManager.h"
#include "ui/IngameUIController.h"
#include "ui/UIFxController.h"

namespace {

struct LateGame {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sandreach-bench-hud-" + std::to_string(::getpid()));
  std::unique_ptr<eng::Settings> settings;
  std::unique_ptr<eng::Application> app;
  std::unique_ptr<EgyptState> table;
  eng::GameObject* building = nullptr;

  LateGame() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    std::filesystem::create_directories(dir);
    settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
    eng::SetSettings(settings.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    app = std::make_unique<eng::Application>(config);
    app->Init();
    UserData::Initialize();
    table = std::make_unique<EgyptState>();
    table->Parsing(SANDREACH_DATA_DIR);
    PlayerStat& p = UserData::GetPlayerData();
    p.isTutorialClear = true;
    for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
      auto& s = p.specialBuildingState[static_cast<SpecialBuildingType>(t)];
      s.state = Building_Direction::Build_Complete;
      s.level = 400;
    }
    p.SetCurrentGold(Ulimf("AC", Decimal(123)));
    p.SetCurrentSolar(Ulimf("Z", Decimal(456)));
    p.SetSecGold(Ulimf("X", Decimal(789)));
    p.SetCurrentGem(12345);
    IngameUIController::Create();
    UIFxController::Create();
    eng::GameObject::Create("FxManager")->AddComponent<FxManager>();
    eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>()->TapRewardCalculator();
    eng::GameObject::Create("AutoTapManager")->AddComponent<AutoTapManager>();
    building = eng::GameObject::Create("Village");
    app->Step();
    AutoTapManager::Instance->StartAutoTap(TimeSpan::FromSeconds(1e6));
  }
  ~LateGame() {
    app.reset();
    eng::SetSettings(nullptr);
    settings.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // One frame: a tap, the villages' payment and the effects the frame number asks for.
  long long Frame(int frame) {
    const long long before = AllocationCount();
    // What a plain tap on the map does: the ring at the finger and the paid tap.
    const glm::vec3 at(200.0f + static_cast<float>((frame * 37) % 900), 150.0f + static_cast<float>((frame * 53) % 450),
                       0.0f);
    UIFxController::Instance->GetTapRing(glm::vec2(at));
    TapRewardManager::Instance->GetTapReward(at);
    const long long tap = AllocationCount() - before;
    PlayerStat& p = UserData::GetPlayerData();
    if (frame % 60 == 0) p.SetCurrentGold(p.CurrentGold() + p.SecGold());
    if (frame % 10 == 0)
      UIFxController::Instance->GetRaiseGoldSetParent(&building->transform(), p.SecGold(), true, true);
    if (frame % 30 == 0) {
      UIFxController::Instance->GetReinforceSetParent(RewardType::Gold, &building->transform(), "+1.23X!!");
      FxManager::Instance->GetUpgradeComplete_3x3(glm::vec3(frame % 7, 0.0f, 3.0f));
    }
    app->Step();
    return tap;
  }
};

void BM_LateGameHudFrame(benchmark::State& state) {
  LateGame game;
  int frame = 0;
  // Warm: three seconds of bursts, so the pools have grown to what this load needs.
  for (; frame < 180; ++frame) game.Frame(frame);
  long long tapAllocations = 0, frames = 0;
  const long long before = AllocationCount();
  for (auto _ : state) {
    tapAllocations += game.Frame(frame++);
    ++frames;
  }
  const long long total = AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
  state.counters["allocs_per_tap"] = static_cast<double>(tapAllocations) / static_cast<double>(frames);
  state.counters["goods_pool"] = UIFxController::Instance->goodsFx.count();
  state.counters["goods_active"] = static_cast<double>(UIFxController::Instance->goodsFx.activeList.size());
  state.counters["gold_active"] = static_cast<double>(UIFxController::Instance->goldFx.activeList.size());
  state.counters["autotaps"] = AutoTapManager::Instance->taps;
}
BENCHMARK(BM_LateGameHudFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
