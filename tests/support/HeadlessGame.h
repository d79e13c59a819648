#pragma once
// A headless application at 60 frames a second with the shipped data and balance table and a
// fresh player record: what the HUD, effect and tapping tests run in. Settings go to a temporary
// file (nothing is saved there unless a test asks).
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "player/UserData.h"

namespace testenv {

class HeadlessGame {
 public:
  HeadlessGame() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    dir_ = std::filesystem::temp_directory_path() / ("sandreach-hud-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<eng::Settings>((dir_ / "settings.db").string());
    eng::SetSettings(settings_.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    app_ = std::make_unique<eng::Application>(config);
    EXPECT_TRUE(app_->Init());
    UserData::Initialize();
    table_ = std::make_unique<EgyptState>();
    EXPECT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
  }
  ~HeadlessGame() {
    app_.reset();
    table_.reset();
    eng::SetSettings(nullptr);
    settings_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Runs whole frames for about `seconds` of game time.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) app_->Step();
  }
  eng::Application& app() { return *app_; }
  EgyptState& table() { return *table_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
};

}  // namespace testenv
