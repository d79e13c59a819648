#pragma once
// A settings file of a test's own, in a temporary folder named by the process and the running
// test, installed as the engine's settings while it lives; and the headless application the
// scene tests step.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Settings.h"

namespace testenv {

class TempSettings {
 public:
  explicit TempSettings(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("sandreach-" + tag + "-" + std::to_string(::getpid()) + "-" +
            (info ? std::string(info->test_suite_name()) + "-" + info->name() : std::string("main")));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Open();
  }
  ~TempSettings() {
    Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string file() const { return (dir_ / "settings.db").string(); }
  eng::Settings* operator->() { return settings_.get(); }
  eng::Settings& operator*() { return *settings_; }

  // Closes the file (the engine then has no settings) and opens it again: a restart of the game.
  void Close() {
    if (!settings_) return;
    eng::SetSettings(nullptr);
    settings_.reset();
  }
  void Open() {
    if (settings_) return;
    settings_ = std::make_unique<eng::Settings>(file());
    eng::SetSettings(settings_.get());
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Settings> settings_;
};

// A started application without video, each frame `frameStep` seconds of game time.
inline std::unique_ptr<eng::Application> StartHeadlessApp(double frameStep = 1.0 / 60.0) {
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::None;
  config.frameStep = frameStep;
  auto app = std::make_unique<eng::Application>(config);
  EXPECT_TRUE(app->Init());
  return app;
}

}  // namespace testenv
