#pragma once
// Solar power and the day-and-night timing of the game scene: the solar production per second
// (the pyramid's base times the special buildings' multipliers), paid into the record once a
// second, and the day-and-night cycle put back where the record says it should be.
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class Transform;
}
class DayNightController;
enum class DayNightState;

class SolarPowerManager : public eng::SingletonBehaviour<SolarPowerManager> {
 public:
  static constexpr float kSetUpDelay = 0.1f;
  static constexpr float kDayStart = 0.25f;         // the last change to day is taken as 06:00
  static constexpr float kNightStart = 0.8333333f;  // and the last change to night as 20:00

  // The scene's cycle (found by its object "DayNight" when not set).
  DayNightController* daynightCont = nullptr;
  // Where the once-a-second solar figure rises (set by the HUD; none, none shown).
  eng::Transform* solarProductAnchor = nullptr;
  // Solar power per second.
  Ulimf solarAmount;
  const Ulimf& SolarAmount() const { return solarAmount; }

  // Recomputes solarAmount from the pyramid level and the built special buildings.
  void SolarPowerCalculator();
  // Re-synchronises the day-and-night cycle with the device clock (after start, on regaining focus).
  void DayNightTimeSetting();
  // The time of day `elapsedSeconds` after the last change recorded as day (or night), in a
  // day of `cycleMinutes`; always in [0, 1), also when the clock was set back.
  static float RestoredTime(bool isDay, double elapsedSeconds, float cycleMinutes);

  // One frame of the solar payment.
  void Tick(float dt);

  void Start() override;
  void Update() override;

 private:
  eng::Routine SetUpAfter(float delay);
  DayNightController* Cycle();
  eng::Event<DayNightState>::Subscription changeSub_;
};
