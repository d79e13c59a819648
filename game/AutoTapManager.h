#pragma once
// Auto-tap: while the prayer's time runs the game taps by itself every 1 / autotap_per seconds,
// each automatic tap paying the tap reward (boosted by the Great Dane) with a rising solar figure
// at the auto-tap anchor; the HUD counts the time down. The time left is in the record, so a
// running auto-tap resumes at the next start. One routine at most: starting it again while it
// runs adds the time to it.
#include <string>

#include <glm/glm.hpp>

#include "core/DateTime.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

class AutoTapManager : public eng::SingletonBehaviour<AutoTapManager> {
 public:
  // Where each automatic tap's figure rises (1280 x 720 reference canvas, from the lower left).
  glm::vec2 autoTapAnchor{640.0f, 300.0f};
  bool isIconShow = false;
  // Seconds between two automatic taps (1 / autotap_per); 0 when the table gives no positive
  // rate, and then auto-tap does not run.
  float autoTimes = 0.0f;

  // 1 / perSecond, or 0 for a rate that cannot divide.
  static float IntervalFor(int perSecond);

  // Resumes an auto-tap that was running when the game was left.
  void Initialized();
  // Shows the auto-tap icon at the game start's icon show.
  void GameStartAutoTapSetting();
  // The standard duration (autotap_time + the Wolf's bonus); the prayer window passes false.
  void StartAutoTap(bool isAds);
  // A quest reward's duration (whole seconds).
  void StartAutoTap(TimeSpan times);
  void StopAutoTap();
  // The pay of one automatic tap.
  Ulimf GetAutoTapReward() const;
  // The Wolf was obtained or levelled up: a running auto-tap gains its bonus.
  void GetWolf();
  // Whether the routine is running (at most one).
  bool isRoutine() const { return running_; }
  int taps = 0;  // automatic taps paid since the scene started

  void Awake() override;
  void Update() override;

 private:
  void GetAutoTap(float seconds);
  void StartRoutine();
  // One step of the routine; false when auto-tap stopped.
  bool StepRoutine();
  static float WolfBonusSeconds();

  bool running_ = false;
  bool waitFrame_ = false;  // started with no time: stop on the next frame
  float wait_ = 0.0f;
  int shownSeconds_ = -1;
  std::string payText_;
  Ulimf payFor_;
};
