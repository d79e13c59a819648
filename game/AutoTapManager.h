#pragma once
// Auto-tap: the paid taps while the prayer's time runs, and its world icon.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class AutoTapManager : public eng::SingletonBehaviour<AutoTapManager> {
 public:
  // Resumes an auto-tap that was running when the game was left.
  void Initialized() {}
  // Shows the auto-tap icon at the game start's icon show.
  void GameStartAutoTapSetting() {}
};
