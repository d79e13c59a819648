/*
 * Runs the clock of the day and night cycle and the lighting that follows it. Each frame Update
 * passes the frame time to Step, which moves cycleNormalizeTime on, lets ApplyLight pick the two
 * neighbouring light settings for Blend to mix, and calls CheckDayNight once the time passes a
 * boundary of the current state. CheckDayNight makes the change itself: night parts first, then
 * listeners, then the player record. Start runs the same check without touching the record, so the
 * state agrees with the starting time.
 */
#include "game/DayNightController.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>

#include "core/DateTime.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "player/UserData.h"

namespace {
// 20 / 24 = 0.8333333, the same boundary CheckDayNight derives from the default changeToNight.
// Step only decides when to ask and CheckDayNight gives the answer, so a change to one has to be
// matched in the other.
constexpr float kNightStart = 0.8333333f;  // 20:00
}

const char* ToString(DayNightState state) { return state == DayNightState::Day ? "Day" : "Night"; }

namespace {
// Shortest form that reads back the same ("20", "0.5"), not a fixed six decimals.
std::string Minutes(float m) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range that ends at r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, m);
  return std::string(buf, r.ptr);
}
}  // namespace

void DayNightController::Start() {
  // Logged before CheckDayNight runs, so this is the state as set up, not yet the one the time
  // calls for.
  eng::Log::Info(std::string("DayNightController CurrentDayNightState : ") + ToString(CurrentDayNightState));
  eng::Log::Info("DayNightController dayNightCycleMinute : " + Minutes(dayNightCycleMinute));
  isStop = false;
  CheckDayNight(true);
}

void DayNightController::Update() { Step(eng::Time::deltaTime); }

void DayNightController::Step(float dt) {
  if (isStop) return;
  dayNightCycleSeconds = dayNightCycleMinute * 60.0f;
  float t = cycleNormalizeTime;
  if (t <= 1.0f) {
    // Only CustomMinuteCycle moves the time; otherwise the same t is lit again each frame. The
    // second test also prevents a division by zero. At 20 minutes the cycle lasts 1200 s, so a
    // frame of 0.6 s adds 0.0005.
    if (dayNightMode == DayNightTestMode::CustomMinuteCycle && dayNightCycleSeconds > 0.0f) {
      t += dt / dayNightCycleSeconds;
      cycleNormalizeTime = t;
    }
    ApplyLight(t);
    // The Night test also holds from 20:00 to midnight; CheckDayNight is then asked every frame
    // and changes nothing.
    if ((CurrentDayNightState == DayNightState::Day && t >= kNightStart) ||
        (CurrentDayNightState == DayNightState::Night && t >= 0.25f))
      CheckDayNight(false);
    // t can overshoot 1 in this step. Blend clamps its fraction, so the light stops at
    // lightInfo_00, and the clock restarts at 0 without carrying the excess over.
    if (t >= 1.0f) cycleNormalizeTime = 0.0f;
  } else {
    cycleNormalizeTime = 0.0f;
  }
}

void DayNightController::ApplyLight(float t) {
  // Each quarter of the day is stretched to a fraction from 0 to 1: t = 0.3 gives (0.3 - 0.25) * 4
  // = 0.2 of the way from lightInfo_06 to lightInfo_12.
  if (t < 0.25f)
    Blend(lightInfo_00, lightInfo_06, t * 4.0f);
  else if (t < 0.5f)
    Blend(lightInfo_06, lightInfo_12, (t - 0.25f) * 4.0f);
  else if (t < 0.75f)
    Blend(lightInfo_12, lightInfo_18, (t - 0.5f) * 4.0f);
  else
    Blend(lightInfo_18, lightInfo_00, (t - 0.75f) * 4.0f);
}

void DayNightController::Blend(const LightInfo& a, const LightInfo& b, float f) {
  if (!dirLight) return;
  f = std::clamp(f, 0.0f, 1.0f);
  dirLight->color = glm::vec3(glm::mix(a.dirLightColor, b.dirLightColor, f));
  dirLight->intensity = a.dirLightIntensity + (b.dirLightIntensity - a.dirLightIntensity) * f;
  dirLight->shadowStrength = a.shadowStrength + (b.shadowStrength - a.shadowStrength) * f;
  eng::RenderSettings::ambientColor = glm::vec3(glm::mix(a.ambientColor, b.ambientColor, f));
  glm::quat qa = eng::Transform::FromEuler(a.dirLightRotation);
  glm::quat qb = eng::Transform::FromEuler(b.dirLightRotation);
  // Take the short way round, then blend and normalise.
  if (glm::dot(qa, qb) < 0.0f) qb = -qb;
  glm::quat q(qa.w + (qb.w - qa.w) * f, qa.x + (qb.x - qa.x) * f, qa.y + (qb.y - qa.y) * f, qa.z + (qb.z - qa.z) * f);
  dirLight->transform().SetRotation(glm::normalize(q));
}

void DayNightController::ShowNightLights(bool on) {
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    if (g->name() == "Night_Environment") g->SetActive(on);
    for (std::size_t i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
  };
  for (const char* root : {"AllVillageContainer", "SpecialBuildingContainer", "Pyramid", "Nile"})
    if (eng::GameObject* g = eng::GameObject::Find(root, true)) walk(g);
}

void DayNightController::CheckDayNight(bool isSetting) {
  float t = cycleNormalizeTime;
  // Both ends are exclusive. With the default hours, t = 0.25 exactly still counts as night, and
  // Step asks again on the next frame.
  bool inDay = static_cast<float>(changeToDay) / 24.0f < t && t < static_cast<float>(changeToNight) / 24.0f;
  if (inDay && CurrentDayNightState == DayNightState::Night) {
    CurrentDayNightState = DayNightState::Day;
    eng::Log::Info("Change to Day");
    ShowNightLights(false);
    OnChangeDayNight.Invoke(DayNightState::Day);
    if (!isSetting) {
      auto& stat = UserData::GetPlayerData();
      stat.lastUpdateTime = DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local);
      stat.isDay = true;
    }
  } else if (!inDay && CurrentDayNightState != DayNightState::Night) {
    CurrentDayNightState = DayNightState::Night;
    eng::Log::Info("Change to Night");
    ShowNightLights(true);
    OnChangeDayNight.Invoke(DayNightState::Night);
    if (!isSetting) {
      auto& stat = UserData::GetPlayerData();
      stat.lastUpdateTime = DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local);
      stat.isDay = false;
    }
  }
}
