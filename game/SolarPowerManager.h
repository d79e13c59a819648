#pragma once
// Solar production and the day-and-night timing of the game scene.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

class SolarPowerManager : public eng::SingletonBehaviour<SolarPowerManager> {
 public:
  // Recomputes solarAmount from the pyramid level and the built special buildings.
  void SolarPowerCalculator() {}
  // Re-synchronises the day-and-night cycle with the clock (on regaining focus).
  void DayNightTimeSetting() {}
  // Solar power per second.
  Ulimf solarAmount;
};
