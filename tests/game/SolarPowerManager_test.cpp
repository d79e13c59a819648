// Solar production from the pyramid and the special buildings, its once-a-second payment, and the
// day-and-night clock put back from the record (also when the device clock was set back).
#include "game/SolarPowerManager.h"

#include <vector>

#include "game/DayNightController.h"
#include "tests/world/VillageWorld.h"

namespace {

class SolarPowerManagerTest : public VillageWorld {
 protected:
  SolarPowerManager* Manager() { return eng::GameObject::Create("Solar")->AddComponent<SolarPowerManager>(); }
  static void Built(SpecialBuildingType t, int level) {
    auto& b = UserData::GetPlayerData().specialBuildingState[t];
    b.state = Building_Direction::Build_Complete;
    b.level = level;
  }
};

TEST_F(SolarPowerManagerTest, ProductionIsThePyramidsBaseTimesTheSumOfTheBuildingsMultipliers) {
  SolarPowerManager* m = Manager();
  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_3;
  const Ulimf base = Functions::SolarPowerProduction(Pyramid_Level::Pyramid_Level_3);
  m->SolarPowerCalculator();
  EXPECT_TRUE(m->SolarAmount() == base) << "no building: the base alone";
  Built(SpecialBuildingType::Hotel, 4);
  m->SolarPowerCalculator();
  EXPECT_TRUE(m->SolarAmount() == base) << "the hotel multiplies nothing";
  Built(SpecialBuildingType::Store, 1);
  Built(SpecialBuildingType::Bank, 3);
  m->SolarPowerCalculator();
  const Decimal sum = Decimal::FromFloat(Functions::GetSpecialBuidlingSolarBuff(1)) +
                      Decimal::FromFloat(Functions::GetSpecialBuidlingSolarBuff(3));
  EXPECT_TRUE(m->SolarAmount() == base * sum) << m->SolarAmount().ToString();
  EXPECT_TRUE(base < m->SolarAmount());
}

TEST_F(SolarPowerManagerTest, PaysOnceASecondAtMostPerFrameAndDoublesInTheFestival) {
  SolarPowerManager* m = Manager();
  m->SolarPowerCalculator();
  const Ulimf s = m->SolarAmount();
  ASSERT_FALSE(s.IsZero());
  P().lastSolarSec = 0;
  m->Tick(2.5f);
  EXPECT_TRUE(P().CurrentSolar() == s);
  EXPECT_NEAR(P().lastSolarSec, 1.5f, 1e-5f);
  m->Tick(0.0f);
  EXPECT_TRUE(P().CurrentSolar() == s * Decimal(2));
  EXPECT_NEAR(P().lastSolarSec, 0.5f, 1e-5f);
  m->Tick(0.4f);
  EXPECT_TRUE(P().CurrentSolar() == s * Decimal(2));
  P().isLuxorBuff = true;
  m->Tick(0.1f);
  EXPECT_TRUE(P().CurrentSolar() == s * Decimal(2 + table_->opet_mgn()));
}

TEST_F(SolarPowerManagerTest, TheTimeOfDayComesBackFromTheLastChangeAndStaysInTheDay) {
  struct Case {
    bool isDay;
    double elapsed;
    float expected;
  };
  const std::vector<Case> cases = {
      {true, 300, 0.5f},                    // 06:00 + a quarter of a 20-minute day: noon
      {false, 1200, 0.8333333f},            // a whole day after 20:00: 20:00 again
      {true, 0, 0.25f},                     // no time passed
      {true, -300, 0.0f},                   // the clock set back a quarter day: midnight, not below
      {true, -600, 0.75f},                  // half a day back: wrapped into the evening
      {false, -3 * 1200 - 60, 0.7833333f},  // days back and a minute: still inside the day
      {true, 1200 * 1000.0 + 600, 0.75f},
  };
  for (const Case& c : cases) {
    const float t = SolarPowerManager::RestoredTime(c.isDay, c.elapsed, 20.0f);
    EXPECT_NEAR(t, c.expected, 1e-4f) << (c.isDay ? "day " : "night ") << c.elapsed;
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 1.0f);
  }
}

TEST_F(SolarPowerManagerTest, ADeviceClockSetBackPutsTheCycleInsideTheDay) {
  auto* d = eng::GameObject::Create("DayNight")->AddComponent<DayNightController>();
  d->dayNightCycleMinute = 20.0f;
  SolarPowerManager* m = Manager();
  device_.SetUtcNow(639000000000000000LL);
  P().isDay = true;
  P().lastUpdateTime = DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local);
  device_.AdvanceSeconds(-2 * 3600.0 - 300);  // the player set the clock back two hours and five minutes
  m->DayNightTimeSetting();
  EXPECT_GE(d->cycleNormalizeTime, 0.0f);
  EXPECT_LT(d->cycleNormalizeTime, 1.0f);
  EXPECT_NEAR(d->cycleNormalizeTime, 0.0f, 1e-4f);  // 7 500 s back = 6.25 days of 20 minutes
  device_.AdvanceSeconds(2 * 3600.0 + 300 + 300);
  m->DayNightTimeSetting();
  EXPECT_NEAR(d->cycleNormalizeTime, 0.5f, 1e-4f);
  EXPECT_EQ(d->CurrentDayNightState, DayNightState::Day);
  // Thirteen minutes after the morning of a 20-minute day it is night (21:36), lights and all.
  device_.AdvanceSeconds(480);
  m->DayNightTimeSetting();
  EXPECT_NEAR(d->cycleNormalizeTime, 0.9f, 1e-4f);
  EXPECT_EQ(d->CurrentDayNightState, DayNightState::Night);
  EXPECT_TRUE(P().isDay) << "a restore is not a change of the record";
}

}  // namespace
