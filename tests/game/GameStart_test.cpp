// The launch, the title scene's gate and the game scene's start order, run through the headless
// engine loop with a scripted clock, a throw-away settings file and the shipped balance table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalContainer.h"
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
#include "engine/ui/Button.h"
#include "game/AutoTapManager.h"
#include "game/CISceneManager.h"
#include "game/EgyptManager.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/HomingPigeonController.h"
#include "game/LoadingUIController.h"
#include "game/NileRewardController.h"
#include "game/ResetAllStatics.h"
#include "game/SceneLoadManager.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "game/TimeFestaManager.h"
#include "player/DormantManager.h"
#include "player/GameServicesManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "shop/AdvertManager.h"
#include "shop/SubscribeUIController.h"
#include "tests/game/ScriptedTimeServer.h"
#include "tests/support/TempSettings.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/TermsUIController.h"
#include "ui/ToastPopupUIController.h"
#include "ui/WorldUIController.h"
#include "world/AllVillageContainer.h"
#include "world/SpecialBuildingContainer.h"

namespace {

constexpr double kFrame = 0.01;

class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // music needs no sound card
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    eng::SetDevice(&device_);
    eng::SetLocalNotifications(&push_);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    app_ = testenv::StartHeadlessApp(kFrame);
  }
  void TearDown() override {
    app_.reset();
    settings_.Close();  // before the file goes; the rest is the shared reset's
  }

  // A time server that never reaches the network: every read fails, or answers a fixed date.
  void MakeTimeServer(bool answers) { InstallScriptedTimeServer(answers ? "Tue, 22 Dec 2026 21:00:00 GMT" : nullptr); }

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

  // A game scene on its own, with a fresh record, the shipped balance table and the run-long
  // offline-reward manager the launch creates.
  GameManager* GameSceneOnly() {
    UserData::Initialize();
    table_ = std::make_unique<EgyptState>();
    EXPECT_TRUE(table_->Parsing(SANDREACH_DATA_DIR));
    MakeTimeServer(false);
    eng::GameObject::Create("DormantManager")->AddComponent<DormantManager>();
    return eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  }

  // Every scene-bound part the start reaches, each on its own object.
  template <class... T>
  void Parts() {
    (eng::GameObject::Create("part")->AddComponent<T>(), ...);
  }

  // The start steps written to the log so far, without their prefix.
  static std::vector<std::string> StartSteps() {
    std::vector<std::string> steps;
    const std::string mark = "game start: ";
    for (const std::string& line : eng::Log::Recent())
      if (auto at = line.find(mark); at != std::string::npos) steps.push_back(line.substr(at + mark.size()));
    return steps;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Step();
  }

  eng::ManualDevice device_;
  eng::LoggedNotifications push_;
  testenv::TempSettings settings_{"start"};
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
  settings_.Close();
  ResetAllStatics();
  eng::SetDevice(&device_);
  eng::SetLocalNotifications(&push_);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  settings_.Open();
  app_ = testenv::StartHeadlessApp(kFrame);
  EXPECT_NEAR(LaunchUntilGameScene(), 0.42, 0.025);
  EXPECT_EQ(TermsUIController::Instance, nullptr);
}

TEST_F(GameStartTest, StartRunsEverySubsystemInOrderAndTheGameStartsAfterFortyFiveHundredths) {
  Parts<SpecialBuildingContainer, AllVillageContainer, AnimalContainer, SolarPowerManager, TapRewardManager,
        AutoTapManager, QuestController, TutorialManager, WorldUIController, IngameAnchorUIController>();
  GameManager* gm = GameSceneOnly();
  int secGoldSet = 0;
  auto sub = UserData::events.secGoldChanged.Subscribe([&] { ++secGoldSet; });
  UserData::GetPlayerData().nextNileRewardTime = DateTime::FromParts(2027, 1, 1);
  UserData::GetPlayerData().nileRewardType = RewardType::Gold;
  app_->Step();  // Start runs before the first frame's updates

  std::vector<std::string> expected;
  for (int i = 0; i < 11; ++i) expected.push_back("SpecialBuildingContainer.Initialize(" + std::to_string(i) + ")");
  for (int i = 0; i < 10; ++i) expected.push_back("AllVillageContainer.Initialize(" + std::to_string(i) + ")");
  for (const char* s :
       {"AllVillageContainer.BuildPriceSetting", "AnimalContainer.Initialize", "SolarPowerManager.SolarPowerCalculator",
        "DormantManager.DormantSetting", "TapRewardManager.TapRewardCalculator", "AutoTapManager.Initialized"})
    expected.push_back(s);
  EXPECT_EQ(StartSteps(), expected);
  // The gold per second is the villages' (none built yet), stored through its property.
  EXPECT_EQ(secGoldSet, 1);
  EXPECT_TRUE(UserData::GetPlayerData().secGold.IsZero());
  // A first start: the stale Nile time is dropped and the daily steps are skipped.
  EXPECT_FALSE(UserData::GetPlayerData().nextNileRewardTime.has_value());
  EXPECT_EQ(UserData::GetPlayerData().nileRewardType, RewardType::None);

  Run(0.43);
  EXPECT_FALSE(gm->IsGameStart());
  EXPECT_TRUE(IngameAnchorUIController::Instance->isTopUI);  // the top bar slid in at 0.3 s
  Run(0.04);
  EXPECT_TRUE(gm->IsGameStart());
  expected.push_back("IngameAnchorUIController.TopUITween(true)");
  expected.push_back("TutorialManager.StartTutorial");
  expected.push_back("WorldUIController.PigeonIcon(false)");
  EXPECT_EQ(StartSteps(), expected);
  EXPECT_TRUE(gm->iconsShown());
}

TEST_F(GameStartTest, AStartWithNoneOfTheOtherPartsInTheSceneStillRunsWhole) {
  GameManager* gm = GameSceneOnly();
  Run(0.5);
  EXPECT_TRUE(gm->IsGameStart());
  EXPECT_TRUE(gm->iconsShown());
  EXPECT_EQ(StartSteps(), std::vector<std::string>{"DormantManager.DormantSetting"});
}

TEST_F(GameStartTest, ReturningPlayerGetsTheNileTimeTheDailyStepsAndLaterTheIconShow) {
  Parts<QuestController, HomingPigeonController, NileRewardController, SubscribeUIController, WorldUIController,
        IngameAnchorUIController, ToastPopupUIController, TimeFestaManager, AutoTapManager>();
  GameManager* gm = GameSceneOnly();
  for (const char* clip : EgyptManager::kBgmClips) AudioManager::GetSharedInstance()->AddBgmAudioClip(clip, true);
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  p.isLuxorBuff = true;  // the festival runs: no festival step at the icon show
  p.luxorRemainTime = 100.0f;
  p.specialBuildingState[SpecialBuildingType::TutankHamen].state = Building_Direction::Build_Complete;
  app_->Step();
  // The start measured the offline reward (offline: nothing); stand in for a waiting one.
  DormantManager::Instance->isStack = true;
  // No server time: the first ship waits for it rather than following the device clock.
  EXPECT_FALSE(p.nextNileRewardTime.has_value());
  EXPECT_EQ(TimeServer::Instance().EventCount(), 2u);  // the attendance check and the daily reset
  auto steps = StartSteps();
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "QuestController.AddDailyQuestCheckEvent"), 1);
  EXPECT_EQ(steps.back(), "HomingPigeonController.Initialized");
  Run(0.5);
  // The festival track while the festival buff runs.
  EXPECT_EQ(AudioManager::GetSharedInstance()->GetPlayingBgmIndex(), 1);
  EXPECT_TRUE(IngameAnchorUIController::Instance->isShowAll);
  EXPECT_TRUE(ToastPopupUIController::Instance->isShow);
  EXPECT_TRUE(WorldUIController::Instance->isPigeonIcon);
  EXPECT_FALSE(gm->iconsShown());
  // The ship and the pigeons listen from their start (time-zone changes); the game manager not yet.
  const std::size_t listeners = TimeServer::Instance().serverTimeRetrieved.ListenerCount();
  EXPECT_EQ(listeners, 2u);
  Run(1.0);
  steps = StartSteps();
  EXPECT_EQ(steps.back(), "SubscribeUIController.GetReward");
  EXPECT_FALSE(WorldUIController::Instance->isDormantGoldIcon);
  Run(1.2);
  EXPECT_TRUE(gm->iconsShown());
  steps = StartSteps();
  const std::vector<std::string> iconShow(steps.end() - 2, steps.end());
  EXPECT_EQ(iconShow, (std::vector<std::string>{"AutoTapManager.GameStartAutoTapSetting",
                                                "WorldUIController.DormantGoldIcon(true)"}));
  EXPECT_TRUE(WorldUIController::Instance->isDormantGoldIcon);
  EXPECT_EQ(TimeServer::Instance().serverTimeRetrieved.ListenerCount(), listeners + 1);
  // The resume action: an advert's return leaves the offline reward alone but clears the flag.
  AdvertManager::GetSharedInstance()->isAdsShow = true;
  WorldUIController::Instance->isDormantGoldIcon = false;
  TimeServer::Instance().serverTimeRetrieved.Invoke();
  EXPECT_FALSE(WorldUIController::Instance->isDormantGoldIcon);
  EXPECT_TRUE(DormantManager::Instance->isStack);
  EXPECT_FALSE(AdvertManager::Instance->isAdsShow);
  // Otherwise the offline reward is settled again (no Hotel in this record: nothing waits).
  TimeServer::Instance().serverTimeRetrieved.Invoke();
  EXPECT_FALSE(DormantManager::Instance->isStack);
  EXPECT_FALSE(WorldUIController::Instance->isDormantGoldIcon);
}

struct PushCase {
  const char* name;
  int minutesLeft;  // on the offline stack when leaving
  double first;     // seconds until the first notification
  double second;    // seconds until the second
};

class GetPushTest : public GameStartTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(GetPushTest, TimesFollowWhatIsLeftOnTheOfflineStack) {
  GameManager* gm = GameSceneOnly();
  const PushCase c = GetParam();
  TimeSpan capacity = Functions::GetDormantTime(1);
  DormantManager::Instance->dormantTime = capacity - TimeSpan(0, 0, c.minutesLeft, 0);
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
  EXPECT_EQ(push_.Scheduled().size(), 2u);          // the notifications still go out
}

TEST_F(GameStartTest, PausingDuringAnAdvertSkipsTheExitBookkeeping) {
  GameManager* gm = GameSceneOnly();
  app_->Step();
  AdvertManager::GetSharedInstance()->isAdsShow = true;
  GameServicesManager::isSignIn = true;
  gm->OnApplicationPause(true);
  EXPECT_EQ(settings_->GetString("SignIn"), "True");
  EXPECT_TRUE(settings_->GetString("GameData").empty());
}

TEST_F(GameStartTest, LoadingOverlayCyclesItsDots) {
  auto* loading = eng::GameObject::Create("Loading")->AddComponent<LoadingUIController>();
  std::vector<std::string> shown;
  app_->Step();
  EXPECT_FALSE(loading->isEnabled);
  loading->SetOnUI(1.7f);
  shown.push_back(loading->loadingText());
  for (double t = 0; t < 1.8 - 1e-9; t += kFrame) {
    app_->Step();
    if (loading->isEnabled && loading->loadingText() != shown.back()) shown.push_back(loading->loadingText());
  }
  EXPECT_FALSE(loading->isEnabled);
  const std::vector<std::string> expected{"LOADING", "LOADING.", "LOADING..", "LOADING"};
  EXPECT_EQ(shown, expected);
}

}  // namespace
