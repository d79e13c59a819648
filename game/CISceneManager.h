#pragma once
// The title scene: shows the title, asks Korean players to accept the terms once, and moves on
// to the game scene as soon as both data tables are loaded and the terms are settled.
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

class CISceneManager : public eng::SingletonBehaviour<CISceneManager> {
 public:
  static constexpr const char* kTermsAgreeKey = "TermsAgree";
  // The title's two fixed waits: before the terms are checked, and before the game scene loads.
  static constexpr float kFirstWaitSeconds = 0.1f;
  static constexpr float kChangeDelaySeconds = 0.3f;

  // Moves on to the game scene when everything is ready; otherwise does nothing (the last thing
  // to become ready calls it again).
  void CheckAvailableChangeScene();
  // The same through the instance, when there is one.
  static void CheckAvailable();
  // The terms window calls this when the player accepts.
  void AgreeTerms();

  bool isAgree = false;
  bool isChanging() const { return changing_; }

  void Start() override;

 private:
  eng::Routine StartRoutine();
  eng::Routine ChangeSceneAfter(float delay);
  bool changing_ = false;
};
