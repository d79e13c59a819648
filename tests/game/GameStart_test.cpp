// The launch, the title scene's gate and the game scene's start order, run through the headless
// engine loop with a scripted clock, a throw-away settings file and the shipped balance table.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/CISceneManager.h"
#include "game/EgyptManager.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/LoadingUIController.h"
#include "game/SceneLoadManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/TermsUIController.h"
#include "engine/ui/Button.h"

namespace {

constexpr double kFrame = 0.01;

class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // music needs no sound card
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    eng::SetDevice(&device_);
    dir_ = std::filesystem::temp_directory_path() /
           ("sandreach-start-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<eng::Settings>((dir_ / "settings.db").string());
    eng::SetSettings(settings_.get());
    eng::SetLocalNotifications(&push_);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    GameManager::hooks = {};
    EgyptManager::hooks = {};
    CISceneManager::hooks = {};
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::None;
    config.frameStep = kFrame;
    app_ = std::make_unique<eng::Application>(config);
    ASSERT_TRUE(app_->Init());
  }
  void TearDown() override {
    app_.reset();
    eng::Audio::Close();
    GameManager::hooks = {};
    EgyptManager::hooks = {};
    CISceneManager::hooks = {};
    eng::SceneRegistry::Clear();
    eng::SetLocalNotifications(nullptr);
    eng::SetSettings(nullptr);
    settings_.reset();
    eng::SetDevice(nullptr);
    UserData::playerData.reset();
    std::filesystem::remove_all(dir_);
  }

  // A time server that never reaches the network: every read fails, or answers `serverUtc`.
  void MakeTimeServer(bool answers) {
    TimeServer::Io io;
    io.fetch = [answers](const std::string&, const std::atomic<bool>&) {
      HttpDateResponse r;
      if (answers) {
        r.ok = true;
        r.status = 200;
        r.date = "Tue, 22 Dec 2026 21:00:00 GMT";
      } else {
        r.error = "offline";
      }
      return r;
    };
    io.runInBackground = [](TimeServer::Job job) { job(); };
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    eng::GameObject::DontDestroyOnLoad(holder);
    holder->AddComponent<TimeServer>(io);
  }

  // Launches into the title scene; returns the seconds until the game scene became active.
  double LaunchUntilGameScene(double limit = 3.0) {
    MakeTimeServer(false);
    GameScenes::Register();
    eng::SceneManager::LoadScene(SceneLoadManager::kTitleScene);
    double t = 0;
    while (t < limit) {
      app_->Step();
      t += kFrame;
      if (eng::SceneManager::ActiveSceneName() == SceneLoadManager::kGameScene) return t;
    }
    return -1;
  }

  // A game scene on its own, with a fresh record and the shipped balance table.
  GameManager* GameSceneOnly() {
    UserData::Initialize();
    table_ = std::make_unique<EgyptState>();
    EXPECT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
    MakeTimeServer(false);
    return eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Step();
  }

  eng::ManualDevice device_;
  eng::LoggedNotifications push_;
  std::filesystem::path dir_;
  std::unique_ptr<eng::Settings> settings_;
  std::unique_ptr<eng::Application> app_;
  std::unique_ptr<EgyptState> table_;
};

TEST_F(GameStartTest, OutsideKoreaTheGameSceneFollowsFourTenthsOfASecondAfterTheTitle) {
  device_.SetLanguage("Swedish");
  double at = LaunchUntilGameScene();
  // 0.1 s wait, then 0.3 s once both tables and the terms are settled; each wait ends on the
  // first frame past it and the load happens at the end of that frame.
  EXPECT_NEAR(at, 0.42, 0.025);
  EXPECT_EQ(settings_->GetInt("TermsAgree"), 1);
  EXPECT_TRUE(eng::Log::RecentContains("EgyptManager Initilaized"));
  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(EgyptManager::Instance, nullptr);
  EXPECT_TRUE(EgyptState::Instance && EgyptState::Instance->isLoaded());
  // The language table is there from the title scene on; the quit prompt sits at the bottom of
  // the back-button stack; the three music tracks are registered in their order.
  ASSERT_NE(LocalizationParsingManager::instance(), nullptr);
  EXPECT_EQ(LocalizationParsingManager::instance()->LocalizationText("PUSH_title"), "Sandreach");
  EXPECT_EQ(AndroidBackButtonManager::GetSharedInstance()->backButtonEventList().size(), 1u);
  ASSERT_EQ(AudioManager::bgmAudioSourceList.size(), 3u);
  EXPECT_EQ(AudioManager::bgmAudioSourceList[1]->clip->path(), "Sounds/bgm/bgm_festival");
}

// The terms window of the title scene, driven through its buttons as a player presses them.
TEST_F(GameStartTest, KoreanPlayersStayOnTheTitleUntilTheyTickBothBoxes) {
  device_.SetLanguage("Korean");
  EXPECT_LT(LaunchUntilGameScene(2.0), 0);  // both tables loaded long ago, still waiting
  TermsUIController* terms = TermsUIController::Instance;
  ASSERT_NE(terms, nullptr) << "the title scene did not open the terms window";
  EXPECT_TRUE(terms->isOpen());
  EXPECT_EQ(settings_->GetInt("TermsAgree"), 0);
  auto press = [](eng::Button* b) {
    ASSERT_NE(b, nullptr);
    b->PointerDown();
    b->PointerUp(true);
  };
  press(terms->termsAgreeButton);
  Run(1.0);
  EXPECT_NE(eng::SceneManager::ActiveSceneName(), SceneLoadManager::kGameScene) << "one box is not enough";
  EXPECT_EQ(settings_->GetInt("TermsAgree"), 0);
  press(terms->privacyAgreeButton);
  EXPECT_EQ(settings_->GetInt("TermsAgree"), 1);
  double t = 0;
  while (eng::SceneManager::ActiveSceneName() != SceneLoadManager::kGameScene && t < 1) {
    app_->Step();
    t += kFrame;
  }
  EXPECT_NEAR(t, 0.3, 0.03);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(TermsUIController::Instance, nullptr) << "the window goes with the title scene";
}

TEST_F(GameStartTest, KoreanPlayerWhoAcceptedBeforeIsNotAskedAgain) {
  device_.SetLanguage("Korean");
  // First launch: accept.
  EXPECT_LT(LaunchUntilGameScene(1.0), 0);
  ASSERT_NE(TermsUIController::Instance, nullptr);
  TermsUIController::Instance->ToggleTerms();
  TermsUIController::Instance->TogglePrivacy();
  Run(0.5);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), SceneLoadManager::kGameScene);
  // Second launch, same stored settings: straight to the game scene, no window.
  app_.reset();
  eng::SceneRegistry::Clear();
  UserData::playerData.reset();
  CISceneManager::hooks = {};
  GameManager::hooks = {};
  EgyptManager::hooks = {};
  settings_ = std::make_unique<eng::Settings>((dir_ / "settings.db").string());
  eng::SetSettings(settings_.get());
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::None;
  config.frameStep = kFrame;
  app_ = std::make_unique<eng::Application>(config);
  ASSERT_TRUE(app_->Init());
  EXPECT_NEAR(LaunchUntilGameScene(), 0.42, 0.025);
  EXPECT_EQ(TermsUIController::Instance, nullptr);
}

TEST_F(GameStartTest, StartRunsEverySubsystemInOrderAndTheGameStartsAfterFortyFiveHundredths) {
  std::vector<std::string> calls;
  auto& h = GameManager::hooks;
  h.specialBuildingInitialize = [&](SpecialBuildingType t) { calls.push_back("special" + std::to_string(int(t))); };
  h.villageInitialize = [&](VillageType t) { calls.push_back("village" + std::to_string(int(t))); };
  h.villageBuildPriceSetting = [&] { calls.push_back("buildPrice"); };
  h.animalInitialize = [&] { calls.push_back("animals"); };
  h.solarPowerCalculator = [&] { calls.push_back("solar"); };
  h.dormantSetting = [&] { calls.push_back("dormant"); };
  h.tapRewardCalculator = [&] { calls.push_back("tap"); };
  h.autoTapInitialized = [&] { calls.push_back("autoTap"); };
  h.allVillageSecGold = [&] {
    calls.push_back("secGold");
    return Ulimf(Decimal(42));
  };
  h.startTutorial = [&] { calls.push_back("tutorial"); };
  h.addDailyQuestCheckEvent = [&] { calls.push_back("dailyQuest"); };

  GameManager* gm = GameSceneOnly();
  UserData::GetPlayerData().nextNileRewardTime = DateTime::FromParts(2027, 1, 1);
  UserData::GetPlayerData().nileRewardType = RewardType::Gold;
  app_->Step();  // Start runs before the first frame's updates

  std::vector<std::string> expected;
  for (int i = 0; i < 11; ++i) expected.push_back("special" + std::to_string(i));
  for (int i = 0; i < 10; ++i) expected.push_back("village" + std::to_string(i));
  for (const char* s : {"buildPrice", "animals", "solar", "dormant", "tap", "autoTap", "secGold"}) expected.push_back(s);
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(UserData::GetPlayerData().secGold, Ulimf(Decimal(42)));
  // A first start: the stale Nile time is dropped and the daily steps are skipped.
  EXPECT_FALSE(UserData::GetPlayerData().nextNileRewardTime.has_value());
  EXPECT_EQ(UserData::GetPlayerData().nileRewardType, RewardType::None);

  Run(0.43);
  EXPECT_FALSE(gm->IsGameStart());
  Run(0.04);
  EXPECT_TRUE(gm->IsGameStart());
  EXPECT_EQ(calls.back(), "tutorial");
  EXPECT_TRUE(gm->iconsShown());
}

TEST_F(GameStartTest, ReturningPlayerGetsTheNileTimeTheDailyStepsAndLaterTheIconShow) {
  int pigeons = 0, daily = 0, subscribe = 0;
  auto& h = GameManager::hooks;
  h.homingPigeonInitialized = [&] { ++pigeons; };
  h.addDailyQuestCheckEvent = [&] { ++daily; };
  h.nileRewardCoolTime = [] { return TimeSpan(0, 0, 20, 0); };
  h.subscribeReward = [&] { ++subscribe; };
  GameManager* gm = GameSceneOnly();
  for (const char* clip : EgyptManager::kBgmClips) AudioManager::GetSharedInstance()->AddBgmAudioClip(clip, true);
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  p.isLuxorBuff = true;
  const DateTime deviceNow(device_.LocalNowTicks());
  app_->Step();
  ASSERT_TRUE(p.nextNileRewardTime.has_value());
  // No server time: measured from the device clock.
  EXPECT_NEAR(static_cast<double>((*p.nextNileRewardTime - deviceNow).ticks), TimeSpan(0, 0, 20, 0).ticks,
              TimeSpan::TicksPerSecond);
  EXPECT_EQ(TimeServer::Instance().EventCount(), 2u);
  EXPECT_EQ(daily, 1);
  EXPECT_EQ(pigeons, 1);
  Run(0.5);
  // The festival track while the festival buff runs.
  EXPECT_EQ(AudioManager::GetSharedInstance()->GetPlayingBgmIndex(), 1);
  EXPECT_FALSE(gm->iconsShown());
  EXPECT_FALSE(TimeServer::Instance().GetOnServerTimeAction());
  Run(1.0);
  EXPECT_EQ(subscribe, 1);
  Run(1.2);
  EXPECT_TRUE(gm->iconsShown());
  EXPECT_TRUE(TimeServer::Instance().GetOnServerTimeAction());
}

struct PushCase {
  const char* name;
  int minutesLeft;     // on the offline stack when leaving
  double first;        // seconds until the first notification
  double second;       // seconds until the second
};

class GetPushTest : public GameStartTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(GetPushTest, TimesFollowWhatIsLeftOnTheOfflineStack) {
  GameManager* gm = GameSceneOnly();
  const PushCase c = GetParam();
  TimeSpan capacity = Functions::GetDormantTime(1);
  GameManager::hooks.dormantTime = [&] { return capacity - TimeSpan(0, 0, c.minutesLeft, 0); };
  gm->GetPush();
  ASSERT_EQ(push_.Scheduled().size(), 2u);
  EXPECT_DOUBLE_EQ(push_.Scheduled()[0].delaySeconds, c.first);
  EXPECT_DOUBLE_EQ(push_.Scheduled()[1].delaySeconds, c.second);
  EXPECT_EQ(push_.Scheduled()[0].title, "PUSH_title");
  EXPECT_EQ(push_.Scheduled()[1].title, "PUSH1_title");
}

INSTANTIATE_TEST_SUITE_P(Cases, GetPushTest,
                         ::testing::Values(PushCase{"under30min", 20, 3600, 25 * 3600},
                                           PushCase{"fiveHours", 300, 5 * 3600, 29 * 3600},
                                           PushCase{"exactly30min", 30, 1800, 1800 + 24 * 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStartTest, SecondNotificationNamesTheFirstMissingBuildingOrThePyramidAtTheTop) {
  device_.SetLanguage("English");
  eng::GameObject::Create("Language")->AddComponent<LocalizationParsingManager>();
  GameManager* gm = GameSceneOnly();
  PlayerStat& p = UserData::GetPlayerData();
  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_6;  // level 7 needs Karnak
  gm->GetPushAfter24Hours(TimeSpan(1, 0, 0, 0));
  ASSERT_EQ(push_.Scheduled().size(), 1u);
  EXPECT_EQ(push_.Scheduled()[0].title, "Your kingdom awaits");
  EXPECT_EQ(push_.Scheduled()[0].body, "You can now build Karnak Temple. Come back and make your kingdom grow!");
  EXPECT_DOUBLE_EQ(push_.Scheduled()[0].delaySeconds, 86400);

  p.specialBuildingState[SpecialBuildingType::Karnak].state = Building_Direction::Build_Complete;
  gm->GetPushAfter24Hours(TimeSpan(1, 0, 0, 0));
  EXPECT_EQ(push_.Scheduled()[1].body, "You can now build Great Pyramid. Come back and make your kingdom grow!");

  p.currentPyramidLevel = Pyramid_Level::Pyramid_Level_8;
  gm->GetPushAfter24Hours(TimeSpan(1, 0, 0, 0));
  EXPECT_EQ(push_.Scheduled()[2].title, "Sandreach");
  EXPECT_EQ(push_.Scheduled()[2].body, "Your villages have been busy! Come back and collect your gold.");
}

TEST_F(GameStartTest, NotificationsOffMeansNothingIsCancelledOrScheduled) {
  GameManager* gm = GameSceneOnly();
  UserData::SetPushNotification(false);
  gm->GetPush();
  EXPECT_EQ(push_.cancelCount(), 0);
  EXPECT_TRUE(push_.Scheduled().empty());
}

TEST_F(GameStartTest, QuitWithoutHotelOrStackKeepsTheExitTimeAndStillSaves) {
  GameManager* gm = GameSceneOnly();
  app_->Step();
  settings_->SetString("ExitTime", "old");
  gm->OnApplicationQuit();
  EXPECT_EQ(settings_->GetString("ExitTime"), "old");
  EXPECT_TRUE(push_.Scheduled().empty());
  EXPECT_FALSE(settings_->GetString("GameData").empty());
  EXPECT_EQ(settings_->GetString("SignIn"), "False");
}

TEST_F(GameStartTest, LeavingWithAHotelWritesTheExitTimeOnlyWithServerTime) {
  GameManager* gm = GameSceneOnly();
  app_->Step();
  UserData::GetPlayerData().specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Build_Complete;
  settings_->SetString("ExitTime", "old");
  gm->OnApplicationPause(true);
  EXPECT_EQ(settings_->GetString("ExitTime"), "");  // no server time yet
  EXPECT_EQ(push_.Scheduled().size(), 2u);           // the notifications still go out
}

TEST_F(GameStartTest, PausingDuringAnAdvertSkipsTheExitBookkeeping) {
  GameManager* gm = GameSceneOnly();
  app_->Step();
  GameManager::hooks.isAdsShow = [] { return true; };
  GameManager::hooks.isSignedIn = [] { return true; };
  gm->OnApplicationPause(true);
  EXPECT_EQ(settings_->GetString("SignIn"), "True");
  EXPECT_TRUE(settings_->GetString("GameData").empty());
}

TEST_F(GameStartTest, LoadingOverlayCyclesItsDots) {
  auto* loading = eng::GameObject::Create("Loading")->AddComponent<LoadingUIController>();
  std::vector<std::string> shown;
  loading->setLoadingText = [&](const std::string& s) { shown.push_back(s); };
  app_->Step();
  EXPECT_FALSE(loading->isEnabled);
  loading->SetOnUI(1.7f);
  Run(1.8);
  EXPECT_FALSE(loading->isEnabled);
  const std::vector<std::string> expected{"LOADING", "LOADING.", "LOADING..", "LOADING"};
  EXPECT_EQ(shown, expected);
}

}  // namespace
