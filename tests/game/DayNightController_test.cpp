/*
 * Checks the day clock, the light blended from it and the switch between day and night. Time is a
 * fraction of a day, so 0.5 is noon, and Step advances it by seconds over the cycle length. A
 * switch during Step raises the event and updates the player record, while a set-up check changes
 * the state alone.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Light.h"
#include "game/DayNightController.h"
#include "player/UserData.h"

namespace {

struct Fixture {
  eng::ManualDevice device;
  eng::Application app{eng::AppConfig{}};
  eng::Light* light = nullptr;
  DayNightController* dn = nullptr;
  std::vector<DayNightState> changes;
  // Declared after app and changes, so it is destroyed before both, including the vector its
  // callback writes to.
  eng::Event<DayNightState>::Subscription changed;

  Fixture() {
    eng::SetDevice(&device);
    app.Init();
    UserData::Initialize();
    light = eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
    dn = eng::GameObject::Create("DayNight")->AddComponent<DayNightController>();
    dn->dirLight = light;
    auto info = [](float r, float i, float pitch) {
      LightInfo l;
      l.dirLightColor = {r, 0.5f, 0.5f, 1};
      l.dirLightIntensity = i;
      l.dirLightRotation = {pitch, 90, 0};
      l.shadowStrength = i / 2;
      l.ambientColor = {r, r, r, 1};
      return l;
    };
    dn->lightInfo_00 = info(0.1f, 0.2f, 60);
    dn->lightInfo_06 = info(0.6f, 0.8f, 20);
    dn->lightInfo_12 = info(1.0f, 1.2f, 50);
    dn->lightInfo_18 = info(0.8f, 0.9f, 20);
    dn->dayNightCycleMinute = 1.0f;  // one day a minute
    changed = dn->OnChangeDayNight.Subscribe([this](DayNightState s) { changes.push_back(s); });
  }
  ~Fixture() { eng::SetDevice(nullptr); }
};

TEST(DayNightController, BlendsTheLightBetweenTimesOfDay) {
  Fixture f;
  f.dn->ApplyLight(0.5f);
  EXPECT_FLOAT_EQ(f.light->intensity, 1.2f);
  EXPECT_FLOAT_EQ(eng::RenderSettings::ambientColor.r, 1.0f);
  // 0.625 lies midway between 0.5 and 0.75, so each value is a plain average: intensity (1.2 +
  // 0.9) / 2 = 1.05, pitch (50 + 20) / 2 = 35.
  f.dn->ApplyLight(0.625f);  // halfway from noon to evening
  EXPECT_FLOAT_EQ(f.light->intensity, 1.05f);
  EXPECT_FLOAT_EQ(f.light->shadowStrength, 0.525f);
  EXPECT_FLOAT_EQ(f.light->color.r, 0.9f);
  glm::vec3 e = f.light->transform().eulerAngles();
  EXPECT_NEAR(e.x, 35.0f, 0.5f);
}

TEST(DayNightController, TurnsToNightAtEightAndToDayAtSixAndRecordsIt) {
  Fixture f;
  f.dn->cycleNormalizeTime = 0.8f;
  eng::Log::ClearRecent();
  f.dn->Start();
  EXPECT_EQ(f.dn->CurrentDayNightState, DayNightState::Day);
  // Matches the whole message after the "] " that ends the log prefix, so a cycle length of 10
  // would not pass for 1. The size check keeps the unsigned subtraction from wrapping on short
  // lines.
  auto logged = [](const std::string& text) {
    for (const auto& line : eng::Log::Recent())
      if (line.size() >= text.size() + 2 &&
          line.compare(line.size() - text.size() - 2, std::string::npos, "] " + text) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(logged("DayNightController CurrentDayNightState : Day"));
  EXPECT_TRUE(logged("DayNightController dayNightCycleMinute : 1"));
  UserData::GetPlayerData().isDay = true;
  // 0.8 -> past 20:00 after 2.1 s of a one-minute day.
  for (int i = 0; i < 30; ++i) f.dn->Step(0.1f);
  // A single entry also shows that Start raised no event for the initial Day state.
  ASSERT_EQ(f.changes.size(), 1u);
  EXPECT_EQ(f.changes[0], DayNightState::Night);
  EXPECT_FALSE(UserData::GetPlayerData().isDay);
  EXPECT_EQ(UserData::GetPlayerData().lastUpdateTime.Ticks(), f.device.LocalNowTicks());
  EXPECT_TRUE(eng::Log::RecentContains("Change to Night"));
  // Round midnight and on to 06:00.
  for (int i = 0; i < 270; ++i) f.dn->Step(0.1f);
  EXPECT_LT(f.dn->cycleNormalizeTime, 0.3f);
  ASSERT_EQ(f.changes.size(), 2u);
  EXPECT_EQ(f.changes[1], DayNightState::Day);
  EXPECT_TRUE(UserData::GetPlayerData().isDay);
  EXPECT_TRUE(logged("Change to Day"));
}

TEST(DayNightController, SettingUpChangesStateButNotTheRecord) {
  Fixture f;
  UserData::GetPlayerData().isDay = true;
  f.dn->cycleNormalizeTime = 0.9f;
  f.dn->CheckDayNight(true);
  EXPECT_EQ(f.dn->CurrentDayNightState, DayNightState::Night);
  EXPECT_TRUE(UserData::GetPlayerData().isDay);
  // A fixed clock stays where it is.
  f.dn->dayNightMode = DayNightTestMode::DayNightFix;
  // A running clock would gain 10 / 60 of a day here and wrap past midnight.
  f.dn->Step(10.0f);
  EXPECT_FLOAT_EQ(f.dn->cycleNormalizeTime, 0.9f);
}

}  // namespace
