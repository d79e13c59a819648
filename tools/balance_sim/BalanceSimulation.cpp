/*
 * Plays a schedule of visits drawn from the seed and fills a SimResult with what happened. Each
 * visit builds a fresh headless application on a shared manual clock and a shared settings file,
 * loads the title scene and steps frames until the visit's time is up, with a BalanceBot thinking
 * in between. The application is then shut down and the statics reset, so that progress passes to
 * the next visit through the settings while the clock jumps ahead. Samples, purchases and gem
 * changes reach the result through callbacks that live for one visit.
 */
#include "tools/balance_sim/BalanceSimulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "core/DateTime.h"
#include "core/Ulimf.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/ResetAllStatics.h"
#include "game/SceneLoadManager.h"
#include "game/SolarPowerManager.h"
#include "player/HttpDate.h"
#include "player/HttpDateClient.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "tools/balance_sim/BalanceBot.h"

namespace {

constexpr double kDay = 86400.0;
constexpr double kSampleEvery = 60.0;  // seconds of play between two samples

// The time server of a run: it answers at once with the device's clock, as a real server would
// with the true time.
void InstallDeviceTimeServer(eng::ManualDevice& device) {
  // The fetch callback holds the device by reference, so the device must outlive the TimeServer
  // component. In Run it is declared ahead of the visit loop for that reason.
  TimeServer::Io io;
  io.fetch = [&device](const std::string&, const std::atomic<bool>&) {
    HttpDateResponse r;
    r.ok = true;
    r.status = 200;
    r.date = HttpDate::FormatRfc1123(DateTime(device.UtcNowTicks(), DateTimeKind::Utc));
    return r;
  };
  // Jobs run on the calling thread, so an answer never depends on how fast the machine is.
  io.runInBackground = [](TimeServer::Job job) { job(); };
  eng::GameObject* holder = eng::GameObject::Create("TimeServer");
  // The holder has to outlast the scene loads that follow, as the title scene is requested right
  // after this.
  eng::GameObject::DontDestroyOnLoad(holder);
  holder->AddComponent<TimeServer>(io);
}

struct Visit {
  double start = 0;     // seconds since the first launch
  double duration = 0;  // seconds in the game
};

// A regular player's day: three or four visits of two to four minutes between 7:00 and 23:30,
// at least an hour apart.
std::vector<Visit> Schedule(int days, std::mt19937_64& rng) {
  std::vector<Visit> visits;
  for (int d = 0; d < days; ++d) {
    const int count = std::uniform_int_distribution<int>(3, 4)(rng);
    std::vector<double> hours;
    // Hours that fall too close to an earlier one are thrown away and drawn again. The limit of
    // 200 tries guarantees an end, at the price of a day that may get fewer visits than count.
    for (int tries = 0; static_cast<int>(hours.size()) < count && tries < 200; ++tries) {
      const double h = std::uniform_real_distribution<double>(7.0, 23.5)(rng);
      if (std::all_of(hours.begin(), hours.end(), [h](double o) { return std::abs(o - h) >= 1.0; })) hours.push_back(h);
    }
    // Sorted before the durations are drawn, since Run walks the list as it stands. On day index
    // 2, hour 7.5 gives a start of 2 * 86400 + 27000 = 199800 s.
    std::sort(hours.begin(), hours.end());
    for (double h : hours)
      visits.push_back({d * kDay + h * 3600.0, std::uniform_real_distribution<double>(120.0, 240.0)(rng)});
  }
  // The first visit is the one of a player who has just installed the game: long enough for the
  // tutorial.
  if (!visits.empty()) visits.front().duration = std::max(visits.front().duration, 600.0);
  return visits;
}

}  // namespace

bool BalanceSimulation::Run(SimResult& result) {
  const auto wall0 = std::chrono::steady_clock::now();
  const std::clock_t cpu0 = std::clock();
  result = SimResult{};
  result.options = options_;
  // Index i stands for level i + 1, and -1 marks a level not reached.
  result.pyramidAt.assign(8, -1.0);
  std::error_code ec;
  std::filesystem::create_directories(options_.outDir, ec);
  const std::filesystem::path settingsPath = std::filesystem::path(options_.outDir) / "sim-settings.db";
  // The settings of an earlier run would carry its progress into the first visit, so the database
  // goes together with its journal. With an error_code a file that isn't there raises no
  // exception.
  std::filesystem::remove(settingsPath, ec);
  std::filesystem::remove(std::filesystem::path(options_.outDir) / "sim-settings.db-journal", ec);
  std::filesystem::remove(std::filesystem::path(options_.outDir) / "sim.log", ec);

  // The first launch at midnight of a Monday, universal time and the player's alike.
  const int64_t epoch = eng::kUnixEpochTicks + 1'767'571'200LL * eng::kTicksPerSecond;  // 2026-01-05
  eng::ManualDevice device(epoch, 0, "English", options_.seed);
  auto settings = std::make_unique<eng::Settings>(settingsPath.string());
  eng::Log::SetConsole(false);
  eng::Log::OpenFile((std::filesystem::path(options_.outDir) / "sim.log").string());
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);

  std::mt19937_64 rng(options_.seed);
  // The schedule is drawn before any think gap, so the visits depend on the seed and the number of
  // days alone, not on how the bot plays.
  const std::vector<Visit> visits = Schedule(options_.days, rng);
  std::uniform_real_distribution<double> thinkGap(0.2, 0.45);  // a few actions a second
  int lastLevel = 0;
  int lastGem = -1;
  // Every time in the results counts from the first launch.
  const double origin = visits.empty() ? 0.0 : visits.front().start;
  // Visit starts count from midnight of the first day, so origin is taken off to put the first
  // launch at zero. With a first visit at 8:00 origin is 28800, and 9:00 that morning reads as
  // 3600.
  auto now = [&] { return static_cast<double>(device.UtcNowTicks() - epoch) / eng::kTicksPerSecond - origin; };

  for (const Visit& visit : visits) {
    // The jump over the time away comes before Init, so the launch already sees the new hour.
    device.SetUtcNow(epoch + static_cast<int64_t>(visit.start * eng::kTicksPerSecond));
    eng::SetDevice(&device);
    eng::SetSettings(settings.get());
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    config.frameStep = options_.frameStep;
    config.drawOnDemand = true;
    auto app = std::make_unique<eng::Application>(config);
    if (!app->Init()) {
      error_ = "the headless application did not start";
      return false;
    }
    InstallDeviceTimeServer(device);
    GameScenes::Register();
    eng::SceneManager::LoadScene(SceneLoadManager::kTitleScene);

    const auto visitWall0 = std::chrono::steady_clock::now();
    BalanceBot bot;
    const double visitStart = now();
    bot.onDeed = [&](const BalanceBot::Deed& d) {
      result.purchases.push_back({now(), d.kind, d.what, d.price, d.level});
    };
    eng::Event<>::Subscription gemSub;
    // Called about once a minute and once more when the visit ends. It does nothing without a
    // player record, and solar production counts as 0 while its manager doesn't exist.
    auto sample = [&] {
      if (!UserData::playerData) return;
      const PlayerStat& p = UserData::GetPlayerData();
      SimSample s;
      s.t = now();
      s.secGold = p.secGold.ToApproxDouble();
      s.secSolar = SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount.ToApproxDouble() : 0.0;
      s.gold = p.CurrentGold().ToApproxDouble();
      s.solar = p.CurrentSolar().ToApproxDouble();
      s.gems = p.CurrentGem();
      s.pyramidLevel = static_cast<int>(p.currentPyramidLevel) + 1;
      result.samples.push_back(s);
    };
    double nextThink = 0, nextSample = 0, elapsed = 0;
    bool started = false;
    while (elapsed < visit.duration) {
      // The clock moves by the same step as the frame, which keeps timers based on the date level
      // with those based on frame time.
      device.AdvanceSeconds(options_.frameStep);
      app->Step();
      ++result.frames;
      elapsed += options_.frameStep;
      GameManager* gm = GameManager::Instance;
      if (!started) {
        // Until the game scene runs and a record is loaded, neither the bot nor the sampling may
        // touch UserData. The limit of 30 s is game time: 120 frames at the default step.
        if (!gm || !gm->IsGameStart() || !UserData::playerData) {
          if (elapsed > 30.0) {
            error_ = "the game scene did not start";
            return false;
          }
          continue;
        }
        started = true;
        result.launchWallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - visitWall0).count();
        // Read again at each launch, so the first change is measured against the balance held when
        // the subscription begins.
        lastGem = UserData::GetPlayerData().CurrentGem();
        gemSub = UserData::events.currentGemChanged.Subscribe([&] {
          const int gem = UserData::GetPlayerData().CurrentGem();
          if (gem > lastGem) result.gemsEarned += gem - lastGem;
          if (gem < lastGem) result.gemsSpent += lastGem - gem;
          lastGem = gem;
        });
        nextThink = elapsed;
        nextSample = elapsed;
      }
      if (elapsed >= nextThink) {
        bot.Think();
        // The test runs once a frame, so gaps round up to whole frames. At 0.25 s a frame, a gap
        // of 0.2 acts on the next frame and one of 0.3 waits for the second, 0.5 s later.
        nextThink = elapsed + thinkGap(rng);
      }
      const int level = static_cast<int>(UserData::GetPlayerData().currentPyramidLevel);
      // Fills each level passed since the last frame, so a rise from index 1 to 3 gives 2 and 3
      // the same time. lastLevel never falls and outlives the visits, which keeps a time from
      // being overwritten later.
      for (int l = lastLevel + 1; l <= level && l < 8; ++l) result.pyramidAt[l] = now();
      lastLevel = std::max(lastLevel, level);
      if (elapsed >= nextSample) {
        sample();
        nextSample = elapsed + kSampleEvery;
      }
    }
    sample();
    result.pyramidAt[0] = 0;
    result.taps += bot.taps();
    result.actions += bot.actions();
    result.playedSeconds += now() - visitStart;
    result.tutorialCleared = UserData::playerData && UserData::GetPlayerData().isTutorialClear;
    // Overwritten by each visit, so the value of the last one remains.
    if (UserData::playerData) result.finalGems = UserData::GetPlayerData().CurrentGem();
    ++result.visits;
    // The player leaves: the game saves the record and the exit time on quit.
    gemSub.Reset();
    const auto quitWall0 = std::chrono::steady_clock::now();
    app->Shutdown();
    app.reset();
    result.errorLines += eng::Log::ErrorCount();
    ResetAllStatics();
    result.quitWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - quitWall0).count();
  }
  // Both pointers refer to objects local to this function, so the engine must let go of them
  // before they are destroyed.
  eng::SetSettings(nullptr);
  eng::SetDevice(nullptr);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  result.cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  return true;
}
