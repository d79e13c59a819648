#pragma once
// The game scene's conductor: brings every subsystem up in a fixed order when the scene starts,
// keeps the gold-per-second figure, turns stretches of time into production, and does the exit
// bookkeeping (exit time, notifications, save) when the player leaves.
//
// The subsystems it starts are called directly through their Instance; one that is not in the
// scene is skipped, so the start order runs whole with any part of the game missing. Each step
// of the start is written to the developer log (debug level).
#include <string>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

class GameManager : public eng::SingletonBehaviour<GameManager> {
 public:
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
  // The resume action on the time server's answers, from the first icon show on.
  eng::Event<>::Subscription serverTimeSub_;
};
