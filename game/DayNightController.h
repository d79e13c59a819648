#pragma once
// The day and night cycle: a clock of a fixed length in real minutes that blends the sun and
// the ambient light between four times of day, and switches between day and night.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "game/LightInfo.h"

namespace eng {
class Light;
}

enum class DayNightTestMode { DayNightFix = 0, CustomMinuteCycle = 1 };
enum class DayNightState { Day = 0, Night = 1 };

class DayNightController : public eng::Behaviour {
 public:
  eng::Light* dirLight = nullptr;
  LightInfo lightInfo_00, lightInfo_06, lightInfo_12, lightInfo_18;
  DayNightTestMode dayNightMode = DayNightTestMode::CustomMinuteCycle;
  float dayNightCycleMinute = 20.0f;
  float dayNightCycleSeconds = 1200.0f;
  float cycleNormalizeTime = 0.0f;  // 0 = 00:00, 0.25 = 06:00, 0.5 = 12:00, 0.75 = 18:00
  int changeToDay = 6;
  int changeToNight = 20;
  DayNightState CurrentDayNightState = DayNightState::Day;
  // Told when the state changes (the night lights have been switched already).
  eng::Event<DayNightState> OnChangeDayNight;
  bool isStop = false;

  // Applies the state the time of day calls for. Outside of set-up (isSetting false) a change
  // is also written to the player record with the device time.
  void CheckDayNight(bool isSetting);
  // Sets light and ambient for time of day t (0..1), as the cycle does.
  void ApplyLight(float t);
  // Shows or hides every "Night_Environment" part of the buildings on the map.
  static void ShowNightLights(bool on);

  void Start() override;
  void Update() override;
  // One step of the cycle for a frame of dt seconds (Update passes the frame time).
  void Step(float dt);

 private:
  void Blend(const LightInfo& a, const LightInfo& b, float f);
};

const char* ToString(DayNightState state);
