#pragma once
// The time festival (the Luxor temple's production buff).
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class TimeFestaManager : public eng::SingletonBehaviour<TimeFestaManager> {
 public:
  // The festival's part of the game start's icon show.
  void GameStartTimeFestaSetting() {}
};
