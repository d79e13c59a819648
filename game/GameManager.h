#pragma once
// The game scene's conductor: brings every subsystem up in a fixed order when the scene starts,
// keeps the gold-per-second figure, turns stretches of time into production, and does the exit
// bookkeeping (exit time, notifications, save) when the player leaves.
//
// The subsystems it starts live in layers above this one (buildings, animals, quests, shop) or
// are built later; each is reached through a slot in GameManager::hooks that its owner fills
// at start. An empty slot does nothing, so the start order runs whole from the first build on.
#include <functional>
#include <string>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

class GameManager : public eng::SingletonBehaviour<GameManager> {
 public:
  struct Hooks {
    // --- the start order, in the order it runs ---
    std::function<void(SpecialBuildingType)> specialBuildingInitialize;  // SpecialBuildingContainer.Initialize
    std::function<void(VillageType)> villageInitialize;                  // AllVillageContainer.Initialize
    std::function<void()> villageBuildPriceSetting;                      // AllVillageContainer.BuildPriceSetting
    std::function<void()> animalInitialize;                              // AnimalContainer.Initialize
    std::function<void()> solarPowerCalculator;                          // SolarPowerManager.SolarPowerCalculator
    std::function<void()> dormantSetting;                                // DormantManager.DormantSetting
    std::function<void()> tapRewardCalculator;                           // TapRewardManager.TapRewardCalculator
    std::function<void()> autoTapInitialized;                            // AutoTapManager.Initialized
    // TitleCameraMover.GameStartSetting: starts the game-start routine on the camera. Empty: the
    // routine runs on the GameManager itself.
    std::function<void()> gameStartSetting;
    std::function<void()> addDailyQuestCheckEvent;                       // QuestController.AddDailyQuestCheckEvent
    std::function<TimeSpan()> nileRewardCoolTime;                        // NileRewardController.GetRewardCoolTime
    std::function<void()> checkAttendance;                               // AttendanceManager.CheckAttendance
    std::function<void()> homingPigeonInitialized;                       // HomingPigeonController.Initialized

    // --- production ---
    std::function<Ulimf()> allVillageSecGold;  // AllVillageContainer.GetSecGold
    std::function<Ulimf()> solarAmount;        // SolarPowerManager.solarAmount

    // --- the game-start routine and the icon show ---
    std::function<void(bool)> titleCanvasOnOff;          // CICanvasController.SetOnOffUI
    std::function<void(bool)> topUITween;                // IngameAnchorUIController.TopUITween
    std::function<void(bool)> cameraMoveEnabled;         // CameraMoveController drag and zoom
    std::function<void(bool)> showAllAnchors;            // IngameAnchorUIController.ShowAll
    std::function<void(bool)> showToastPopup;            // ToastPopupUIController.ShowToastPopup
    std::function<void(bool)> questClearInitialize;      // QuestController.QuestClearInitialize
    std::function<void(bool)> pigeonIcon;                // WorldUIController.PigeonIcon
    std::function<void()> subscribeReward;               // SubscribeUIController.GetReward
    std::function<void()> startTutorial;                 // TutorialManager.StartTutorial
    std::function<void()> gameStartTimeFestaSetting;     // TimeFestaManager.GameStartTimeFestaSetting
    std::function<void()> gameStartAutoTapSetting;       // AutoTapManager.GameStartAutoTapSetting
    std::function<void(bool)> dormantGoldIcon;           // WorldUIController.DormantGoldIcon

    // --- the offline reward (DormantManager) ---
    std::function<bool()> dormantExists;   // empty: the manager is part of every game scene
    std::function<bool()> dormantIsStack;
    std::function<TimeSpan()> dormantTime;

    // --- adverts, game services, day and night ---
    std::function<bool()> isAdsShow;             // AdvertManager.isAdsShow
    std::function<void()> clearAdsShow;          // AdvertManager.isAdsShow = false
    std::function<bool()> isSignedIn;            // GameServicesManager sign-in state
    std::function<bool()> solarManagerExists;    // SolarPowerManager.Instance exists
    std::function<void()> dayNightTimeSetting;   // SolarPowerManager.DayNightTimeSetting
  };
  static Hooks hooks;

  static constexpr const char* kExitTimeKey = "ExitTime";

  bool IsGameStart() const { return isGameStart; }
  bool iconsShown() const { return iconsShown_; }

  // PlayerStat.SecGold = the sum of every built village's production.
  void SecGoldCalculator();
  // secGold (or the solar production) times the whole seconds of `time`.
  static Ulimf GetSecGoldProduct(TimeSpan time);
  static Ulimf GetSecGoldProduct(int sec);
  static Ulimf GetSecSolarProduct(TimeSpan time);
  static Ulimf GetSecSolarProduct(int sec);

  // Exit time, notifications and the save, when the player leaves.
  void GetOutApplication();
  void GetPush();
  void GetPushAfter24Hours(TimeSpan pushTime);

  // The routine that hands the map to the player (or to the tutorial); TitleCameraMover runs it.
  eng::Routine GameStartRoutine();

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  bool isGameStart = false;

 private:
  eng::Routine IconShowAfter(float delay);
  eng::Routine SubscribeRewardAfter(float delay);
  void IconShow();
  void MarkIconsShown();
  void WriteSignIn();
  static std::string Localized(const std::string& key);

  bool iconsShown_ = false;
};
