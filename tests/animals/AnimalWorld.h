#pragma once
// A small world for the animal tests: the headless loop with a scripted device (clock and random
// source), a throw-away settings file, a balance table (the shipped one, or with some values
// changed), a fresh record, a time server that answers, and the eight animals on square paths
// with the reward-icon pool, built from scene text through the game's component factories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animals/AnimalContainer.h"
#include "animals/AnimalController.h"
#include "animals/AnimalIconController.h"
#include "animals/AnimalRewardUIContainer.h"
#include "core/EgyptState.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/render/SceneLoader.h"
#include "game/WorldSceneComponents.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "tests/game/ScriptedTimeServer.h"

class AnimalWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  using Changes = std::vector<std::pair<std::string, std::string>>;

  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetConsole(false);
    eng::SetDevice(&device_);
    dir_ = std::filesystem::temp_directory_path() / ("sandreach-animals-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<eng::Settings>(SettingsPath());
    eng::SetSettings(settings_.get());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    config.frameStep = kFrame;
    app_ = std::make_unique<eng::Application>(config);
    ASSERT_TRUE(app_->Init());
    LoadTable({});
    UserData::Initialize();
  }
  void TearDown() override {
    app_.reset();
    eng::SetSettings(nullptr);
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string SettingsPath() const { return (dir_ / "settings.db").string(); }

  // The shipped balance table with some of its values replaced (element name → new text).
  void LoadTable(const Changes& changes) {
    std::ifstream in(std::string(SANDREACH_DATA_DIR) + "/Data/sandreach_stat0.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string xml = ss.str();
    for (const auto& [key, value] : changes) {
      const std::regex element("<" + key + ">[^<]*</" + key + ">");
      ASSERT_TRUE(std::regex_search(xml, element)) << "no " << key << " in the table";
      xml = std::regex_replace(xml, element, "<" + key + ">" + value + "</" + key + ">");
    }
    table_.reset();  // one table at a time: the old one's end clears the instance
    table_ = std::make_unique<EgyptState>();
    std::string error;
    ASSERT_TRUE(table_->LoadFromText(xml, &error)) << error;
  }

  // A time server with a clock, so the reward events fire.
  void StartServerTime() {
    InstallScriptedTimeServer("Tue, 22 Dec 2026 21:00:00 GMT");
    for (int i = 0; i < 200 && !TimeServer::Instance().HasServerTime(); ++i) app_->Step();
    ASSERT_TRUE(TimeServer::Instance().HasServerTime());
  }

  static std::string Path(int type) {
    // A square of side 4 around (type * 10, 0, 0).
    const float x = static_cast<float>(type * 10);
    std::string pts;
    const float c[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (int i = 0; i < 4; ++i)
      pts += std::string(i ? "," : "") + R"({"name": "W)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(x + c[i][0]) + ", 0, " + std::to_string(c[i][1]) + "]}";
    return R"({"name": "Path_)" + std::to_string(type) + R"(", "components": {"WaypointPath": {"loop": true}},
               "children": [)" +
           pts + "]}";
  }

  // The scene's animals (the caller sets the record first), then the game start's Initialize.
  AnimalContainer* BuildAnimals() {
    RegisterWorldSceneComponents();
    std::string paths, animals;
    for (int t = 0; t < 8; ++t) {
      paths += (t ? "," : "") + Path(t);
      animals += std::string(t ? "," : "") + R"({"name": "Animal)" + std::to_string(t) +
                 R"(", "active": false, "components": {"Animal": {"type": )" + std::to_string(t) +
                 R"(, "path": "Path_)" + std::to_string(t) + R"("}, "FigureAnimator": {}}})";
    }
    const std::string scene =
        R"({"objects": [{"name": "Paths", "children": [)" + paths +
        R"(]}, {"name": "AnimalContainer", "components": {"AnimalContainer": {}}, "children": [)" + animals + "]}]}";
    app_->BeginAwakeBatch();
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::LoadFromText(scene, &error).empty()) << error;
    eng::GameObject::Create("AnimalRewardUIContainer")->AddComponent<AnimalRewardUIContainer>();
    app_->EndAwakeBatch();
    AnimalContainer* c = AnimalContainer::Instance;
    EXPECT_NE(c, nullptr);
    if (c) c->Initialize();
    return c;
  }

  static PlayerStat& P() { return UserData::GetPlayerData(); }
  static AnimalState& A(AnimalType t) { return UserData::GetPlayerData().animalState[t]; }
  static AnimalController* Cont(AnimalType t) { return AnimalContainer::Instance->GetAnimalCont(t); }
  static void Own(AnimalType t, int level = 1) {
    A(t).isUnlock = true;
    A(t).level = level;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Step();
  }
  // Seconds of play with the device clock moving along (the time server's clock runs by itself).
  void Play(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
      device_.AdvanceSeconds(kFrame);
      app_->Step();
    }
  }

  eng::ManualDevice device_{eng::kUnixEpochTicks + 1'798'000'000LL * eng::kTicksPerSecond, 0, "English", 7};
  std::filesystem::path dir_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
};
