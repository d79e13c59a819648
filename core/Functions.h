#pragma once
// Every production and price curve of the game, computed from the balance table
// (EgyptState::Instance) with the big number's own rounding, which is part of the result:
// a product drops the left operand's fraction and keeps three decimals per digit group.
// Levels are 1-based; pyramid levels are Pyramid_Level values 0..7.
#include <functional>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"

class EgyptState;

// What the Nile ship's choice of currency needs to know about the player. The game layer
// fills it from the player record; core never sees the record itself.
struct NileRewardInputs {
  bool isFirstNile = false;
  int currentPyramidLevel = 0;  // Pyramid_Level value
  Ulimf currentGold;
  Ulimf currentSolar;
  // State of a special building in the record; missing means Lock.
  std::function<Building_Direction(SpecialBuildingType)> specialBuildingState;
};

class Functions {
 public:
  // Gold per second of a village at `level` (level >= 1); the recursion walks down to level 1.
  static Ulimf VillageGoldProduction(int level);
  // The same one step up from the production of level - 1, for callers that keep it.
  static Ulimf VillageGoldProduction(int currentLevel, const Ulimf& prevProduct);
  // Gold price of building a village while `count` - 1 villages stand (count >= 1; the first is free).
  static Ulimf VillageBuildGoldPrice(int count);
  // Gold price of upgrading a village to `level` (level >= 2), and one step up from level - 1's.
  static Ulimf VillageUpgradeGoldPrice(int level);
  static Ulimf VillageUpgradeGoldPrice(int upgradeLevel, const Ulimf& prevPrice);
  // Solar price of upgrading a village to `level` (level >= 2); it grows by addition only.
  static Ulimf VillageUpgradeSolarPrice(int level);
  static Ulimf VillageUpgradeSolarPrice(int upgradeLevel, const Ulimf& prevPrice);

  // Solar power per second of the pyramid at `pyramidLevel` (0..7), before building multipliers.
  static Ulimf SolarPowerProduction(Pyramid_Level pyramidLevel);
  static Ulimf SolarPowerProduction(int pyramidLevel) {
    return SolarPowerProduction(static_cast<Pyramid_Level>(pyramidLevel));
  }
  // Prices of the upgrade to `level` (solar 1..7, gold 0..7), rounded to what the panel shows.
  static Ulimf GetPyramidUpgradeSolarPowerPrice(Pyramid_Level level);
  static Ulimf GetPyramidUpgradeGoldPrice(Pyramid_Level level);
  static Ulimf GetPyramidUpgradeSolarPowerPrice(int level) {
    return GetPyramidUpgradeSolarPowerPrice(static_cast<Pyramid_Level>(level));
  }
  static Ulimf GetPyramidUpgradeGoldPrice(int level) {
    return GetPyramidUpgradeGoldPrice(static_cast<Pyramid_Level>(level));
  }

  // Build prices of a special building, rounded for display (gold from the unrounded solar).
  static Ulimf GetSpecialBuildingGoldPrice(SpecialBuildingType type);
  static Ulimf GetSpecialBuildingSolarPrice(SpecialBuildingType type);
  // Solar price of upgrading `type` to `level`: (level - 1) build solar prices, not rounded.
  static Ulimf SpecialBuildingUpgradeSolarPrice(SpecialBuildingType type, int level);

  // Offline capacity of the Hotel at `level` (clamped to 1..lv_building_max; below 1 none).
  static TimeSpan GetDormantTime(int level);
  // Solar multiplier of one special building at `level`, in single precision.
  static float GetSpecialBuidlingSolarBuff(int level);
  // Solar power per tap that one special building at `level` adds.
  static Ulimf TapReward(int level);

  // Gold or Solar for the next Nile ship: the currency the player is short of for the next
  // purchase, a coin toss (eng::GetDevice().Rng()) when that does not decide, Gold on the first.
  static RewardType GetNileReward(const NileRewardInputs& player);

 private:
  static const EgyptState& Table();
  static Ulimf PyramidUpgradeSolar(int level);
  static Ulimf PyramidUpgradeSolarPowerPrice(int level);
  static Ulimf PyramidUpgradeGoldPrice(int level);
  static Ulimf SpecialBuildingGoldPrice(SpecialBuildingType type);
  static Ulimf SpecialBuildingSolarPrice(SpecialBuildingType type);
  static RewardType GetPyramidLevelToNileReward(const NileRewardInputs& player, int level, SpecialBuildingType type1,
                                                SpecialBuildingType type2);
  static RewardType GetNileRewardType(const NileRewardInputs& player, const Ulimf& goldPrice, const Ulimf& solarPrice);
  static RewardType CoinToss();
};
