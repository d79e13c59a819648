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
#include "tests/support/TempSettings.h"

namespace testenv {

class HeadlessGame {
 public:
  HeadlessGame() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    app_ = StartHeadlessApp();
    UserData::Initialize();
    table_ = std::make_unique<EgyptState>();
    EXPECT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
  }
  ~HeadlessGame() {
    app_.reset();
    table_.reset();
  }
  // Runs whole frames for about `seconds` of game time.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) app_->Step();
  }
  eng::Application& app() { return *app_; }
  EgyptState& table() { return *table_; }

 private:
  TempSettings settings_{"hud"};
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
};

}  // namespace testenv
