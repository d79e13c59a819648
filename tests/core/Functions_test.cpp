/*
 * Checks the price, production and reward formulas of Functions against amounts worked out by
 * hand, and checks on the shipped balance that costs do not fall. The fixture loads the shipped
 * XML table before each test, and a test that needs round numbers calls Load again with
 * replacements. The formulas take no table argument and work from the process instance, so Load
 * has to come before the calls and before an expected value is taken from S(). Whole expected
 * amounts are mostly built group by group with U.
 */
#include "core/Functions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "core/EgyptState.h"
#include "engine/Device.h"

namespace {

// Binary mode keeps the bytes as they are in the file. A file that cannot be opened gives an empty
// string here, and a replacement key then fails its search in Load.
std::string ShippedText() {
  std::ifstream in(std::string(SANDREACH_DATA_DIR) + "/Data/sandreach_stat0.xml", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits a whole number into base-1000 groups, lowest first: 1,220 becomes {220, 1}.
Ulimf U(long long v) {
  // Values of the tests stay within what Ulimf(decimal) accepts or are built from groups.
  Ulimf u;
  u.intList.clear();
  // The loop below pushes nothing for 0, so zero gets its single group here.
  if (v == 0) u.intList.push_back(0);
  while (v != 0) {
    u.intList.push_back(static_cast<int32_t>(v % 1000));
    v /= 1000;
  }
  return u;
}

// The shipped table, or the shipped table with some values replaced, as the process instance.
class FunctionsTest : public ::testing::Test {
 protected:
  // Starts from the file's text each time, so replacements of an earlier call do not carry over
  // and a test has to pass its full map again. The ASSERT macros leave only this function: a
  // failure during SetUp keeps the test body from running, but after a failed call inside a body
  // the body goes on.
  void Load(const std::map<std::string, std::string>& values = {}) {
    std::string text = ShippedText();
    for (const auto& [key, value] : values) {
      // The key enters the pattern unescaped and the value serves as a replacement format, so
      // regex signs in a key or a $ in a value would be interpreted.
      std::regex re("<" + key + ">[^<]*</" + key + ">");
      // regex_replace returns the text unchanged when nothing matches, so without this check a
      // misspelt key would let the test run on the shipped value.
      ASSERT_TRUE(std::regex_search(text, re)) << key;
      text = std::regex_replace(text, re, "<" + key + ">" + value + "</" + key + ">");
    }
    // The old table is destroyed and the instance reset before the next table is built, because
    // the new one must end up as the instance.
    table_.reset();
    EgyptState::ResetInstance();
    table_ = std::make_unique<EgyptState>();
    std::string error;
    ASSERT_TRUE(table_->LoadFromText(text, &error)) << error;
    ASSERT_TRUE(table_->IsInstance());
  }
  void SetUp() override { Load(); }
  // The Nile test installs a device that lives on its stack, so the pointer must not stay set for
  // later tests.
  void TearDown() override { eng::SetDevice(nullptr); }
  // The reference holds until the next Load, which destroys the table.
  const EgyptState& S() const { return *table_; }

  std::unique_ptr<EgyptState> table_;
};

}  // namespace

TEST_F(FunctionsTest, VillageProductionRoundsGrowthUpToTens) {
  // The expected numbers follow previous x 1.15, rounded up to tens, plus level x base term. Level
  // 2: 5.75 goes to 10, plus 2 x 5 is 20. Level 11: 560 x 1.15 = 644 goes to 650, plus 11 x 7 is
  // 727.
  Load({{"gold_product_default", "5"},
        {"gold_product_up", "1.15"},
        {"gold_product_mod", "10"},
        {"gold_product_mgn", "0.5"}});
  // Level 10: the base term 5 x 1.5 = 7.5 loses its fraction before x 10, giving 70.
  const long long want[] = {5, 20, 45, 80, 125, 180, 245, 330, 425, 560, 727};
  for (int level = 1; level <= 11; ++level)
    EXPECT_EQ(Functions::VillageGoldProduction(level), U(want[level - 1])) << "level " << level;
}

TEST_F(FunctionsTest, VillageUpgradeGoldPriceKeepsItsFraction) {
  // The prices follow previous x 1.2 plus (level - 1) x 100: 120 + 200 = 320, then 384 + 300 =
  // 684.
  Load({{"town_gold_default", "100"}, {"town_gold_up", "1.2"}, {"town_gold_mod", "5"}, {"town_gold_mgn", "1"}});
  EXPECT_EQ(Functions::VillageUpgradeGoldPrice(2), U(100));
  EXPECT_EQ(Functions::VillageUpgradeGoldPrice(3), U(320));
  EXPECT_EQ(Functions::VillageUpgradeGoldPrice(4), U(684));
  // 684 x 1.2 + 400 = 1,220.8. U builds whole numbers only, so the groups and the remainder,
  // mantissa 8 at scale 1, are checked apart.
  Ulimf five = Functions::VillageUpgradeGoldPrice(5);
  EXPECT_EQ(five.intList.size(), 2u);
  EXPECT_EQ(five.intList[0], 220);
  EXPECT_EQ(five.intList[1], 1);
  EXPECT_EQ(five.remainder, Decimal::FromBits(8, 0, 0, 1u << Decimal::ScaleShift)) << five;  // 1,220.8
}

TEST_F(FunctionsTest, VillageSolarPriceGrowsByAdditionOnly) {
  // Here k is level - 1, and the factor fits a = 1 + 2 x (k / 3) in whole division.
  Load({{"town_sun_default", "10"}, {"town_sun_mod", "3"}, {"town_sun_mgn", "2"}});
  // k = 2: a = 1 -> 10*1*2 + 10 = 30; k = 3: a = 3 -> 90 + 30 = 120; k = 4: a = 3 -> 120 + 120 = 240.
  const long long want[] = {10, 30, 120, 240};
  for (int level = 2; level <= 5; ++level)
    EXPECT_EQ(Functions::VillageUpgradeSolarPrice(level), U(want[level - 2])) << "level " << level;
}

TEST_F(FunctionsTest, BothVillageFormsAgreeUpToHighLevels) {
  for (auto values : {std::map<std::string, std::string>{},
                      std::map<std::string, std::string>{
                          {"gold_product_up", "1.15"}, {"town_gold_up", "1.2"}, {"gold_product_mgn", "0.35"}}}) {
    Load(values);
    Ulimf product = Functions::VillageGoldProduction(1);
    Ulimf gold = Functions::VillageUpgradeGoldPrice(2);
    Ulimf solar = Functions::VillageUpgradeSolarPrice(2);
    for (int level = 2; level <= 200; ++level) {
      // Each step is fed its own last result, so a rounding difference between the two forms would
      // carry on into later levels.
      product = Functions::VillageGoldProduction(level, product);
      ASSERT_EQ(product, Functions::VillageGoldProduction(level)) << "level " << level;
      // Upgrade prices start at level 2, so that level compares the starting values and stepping
      // begins at 3.
      if (level >= 3) {
        gold = Functions::VillageUpgradeGoldPrice(level, gold);
        solar = Functions::VillageUpgradeSolarPrice(level, solar);
      }
      ASSERT_EQ(gold, Functions::VillageUpgradeGoldPrice(level)) << "level " << level;
      ASSERT_EQ(solar, Functions::VillageUpgradeSolarPrice(level)) << "level " << level;
    }
  }
}

TEST_F(FunctionsTest, VillageBuildPriceDoublesTimesCount) {
  Ulimf t = U(S().town_cost_default());
  EXPECT_TRUE(Functions::VillageBuildGoldPrice(1).IsZero());
  EXPECT_EQ(Functions::VillageBuildGoldPrice(2), t);
  // Each count multiplies the previous price by 2 x count: 2 x 3 = 6, then 6 x 2 x 4 = 48.
  EXPECT_EQ(Functions::VillageBuildGoldPrice(3), t * Decimal(6));
  EXPECT_EQ(Functions::VillageBuildGoldPrice(4), t * Decimal(48));
}

TEST_F(FunctionsTest, SolarProductionTapRewardAndBuff) {
  Load({{"sun_product_default", "3"},
        {"sun_product_upgrade", "4"},
        {"tap_default", "2"},
        {"tap_up", "5"},
        {"sun_mod_default", "2"},
        {"sun_mod_up", "0.25"}});
  EXPECT_EQ(Functions::SolarPowerProduction(0), U(3));
  EXPECT_EQ(Functions::SolarPowerProduction(1), U(7));
  // Level n adds n x 4, so level 7 has (1 + 2 + ... + 7) x 4 on top of the default.
  EXPECT_EQ(Functions::SolarPowerProduction(7), U(3 + 28 * 4));
  EXPECT_EQ(Functions::TapReward(1), U(2));
  EXPECT_EQ(Functions::TapReward(4), U(2 + 3 * 5));
  EXPECT_EQ(Functions::GetSpecialBuidlingSolarBuff(1), 2.0f);
  // 2 + 4 x 0.25 = 3. These values are exact in binary, so plain float equality works.
  EXPECT_EQ(Functions::GetSpecialBuidlingSolarBuff(5), 3.0f);
}

// A table small enough to follow by hand: the top pyramid base is 100^2 / 2 x 365 = 1,825,000,
// and each lower level divides by 1, 2, 3, ... (sun_reduce_per 1), rounded down to tens.
TEST_F(FunctionsTest, PyramidPricesFollowTheirRoundingSteps) {
  std::map<std::string, std::string> v = {{"piramid_w", "100"}, {"pannel_wd", "2"},     {"pannel_product", "1"},
                                          {"pannel_hour", "1"}, {"pannel_module", "1"}, {"sun_reduce_per", "1"}};
  for (int i = 0; i < 7; ++i) {
    v["pannel_mgn" + std::to_string(i)] = "0";
    v["pyramid_cost_b" + std::to_string(i)] = "1";
  }
  Load(v);
  struct Row {
    int level;
    long long solar, gold;
  };
  // Bases: 7: 1,825,000; 6: 1,825,000; 5: 912,500; 4: 304,160; 3: 76,040; 2: 15,200; 1: 2,530.
  const Row rows[] = {
      {1, 2'530, 1'000'000},       // gold 2,530 rounded up to the next million by Ceil(1)
      {2, 15'200, 20'000'000},     // 1,520 -> 1,000,000, then x 10 x 2
      {3, 76'040, 228'120},        // x 3
      {4, 304'160, 1'210'000},     // 1,216,640 keeps the top group and the tens below it
      {5, 912'500, 4'560'000},     // 4,562,500
      {6, 1'820'000, 10'950'000},  // solar 1,825,000 shown as 1.82B
      {7, 1'820'000, 12'770'000},  // gold 12,775,000
  };
  // Gold is worked from the base, not from the trimmed solar price: level 6 is 1,825,000 x 6 =
  // 10,950,000, while 1,820,000 x 6 would be 10,920,000.
  for (const Row& r : rows) {
    EXPECT_EQ(Functions::GetPyramidUpgradeSolarPowerPrice(r.level), U(r.solar)) << "level " << r.level;
    EXPECT_EQ(Functions::GetPyramidUpgradeGoldPrice(r.level), U(r.gold)) << "level " << r.level;
  }
  EXPECT_TRUE(Functions::GetPyramidUpgradeGoldPrice(0).IsZero());

  // A first upgrade below a thousand gold is not rounded up at all.
  v["piramid_w"] = "10";
  // The top base is now 10^2 / 2 x 365 = 18,250, and the same divisions lead through 9,120, 3,040,
  // 760 and 150 down to 20 for level 1.
  Load(v);
  EXPECT_LT(Functions::GetPyramidUpgradeGoldPrice(1), U(1000));
}

TEST_F(FunctionsTest, SpecialBuildingPricesUseTheirPyramidLevelAndFactor) {
  std::map<std::string, std::string> v = {
      {"sun_product_default", "2"}, {"sun_product_upgrade", "1"}, {"sun_mod_default", "3"}};
  for (int i = 0; i < 11; ++i) {
    v["building_cost1_b" + std::to_string(i)] = "1";
    // A different factor for each index, so a gold price read from the wrong entry would not match
    // t + 2 below.
    v["building_cost0_b" + std::to_string(i)] = std::to_string(i + 2);
  }
  Load(v);
  // Solar production by pyramid level: 2, 3, 5, 8, 12, 17, 23, 30.
  const long long spp[] = {2, 3, 5, 8, 12, 17, 23, 30};
  struct Row {
    SpecialBuildingType type;
    long long solar;
  };
  const Row rows[] = {
      {SpecialBuildingType::PigeonHouse, 2 * 3},
      {SpecialBuildingType::Hotel, 2 * 3},
      {SpecialBuildingType::TutankHamen, spp[1] * 3 * 2 * 2},
      {SpecialBuildingType::Store, spp[2] * 3 * 3 * 3},
      {SpecialBuildingType::LuxorTemple, spp[2] * 3 * 4 * 3},
      {SpecialBuildingType::AbuSimbel, spp[3] * 3 * 5 * 4},
      {SpecialBuildingType::Bank, spp[4] * 3 * 6 * 5},
      {SpecialBuildingType::Eduf, spp[4] * 3 * 7 * 5},
      {SpecialBuildingType::Karnak, spp[5] * 3 * 8 * 6},
      {SpecialBuildingType::Sphinx, spp[6] * 3 * 9 * 7},
      {SpecialBuildingType::Ra, spp[7] * 3 * 10 * 7},  // the same factor 7 as the Sphinx
  };
  for (const Row& r : rows) {
    int t = static_cast<int>(r.type);
    // Gold multiplies the full solar product and both are trimmed only afterwards; trimming solar
    // first could change the gold amount.
    Ulimf solar = U(r.solar), gold = U(r.solar * (t + 2));
    solar.RemoveUnderUnit();
    gold.RemoveUnderUnit();
    EXPECT_EQ(Functions::GetSpecialBuildingSolarPrice(r.type), solar) << "type " << t;
    EXPECT_EQ(Functions::GetSpecialBuildingGoldPrice(r.type), gold) << "type " << t;
    // The expected upgrade price is left untrimmed: for the Sphinx, 23 x 3 x 9 x 7 = 4,347 gives
    // 13,041.
    EXPECT_EQ(Functions::SpecialBuildingUpgradeSolarPrice(r.type, 4), U(3 * r.solar)) << "type " << t;
  }
  EXPECT_TRUE(Functions::GetSpecialBuildingSolarPrice(SpecialBuildingType::None).IsZero());
}

TEST_F(FunctionsTest, HotelCapacityIsItsLevelsMinutes) {
  const auto& minutes = S().hotel_time_lv();
  for (int level = 1; level <= S().lv_building_max(); ++level)
    EXPECT_EQ(Functions::GetDormantTime(level), TimeSpan(0, 0, minutes[level - 1], 0)) << level;
  EXPECT_EQ(Functions::GetDormantTime(0), TimeSpan());
  // A level above the maximum is held at the last entry of the list, and level 0 gives an empty
  // span.
  EXPECT_EQ(Functions::GetDormantTime(S().lv_building_max() + 3), TimeSpan(0, 0, minutes.back(), 0));
}

TEST_F(FunctionsTest, NileRewardPicksTheCurrencyThePlayerLacks) {
  eng::ManualDevice device;
  eng::SetDevice(&device);
  using T = SpecialBuildingType;
  std::map<T, Building_Direction> states;
  NileRewardInputs p;
  // Captures states by reference, so later changes to the map take effect without setting p again.
  // The count test keeps operator[] from inserting a default state for a type not listed.
  p.specialBuildingState = [&](T t) { return states.count(t) ? states[t] : Building_Direction::Lock; };
  auto rich = [](const Ulimf& price) { return price + Decimal(1); };
  auto poor = [](const Ulimf&) { return Ulimf(); };

  p.isFirstNile = true;
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Gold);
  p.isFirstNile = false;

  // Pyramid_Level_3, Luxor temple not buildable: the upgrade to Pyramid_Level_4 decides.
  p.currentPyramidLevel = 2;
  // The upgrade price is asked for currentPyramidLevel + 1. Gold is one above it and solar is
  // zero, so solar is the lacking currency.
  p.currentGold = rich(Functions::GetPyramidUpgradeGoldPrice(3));
  p.currentSolar = poor(Ulimf());
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Solar);
  p.currentGold = poor(Ulimf());
  p.currentSolar = rich(Functions::GetPyramidUpgradeSolarPowerPrice(3));
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Gold);
  // Buildable Luxor temple: its build prices decide instead.
  states[T::LuxorTemple] = Building_Direction::Buildable;
  p.currentGold = rich(Functions::GetSpecialBuildingGoldPrice(T::LuxorTemple));
  p.currentSolar = Ulimf();
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Solar);

  // Pyramid_Level_7: Sphinx first, then Ra, then the last pyramid upgrade.
  p.currentPyramidLevel = 6;
  p.currentSolar = Ulimf();
  states[T::Sphinx] = Building_Direction::Buildable;
  p.currentGold = rich(Functions::GetSpecialBuildingGoldPrice(T::Sphinx));
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Solar);
  // Completing a building passes the decision on, first to Ra and then to the upgrade to level 7.
  states[T::Sphinx] = Building_Direction::Build_Complete;
  states[T::Ra] = Building_Direction::Buildable;
  p.currentGold = rich(Functions::GetSpecialBuildingGoldPrice(T::Ra));
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Solar);
  states[T::Ra] = Building_Direction::Build_Complete;
  p.currentGold = Ulimf();
  p.currentSolar = rich(Functions::GetPyramidUpgradeSolarPowerPrice(7));
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Gold);

  // Affording both, neither, or the top level: a fair coin from the device.
  for (int level : {0, 7}) {
    p.currentPyramidLevel = level;
    p.currentGold = Ulimf();
    p.currentSolar = Ulimf();
    std::map<RewardType, int> seen;
    // A fair coin gives about 100 of each with a standard deviation near 7, so the bound of 60
    // leaves more than five deviations.
    for (int i = 0; i < 200; ++i) ++seen[Functions::GetNileReward(p)];
    // Checked before the lookups below, since operator[] would add a missing reward to the map.
    EXPECT_EQ(seen.size(), 2u) << "level " << level;
    EXPECT_GT(seen[RewardType::Gold], 60);
    EXPECT_GT(seen[RewardType::Solar], 60);
  }
  p.currentPyramidLevel = 12;
  EXPECT_EQ(Functions::GetNileReward(p), RewardType::Gold);
}

// The shipped balance: no purchase is ever cheaper than the one before it.
TEST_F(FunctionsTest, ShippedPricesNeverFall) {
  // Level 2 has the first upgrade price, so 3 is the first level with one to compare. Prices may
  // stay equal, but production must rise.
  for (int level = 3; level <= S().lv_village_max(); ++level) {
    EXPECT_GE(Functions::VillageUpgradeGoldPrice(level), Functions::VillageUpgradeGoldPrice(level - 1)) << level;
    EXPECT_GE(Functions::VillageUpgradeSolarPrice(level), Functions::VillageUpgradeSolarPrice(level - 1)) << level;
    EXPECT_GT(Functions::VillageGoldProduction(level), Functions::VillageGoldProduction(level - 1)) << level;
  }
  for (int count = 3; count <= 10; ++count)
    EXPECT_GT(Functions::VillageBuildGoldPrice(count), Functions::VillageBuildGoldPrice(count - 1)) << count;
  for (int level = 2; level <= 7; ++level) {
    EXPECT_GT(Functions::GetPyramidUpgradeGoldPrice(level), Functions::GetPyramidUpgradeGoldPrice(level - 1)) << level;
    EXPECT_GT(Functions::GetPyramidUpgradeSolarPowerPrice(level),
              Functions::GetPyramidUpgradeSolarPowerPrice(level - 1))
        << level;
  }
  // Special buildings in the order the pyramid opens them.
  for (int t = 3; t <= 10; ++t) {
    auto type = static_cast<SpecialBuildingType>(t), prev = static_cast<SpecialBuildingType>(t - 1);
    EXPECT_GE(Functions::GetSpecialBuildingSolarPrice(type), Functions::GetSpecialBuildingSolarPrice(prev)) << t;
    EXPECT_GE(Functions::GetSpecialBuildingGoldPrice(type), Functions::GetSpecialBuildingGoldPrice(prev)) << t;
  }
}
