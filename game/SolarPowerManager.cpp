/*
 * Pays solar power into the record and sets the day cycle from it. SolarPowerCalculator caches the
 * amount per second in solarAmount; Tick gathers frame time in the record's lastSolarSec and pays
 * once a full second is there. Start subscribes to changes of day and night, and a short delay
 * later a coroutine restores the time of day and passes the result to monuments and villagers.
 */
#include "game/SolarPowerManager.h"

#include <cmath>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/DayNightController.h"
#include "player/UserData.h"
#include "ui/UIFxController.h"
#include "world/AllVillageContainer.h"
#include "world/SpecialBuildingContainer.h"

DayNightController* SolarPowerManager::Cycle() {
  if (!daynightCont)
    if (eng::GameObject* g = eng::GameObject::Find("DayNight", true))
      daynightCont = g->GetComponent<DayNightController>();
  return daynightCont;
}

void SolarPowerManager::SolarPowerCalculator() {
  if (!EgyptState::Instance) return;  // no balance table: nothing is produced
  const PlayerStat& p = UserData::GetPlayerData();
  const Ulimf base = Functions::SolarPowerProduction(p.currentPyramidLevel);
  Decimal m;
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    const auto type = static_cast<SpecialBuildingType>(t);
    if (type == SpecialBuildingType::Hotel) continue;
    if (const SpecialBuildingStat* b = p.BuiltSpecialBuilding(type))
      m = m + Decimal::FromFloat(Functions::GetSpecialBuidlingSolarBuff(b->level));
  }
  // Buffs add up rather than multiply each other: 1.5 and 2 give 3.5. With none the sum is zero,
  // and the factor becomes 1 so that the base is still produced.
  if (m == Decimal()) m = Decimal(1);
  solarAmount = base * m;
  // The HUD reads SolarAmount for its per-second figure.
}

float SolarPowerManager::RestoredTime(bool isDay, double elapsedSeconds, float cycleMinutes) {
  const double cycle = static_cast<double>(cycleMinutes) * 60.0;
  const double start = isDay ? kDayStart : kNightStart;
  // The negated test also catches a NaN cycle, along with zero and negative ones.
  if (!(cycle > 0.0)) return static_cast<float>(start);
  // fmod keeps the sign of a negative elapsed time (a clock set back): wrap it into the day.
  double t = std::fmod(start + elapsedSeconds / cycle, 1.0);
  // Day start with a 10-minute cycle: 300 s gives 0.25 + 0.5 = 0.75, and -300 s gives -0.25,
  // wrapped to 0.75.
  if (t < 0.0) t += 1.0;
  float f = static_cast<float>(t);
  // A double just below 1 can round up to 1.0f, which is outside the range.
  return f >= 1.0f ? 0.0f : f;
}

void SolarPowerManager::DayNightTimeSetting() {
  DayNightController* d = Cycle();
  if (!d) return;
  const PlayerStat& p = UserData::GetPlayerData();
  const DateTime now(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local);
  const double elapsed = (now - p.lastUpdateTime).TotalSeconds();
  d->cycleNormalizeTime = RestoredTime(p.isDay, elapsed, d->dayNightCycleMinute);
  // The state (and the night lights) of the restored time at once: the cycle alone would only
  // look again at its next change, leaving a restored night dark until the next dawn had passed.
  d->CheckDayNight(true);
}

void SolarPowerManager::Start() {
  if (DayNightController* d = Cycle()) {
    changeSub_ = d->OnChangeDayNight.Subscribe([](DayNightState state) {
      if (SpecialBuildingContainer::Instance)
        SpecialBuildingContainer::Instance->GetNightEffect(state == DayNightState::Night);
    });
    d->CheckDayNight(true);
  }
  StartCoroutine(SetUpAfter(kSetUpDelay));
  SolarPowerCalculator();
}

eng::Routine SolarPowerManager::SetUpAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  DayNightTimeSetting();
  DayNightController* d = Cycle();
  const bool night = d && d->CurrentDayNightState == DayNightState::Night;
  if (SpecialBuildingContainer::Instance) SpecialBuildingContainer::Instance->GetNightEffect(night);
  if (AllVillageContainer::Instance) AllVillageContainer::Instance->AllPeopleSetUp(!night);
}

void SolarPowerManager::Update() { Tick(eng::Time::deltaTime); }

void SolarPowerManager::Tick(float dt) {
  PlayerStat& p = UserData::GetPlayerData();
  p.lastSolarSec += dt;
  if (p.lastSolarSec < 1.0f) return;
  Ulimf amount = solarAmount;
  // The buff changes this payment only; solarAmount stays as calculated.
  if (p.isLuxorBuff && EgyptState::Instance) amount = amount * Decimal(EgyptState::Instance->opet_mgn());
  p.SetCurrentSolar(p.CurrentSolar() + amount);
  // Subtracting keeps the fraction: 1.02 leaves 0.02. Each call pays once, so 3.5 s leaves 2.5 for
  // the following frames.
  p.lastSolarSec -= 1.0f;
  if (UIFxController::Instance && solarProductAnchor)
    UIFxController::Instance->GetRaiseGoodsSetParent(solarProductAnchor, RewardType::Solar,
                                                     Ulimf::UlimfToString(amount), false);
}
