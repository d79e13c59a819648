/*
 * Computes the economy's production, prices, capacities and Nile rewards from the balance table
 * and the arguments alone, keeping no state of its own. Village values build up level by level
 * from the previous result, while pyramid solar prices are derived downward from level 7. Pyramid
 * gold prices and special building gold prices are multiples of the matching solar price, so a
 * change to a solar formula moves both. The Get... price variants trim the finished number with
 * RemoveUnderUnit, and the Nile reward choice compares the player's funds with those trimmed
 * prices.
 */
#include "core/Functions.h"

#include <cassert>

#include "core/EgyptState.h"
#include "engine/Device.h"

namespace {

Decimal D(float v) { return Decimal::FromFloat(v); }
Decimal D(int v) { return Decimal(v); }

// Coefficient 1 with scale 1 is exactly one tenth, whereas the float 0.1f is only close to it.
const Decimal kTenth = Decimal::FromBits(1, 0, 0, 1u << Decimal::ScaleShift);  // 0.1

// Pyramid level whose solar production a special building's price is built on, and its factor.
struct SpecialPriceRow {
  int pyramidLevel;
  int factor;
};
// Indexed by the SpecialBuildingType value, so rows must follow the enum's order. A row left out
// at the end would be zero-filled, and its factor of 0 would make that building's price zero.
constexpr SpecialPriceRow kSpecialPriceRows[static_cast<int>(SpecialBuildingType::Count)] = {
    {0, 0}, {0, 0},  // PigeonHouse and Hotel have their own form
    {1, 2},          // TutankHamen
    {2, 3},          // Store
    {2, 3},          // LuxorTemple
    {3, 4},          // AbuSimbel
    {4, 5},          // Bank
    {4, 5},          // Eduf
    {5, 6},          // Karnak
    {6, 7},          // Sphinx
    {7, 7},          // Ra shares the Sphinx's factor
};

}  // namespace

// The instance must exist and be loaded before a formula is called. The assert checks only the
// pointer; an unloaded table has zero divisors and empty lists, which the formulas below divide by
// and index.
const EgyptState& Functions::Table() {
  assert(EgyptState::Instance && "the balance table is read before any formula runs");
  return *EgyptState::Instance;
}

Ulimf Functions::VillageGoldProduction(int level) {
  if (level < 2) return Ulimf(D(Table().gold_product_default()));
  // Iterating upward gives exactly the recursive chain and keeps deep levels off the stack.
  Ulimf product = Ulimf(D(Table().gold_product_default()));
  for (int l = 2; l <= level; ++l) product = VillageGoldProduction(l, product);
  return product;
}

// prevProduct must be the product of currentLevel - 1; the result adds a part linear in the level
// to the grown previous product.
Ulimf Functions::VillageGoldProduction(int currentLevel, const Ulimf& prevProduct) {
  const EgyptState& s = Table();
  if (currentLevel < 2) return Ulimf(D(s.gold_product_default()));
  // Integer division makes the bonus climb in steps: with a mod of 10 and a mgn of 0.5, levels 2
  // to 9 use 1, levels 10 to 19 use 1.5, and level 20 uses 2.
  Decimal m = D(currentLevel / s.gold_product_mod()) * D(s.gold_product_mgn()) + D(1);
  Ulimf base = Ulimf(D(s.gold_product_default())) * m * D(currentLevel);
  Ulimf grown = prevProduct * D(s.gold_product_up());
  // Up to a multiple of ten: a tenth with any fraction left rounds up.
  Ulimf t = grown * kTenth;
  if (t.remainder >= kTenth)
    t = t + D(1);
  else
    t.remainder = Decimal();
  grown = t * D(10);
  return base + grown;
}

// The first village is free and the second costs town_cost_default. Each further one multiplies by
// twice its number: the third costs 6 times the default, the fourth 6 * 8 = 48 times.
Ulimf Functions::VillageBuildGoldPrice(int count) {
  if (count < 2) return Ulimf();
  Ulimf price = Ulimf(D(Table().town_cost_default()));
  for (int c = 3; c <= count; ++c) price = price * D(2) * D(c);
  return price;
}

Ulimf Functions::VillageUpgradeGoldPrice(int level) {
  Ulimf price = Ulimf(D(Table().town_gold_default()));
  for (int l = 3; l <= level; ++l) price = VillageUpgradeGoldPrice(l, price);
  return price;
}

// prevPrice must be the price of upgradeLevel - 1. Levels below 3 cost the default, which starts
// the chain.
Ulimf Functions::VillageUpgradeGoldPrice(int upgradeLevel, const Ulimf& prevPrice) {
  const EgyptState& s = Table();
  if (upgradeLevel < 3) return Ulimf(D(s.town_gold_default()));
  int k = upgradeLevel - 1;
  // The step counts from k, one below the target level: with a mod of 10 the first increase comes
  // at upgrade level 11, not 10.
  int a = (k / s.town_gold_mod()) * s.town_gold_mgn() + 1;
  return Ulimf(D(s.town_gold_default())) * D(a) * D(k) + prevPrice * D(s.town_gold_up());
}

Ulimf Functions::VillageUpgradeSolarPrice(int level) {
  Ulimf price = Ulimf(D(Table().town_sun_default()));
  for (int l = 3; l <= level; ++l) price = VillageUpgradeSolarPrice(l, price);
  return price;
}

Ulimf Functions::VillageUpgradeSolarPrice(int upgradeLevel, const Ulimf& prevPrice) {
  const EgyptState& s = Table();
  if (upgradeLevel < 3) return Ulimf(D(s.town_sun_default()));
  int k = upgradeLevel - 1;
  int a = (k / s.town_sun_mod()) * s.town_sun_mgn() + 1;
  // Unlike gold, the previous price is added without a growth factor. While a is 1 and the default
  // is d, level 3 costs 2d + d = 3d and level 4 costs 3d + 3d = 6d.
  return Ulimf(D(s.town_sun_default())) * D(a) * D(k) + prevPrice;
}

Ulimf Functions::SolarPowerProduction(Pyramid_Level pyramidLevel) {
  const EgyptState& s = Table();
  Ulimf product = Ulimf(D(s.sun_product_default()));
  // Each level adds its own number times the upgrade value, so level 3 yields the default plus (1
  // + 2 + 3) = 6 upgrades.
  for (int l = 1; l <= static_cast<int>(pyramidLevel); ++l) product = product + D(l * s.sun_product_upgrade());
  return product;
}

// Level 7 is the anchor, computed from the panel figures; each lower level recurses upward to it
// and divides on the way back. Changing one panel value therefore shifts the whole ladder.
Ulimf Functions::PyramidUpgradeSolar(int level) {
  const EgyptState& s = Table();
  if (level < 0) return Ulimf();
  if (level >= 7) {
    Ulimf u = Ulimf(D(s.pyramid_w() * s.pyramid_w())) / D(s.pannel_wd());
    // This product is formed in float and turned decimal once; regrouping the factors could change
    // its rounding, and with it the prices of all levels.
    float p = s.pannel_module() * static_cast<float>(s.pannel_product()) * static_cast<float>(s.pannel_hour()) * 365.0f;
    u = u * D(p);
    u.remainder = Decimal();
    u.intList[0] = 0;
    return u;
  }
  // The divisor grows away from the top: sun_reduce_per times 1 at level 6, times 2 at level 5, up
  // to times 7 at level 0.
  Ulimf u = PyramidUpgradeSolar(level + 1) / (D(7 - level) * D(s.sun_reduce_per()));
  u = u * kTenth;
  // Dropping the fraction of a tenth rounds down to a multiple of ten: 1234 becomes 123.4, then
  // 123, then 1230. Lower levels divide this rounded value.
  u.remainder = Decimal();
  return u * D(10);
}

Ulimf Functions::PyramidUpgradeSolarPowerPrice(int level) {
  // Levels 1 to 7 map to list entries 0 to 6; the check keeps level - 1 inside pannel_mgn.
  if (level < 1 || level > 7) return Ulimf();
  return PyramidUpgradeSolar(level) * (D(Table().pannel_mgn()[static_cast<size_t>(level - 1)]) + D(1));
}

Ulimf Functions::PyramidUpgradeGoldPrice(int level) {
  if (level < 1 || level > 7) return Ulimf();
  const std::vector<int>& cost = Table().pyramid_cost();
  Ulimf s = PyramidUpgradeSolarPowerPrice(level);
  // Each level follows solar price * cost * level. Levels 1 and 2 also pass through Ceil before
  // the level factor is applied, level 2 on a tenth of the amount, which D(10) then scales back.
  if (level == 1) {
    Ulimf u = s * D(cost[0]);
    u.Ceil(1);
    return u * D(1);
  }
  if (level == 2) {
    Ulimf u = s * D(cost[1]) * kTenth;
    u.Ceil(1);
    return u * D(10) * D(2);
  }
  return s * D(cost[static_cast<size_t>(level - 1)]) * D(level);
}

Ulimf Functions::GetPyramidUpgradeSolarPowerPrice(Pyramid_Level level) {
  Ulimf u = PyramidUpgradeSolarPowerPrice(static_cast<int>(level));
  u.RemoveUnderUnit();
  return u;
}

Ulimf Functions::GetPyramidUpgradeGoldPrice(Pyramid_Level level) {
  Ulimf u = PyramidUpgradeGoldPrice(static_cast<int>(level));
  u.RemoveUnderUnit();
  return u;
}

Ulimf Functions::SpecialBuildingSolarPrice(SpecialBuildingType type) {
  const EgyptState& s = Table();
  int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(SpecialBuildingType::Count)) return Ulimf();
  Decimal sunCost = D(s.building_sunCost()[static_cast<size_t>(t)]);
  // These two use neither the row table nor their index; the general form would multiply by their
  // row factor of 0 and give a zero price.
  if (type == SpecialBuildingType::PigeonHouse || type == SpecialBuildingType::Hotel)
    return SolarPowerProduction(Pyramid_Level::Pyramid_Level_1) * D(s.sun_mod_default()) * sunCost;
  const SpecialPriceRow& row = kSpecialPriceRows[t];
  // The enum value is itself a factor. For value 2, row {1, 2} gives production at pyramid level 1
  // * sun_mod_default * 2 * sunCost * 2.
  return SolarPowerProduction(row.pyramidLevel) * D(s.sun_mod_default()) * D(t) * sunCost * D(row.factor);
}

Ulimf Functions::SpecialBuildingGoldPrice(SpecialBuildingType type) {
  int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(SpecialBuildingType::Count)) return Ulimf();
  // Built on the untrimmed solar price, so trimming happens once, in the Get... variant.
  return SpecialBuildingSolarPrice(type) * D(Table().building_goldCost()[static_cast<size_t>(t)]);
}

Ulimf Functions::GetSpecialBuildingGoldPrice(SpecialBuildingType type) {
  Ulimf u = SpecialBuildingGoldPrice(type);
  u.RemoveUnderUnit();
  return u;
}

Ulimf Functions::GetSpecialBuildingSolarPrice(SpecialBuildingType type) {
  Ulimf u = SpecialBuildingSolarPrice(type);
  u.RemoveUnderUnit();
  return u;
}

Ulimf Functions::SpecialBuildingUpgradeSolarPrice(SpecialBuildingType type, int level) {
  // Level 2 costs the build price again, level 3 twice that; level 1 gives zero.
  return D(level - 1) * SpecialBuildingSolarPrice(type);
}

TimeSpan Functions::GetDormantTime(int level) {
  const std::vector<int>& minutes = Table().hotel_time_lv();
  if (level < 1 || minutes.empty()) return TimeSpan();
  size_t i = static_cast<size_t>(level - 1);
  // Levels past the end of the list keep the last capacity.
  if (i >= minutes.size()) i = minutes.size() - 1;
  return TimeSpan(0, 0, minutes[i], 0);
}

float Functions::GetSpecialBuidlingSolarBuff(int level) {
  const EgyptState& s = Table();
  if (level == 1) return static_cast<float>(s.sun_mod_default());
  return s.sun_mod_up() * static_cast<float>(level - 1) + static_cast<float>(s.sun_mod_default());
}

Ulimf Functions::TapReward(int level) {
  const EgyptState& s = Table();
  Ulimf reward = Ulimf(D(s.tap_default()));
  // Levels below 2 earn just tap_default; level 4 adds tap_up three times.
  for (int l = 2; l <= level; ++l) reward = reward + D(s.tap_up());
  return reward;
}

RewardType Functions::CoinToss() {
  return eng::GetDevice().Rng().Range(0, 2) == 1 ? RewardType::Solar : RewardType::Gold;
}

// Pairs each pyramid level with the special building the player may be saving for, so the reward
// can follow the next purchase. The first Nile reward is fixed to Gold, as is a level outside 0 to
// 7.
RewardType Functions::GetNileReward(const NileRewardInputs& player) {
  using T = SpecialBuildingType;
  if (player.isFirstNile) return RewardType::Gold;
  switch (player.currentPyramidLevel) {
    case 0: return GetPyramidLevelToNileReward(player, 0, T::PigeonHouse, T::None);
    case 1: return GetPyramidLevelToNileReward(player, 1, T::TutankHamen, T::None);
    case 2: return GetPyramidLevelToNileReward(player, 2, T::LuxorTemple, T::None);
    case 3: return GetPyramidLevelToNileReward(player, 3, T::AbuSimbel, T::None);
    case 4: return GetPyramidLevelToNileReward(player, 4, T::Eduf, T::None);
    case 5: return GetPyramidLevelToNileReward(player, 5, T::Karnak, T::None);
    case 6: return GetPyramidLevelToNileReward(player, 6, T::Sphinx, T::Ra);
    case 7: return GetPyramidLevelToNileReward(player, 7, T::None, T::None);
    default: return RewardType::Gold;
  }
}

RewardType Functions::GetPyramidLevelToNileReward(const NileRewardInputs& player, int level, SpecialBuildingType type1,
                                                  SpecialBuildingType type2) {
  // With no state callback set nothing counts as buildable, and the choice falls to the pyramid
  // upgrade.
  auto buildable = [&](SpecialBuildingType t) {
    return t != SpecialBuildingType::None && player.specialBuildingState &&
           player.specialBuildingState(t) == Building_Direction::Buildable;
  };
  if (level >= 7) return CoinToss();
  int target = level + 1;
  // Level 6 has two candidates: the first is tried here, then the second takes its place for the
  // shared check below. If neither is buildable, the upgrade to level 7 decides.
  if (level == 6) {
    if (buildable(type1))
      return GetNileRewardType(player, GetSpecialBuildingGoldPrice(type1), GetSpecialBuildingSolarPrice(type1));
    type1 = type2;
    target = 7;
  }
  if (buildable(type1))
    return GetNileRewardType(player, GetSpecialBuildingGoldPrice(type1), GetSpecialBuildingSolarPrice(type1));
  return GetNileRewardType(player, GetPyramidUpgradeGoldPrice(target), GetPyramidUpgradeSolarPowerPrice(target));
}

RewardType Functions::GetNileRewardType(const NileRewardInputs& player, const Ulimf& goldPrice,
                                        const Ulimf& solarPrice) {
  bool goldOk = player.currentGold >= goldPrice;
  bool solarOk = player.currentSolar >= solarPrice;
  // Favors the currency the player is short of: with 500 gold against a price of 300 and 10 solar
  // against 40, the reward is Solar. If both or neither suffice, the toss decides.
  if (goldOk == solarOk) return CoinToss();
  return goldOk ? RewardType::Solar : RewardType::Gold;
}
