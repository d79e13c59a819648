#pragma once
// A headless game for the timed rewards: a device whose clock and time zone a test moves, a time
// server whose answers a test scripts (a Date, or no connection), the shipped balance table and a
// record past the tutorial with the Hotel built. Settings go to a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "player/HttpDate.h"
#include "player/TimeServer.h"
#include "player/UserData.h"

namespace testenv {

constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kDay = TimeSpan::TicksPerDay;
// Universal time of the first answer; the device is nine hours ahead (Seoul), so the local date
// is 2026-12-23, early afternoon.
const DateTime kStartUtc = DateTime::FromParts(2026, 12, 23, 3, 30, 0);
constexpr int64_t kSeoul = 9 * kHour;

class TimedRewardWorld {
 public:
  explicit TimedRewardWorld(const std::string& settingsPath = {}) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    device_.SetUtcNow(kStartUtc.Ticks());
    device_.SetUtcOffset(kSeoul);
    eng::SetDevice(&device_);
    if (settingsPath.empty()) {
      dir_ = std::filesystem::temp_directory_path() / ("sandreach-timed-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
      path_ = (dir_ / "settings.db").string();
    } else {
      path_ = settingsPath;
    }
    settings_ = std::make_unique<eng::Settings>(path_);
    eng::SetSettings(settings_.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    config.frameStep = 0.02;
    app_ = std::make_unique<eng::Application>(config);
    EXPECT_TRUE(app_->Init());
    table_ = std::make_unique<EgyptState>();
    EXPECT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
    answer_ = kStartUtc;
    TimeServer::Io io;
    io.fetch = [this](const std::string&, const std::atomic<bool>&) {
      HttpDateResponse r;
      if (answer_) {
        r.ok = true;
        r.status = 200;
        r.date = HttpDate::FormatRfc1123(*answer_);
      } else {
        r.error = "Could not connect";
      }
      return r;
    };
    io.runInBackground = [](TimeServer::Job job) { job(); };
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    eng::GameObject::DontDestroyOnLoad(holder);
    server_ = holder->AddComponent<TimeServer>(io);
  }
  ~TimedRewardWorld() {
    app_.reset();
    table_.reset();
    eng::SetSettings(nullptr);
    settings_.reset();
    eng::SetDevice(nullptr);
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  // A record past the tutorial with a built Hotel of `hotelLevel` (0: no Hotel) and this gold
  // production per second.
  static void MakeRecord(int hotelLevel, int secGold) {
    UserData::Initialize();
    PlayerStat& p = UserData::GetPlayerData();
    p.villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
    p.villageState[VillageType::Luxor].state = Building_Direction::Buildable;
    p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Build_Complete;
    SpecialBuildingStat& hotel = p.specialBuildingState[SpecialBuildingType::Hotel];
    hotel.state = hotelLevel > 0 ? Building_Direction::Build_Complete : Building_Direction::Buildable;
    hotel.level = hotelLevel > 0 ? hotelLevel : 1;
    p.isTutorialClear = true;
    p.isSubscribed = true;
    p.SetSecGold(Ulimf(Decimal(secGold)));
  }

  // The server's next answers: a universal time, or none (no connection).
  void Answer(std::optional<DateTime> utc) { answer_ = utc; }
  // The app comes back to the front: the time server reads again (and once more 30 s later on a
  // failure, as the game does, after which there is no server time); frames let the answer in.
  void Refocus() {
    app_->SetFocus(false);
    Frames(1);
    app_->SetFocus(true);
    Frames(5);
    if (!answer_) Seconds(TimeServer::retryDelay + 1.0);  // the retry fails too: no server time
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Step(0.02);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }

  eng::ManualDevice& device() { return device_; }
  eng::Application& app() { return *app_; }
  eng::Settings& settings() { return *settings_; }
  TimeServer& server() { return *server_; }
  const std::string& path() const { return path_; }

 private:
  eng::ManualDevice device_;
  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
  std::optional<DateTime> answer_;
  TimeServer* server_ = nullptr;
};

}  // namespace testenv
