#pragma once
// The tutorial's step machine and its touch gate.
// Not built yet: the gate stands open (None) and the tutorial never starts.

#include <cstdint>

#include "engine/SingletonBehaviour.h"

class TutorialManager : public eng::SingletonBehaviour<TutorialManager> {
 public:
  // Tutorial_Touchable: 0 None (everything may be touched), 1 Nothing, 5 Pyramid, 9 Pigeon, ...
  int32_t touchable = 0;
  // Lets the tutorial's village pay and be built before the tutorial is over (never set by the game).
  bool isBuildVillage = false;
  void StartTutorial() {}

  // The gate as every input handler reads it: None while there is no tutorial.
  static int32_t Touchable() { return Instance ? Instance->touchable : 0; }
  // Whether the tutorial is over, for the buttons that wait for its end (true without a tutorial).
  static bool IsTutorialComplete();
};
