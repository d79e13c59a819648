#pragma once
// The time festival (the Luxor temple's buff): while it runs, gold and solar production pay
// opet_mgn times (the villages, solar power and the HUD read PlayerStat.isLuxorBuff), the festival
// music plays and the HUD counts down. The time left is in the record and only runs while the
// game runs. One routine at most: a festival granted while one runs lengthens it.
#include "core/DateTime.h"
#include "engine/SingletonBehaviour.h"

class TimeFestaManager : public eng::SingletonBehaviour<TimeFestaManager> {
 public:
  bool isIconShow = false;

  // The festival's part of the game start's icon show.
  void GameStartTimeFestaSetting();
  // The standard length (opet_time + the Cow's whole minutes); the window passes whether an
  // advert paid for it.
  void StartTimeFesta(bool isAds);
  // A quest reward's length (whole seconds).
  void StartTimeFesta(TimeSpan timeFesta);
  void StopTimeFesta();

  // opet_time plus the Cow's skill truncated to whole minutes.
  static int FestaMinutes();
  // Whether the routine is running (at most one).
  bool isRoutine() const { return running_; }

  void Start() override;
  void Update() override;

 private:
  void GetTimeFesta(float seconds);
  void StartRoutine();
  // One step of the routine (one second of festival); false when it stopped.
  bool StepRoutine();

  bool running_ = false;
  bool waitFrame_ = false;  // started with no time: stop on the next frame
  float wait_ = 0.0f;
};
