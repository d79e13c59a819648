/*
 * Checks the texts shown for building and upgrading villages, special buildings and the pyramid:
 * names, descriptions, production, gains and costs. Village and special building figures come from
 * hooks in the controller's static source, which the fixture fills with simple sums, while pyramid
 * and multiplier figures are compared with what Functions returns. The tests hand a TextElement to
 * a controller call and then compare its key and arguments, or its plain text, so no translated
 * words are needed.
 */
#include "core/EgyptUpgradeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/EgyptState.h"
#include "core/Functions.h"

namespace {

using O = std::optional<std::string>;

class EgyptUpgradeControllerTest : public ::testing::Test {
 protected:
  // Runs before each test with a new table and fills the hooks again. This matters because the
  // source is static and keeps what an earlier test left in it.
  void SetUp() override {
    table_ = std::make_unique<EgyptState>();
    std::string error;
    ASSERT_TRUE(table_->Parsing(SANDREACH_DATA_DIR, &error)) << error;
    EgyptUpgradeController::Source& s = EgyptUpgradeController::source;
    // The hooks use different base numbers and add the index, so a result shows which hook was
    // called and with what: 502 can only be the upgrade gold price of village 2.
    s.villageGoldProduction = [](int v) { return Ulimf(Decimal(100 + v)); };
    s.villageUpgradeProduct = [](int v) { return Ulimf(Decimal(10 + v)); };
    s.villageUpgradeGoldPrice = [](int v) { return Ulimf(Decimal(500 + v)); };
    s.villageUpgradeSolarPrice = [](int v) { return Ulimf(Decimal(50 + v)); };
    s.villageBuildPrice = [] { return Ulimf(Decimal(300)); };
    // Reads the count when it is called, so a test can change houses_ halfway through. It holds
    // the fixture's address and is therefore valid only while that test runs.
    s.houseVillageCount = [this] { return houses_; };
    s.specialGoldPrice = [](int b) { return Ulimf(Decimal(700 + b)); };
    s.specialSolarPrice = [](int b) { return Ulimf(Decimal(70 + b)); };
    s.specialUpgradePrice = [](int b) { return Ulimf(Decimal(90 + b)); };
  }

  std::unique_ptr<EgyptState> table_;
  int houses_ = 1;
};

// Arguments that are left out must be empty in the element too, so an unexpected extra argument
// also fails.
void ExpectKey(const TextElement& t, const std::string& key, O first = {}, O second = {}) {
  EXPECT_TRUE(t.isLocalized);
  EXPECT_EQ(t.key, key);
  EXPECT_EQ(t.first, first);
  EXPECT_EQ(t.second, second);
}

}  // namespace

TEST_F(EgyptUpgradeControllerTest, NamesAndDescriptionsByKind) {
  struct Row {
    ToastType type;
    int index;
    const char* name;
    const char* info;
  };
  // The index is part of the name for villages and special buildings, but the pyramid has one
  // fixed name. Among the special buildings, index 1 is described by offline time and indexes 4
  // and 10 by a solar multiplier.
  const Row rows[] = {
      {ToastType::Village_Build, 3, "build_town3_name", "town_product"},
      {ToastType::Village_Upgrade, 0, "build_town0_name", "town_product"},
      {ToastType::Village_MaxLevel, 9, "build_town9_name", "town_product"},
      {ToastType::Special_Build, 1, "build_special1_name", "product_offline"},
      {ToastType::Special_Upgrade, 4, "build_special4_name", "product_sun_multi"},
      {ToastType::Special_MaxLevel, 10, "build_special10_name", "product_sun_multi"},
      {ToastType::Pyramid_Upgrade, 0, "Pyramid_Maxlv", "Pyramid_product"},
      {ToastType::Pyramid_MaxLevel, 0, "Pyramid_Maxlv", "Pyramid_product"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TextElement name, info;
    EgyptUpgradeController::GetNameText(name, r.type, r.index);
    EgyptUpgradeController::GetInfoText(info, r.type, r.index);
    ExpectKey(name, r.name);
    ExpectKey(info, r.info);
  }
  // Values that match no known kind must leave the element as it was, which the text set
  // beforehand makes visible.
  for (int t : {0, 9, -1}) {
    TextElement name;
    name.SetText("untouched");
    EgyptUpgradeController::GetNameText(name, static_cast<ToastType>(t), 1);
    EgyptUpgradeController::GetProduct(name, static_cast<ToastType>(t), 1, 1);
    EXPECT_EQ(name.text, "untouched");
  }
}

TEST_F(EgyptUpgradeControllerTest, CapacityTextShowsHoursAndMinutesOfTheDay) {
  struct Row {
    int minutes;
    const char* key;
    O first, second;
  };
  // Whole hours drop the minutes and times under an hour drop the hours, so 0 shows as "0"
  // minutes. 725 minutes are 12 hours and 5 minutes, and the 5 gets no leading zero.
  const Row rows[] = {{90, "Mark_time", "1", "30"},
                      {120, "Mark_hour", "2", {}},
                      {45, "Mark_min", "45", {}},
                      {725, "Mark_time", "12", "5"},
                      {0, "Mark_min", "0", {}}};
  for (const Row& r : rows) {
    TextElement t;
    EgyptUpgradeController::SetCapacityText(t, TimeSpan(0, 0, r.minutes, 0));
    SCOPED_TRACE(r.minutes);
    ExpectKey(t, r.key, r.first, r.second);
  }
}

TEST_F(EgyptUpgradeControllerTest, HotelTextsUseItsCapacity) {
  const auto& minutes = table_->hotel_time_lv();
  TextElement product, gain;
  EgyptUpgradeController::GetProduct(product, ToastType::Special_Upgrade, 2, 1);
  EgyptUpgradeController::GetProductIncreaseProduct(gain, ToastType::Special_Upgrade, 2, 1);
  TextElement want, wantGain;
  // Levels count from 1 and the list from 0, so level 2 reads entry 1. The gain is the difference
  // from level 1, which is entry 0.
  EgyptUpgradeController::SetCapacityText(want, TimeSpan(0, 0, minutes[1], 0));
  EgyptUpgradeController::SetCapacityText(wantGain, TimeSpan(0, 0, minutes[1] - minutes[0], 0));
  ExpectKey(product, want.key, want.first, want.second);
  ExpectKey(gain, wantGain.key, wantGain.first, wantGain.second);
}

TEST_F(EgyptUpgradeControllerTest, MultiplierTextsUseTheShortFloatForm) {
  float l3 = Functions::GetSpecialBuidlingSolarBuff(3), l2 = Functions::GetSpecialBuidlingSolarBuff(2);
  TextElement product, gain;
  EgyptUpgradeController::GetProduct(product, ToastType::Special_Build, 3, 4);
  EgyptUpgradeController::GetProductIncreaseProduct(gain, ToastType::Special_Upgrade, 3, 4);
  ExpectKey(product, "Mark_multi", EgyptUpgradeController::FloatText(l3));
  // The gain at level 3 is the multiplier of level 3 minus that of level 2, subtracted as floats
  // before it is turned into text.
  ExpectKey(gain, "Mark_multi", EgyptUpgradeController::FloatText(l3 - l2));

  struct Row {
    float v;
    const char* text;
  };
  // The short form hides float noise, so 0.1f + 0.2f reads "0.3", and it drops a fraction of zero,
  // so 2.0 reads "2".
  const Row rows[] = {{1.5f, "1.5"},        {2.0f, "2"},       {0.15f, "0.15"}, {2.25f, "2.25"},
                      {0.1f + 0.2f, "0.3"}, {12.75f, "12.75"}, {-0.5f, "-0.5"}};
  for (const Row& r : rows) EXPECT_EQ(EgyptUpgradeController::FloatText(r.v), r.text);
}

TEST_F(EgyptUpgradeControllerTest, VillageTextsComeFromTheWorld) {
  TextElement product, gain, maxed;
  EgyptUpgradeController::GetProduct(product, ToastType::Village_Upgrade, 5, 2);
  EgyptUpgradeController::GetProductIncreaseProduct(gain, ToastType::Village_Upgrade, 5, 2);
  EgyptUpgradeController::GetProductIncreaseProduct(maxed, ToastType::Village_MaxLevel, 5, 2);
  ExpectKey(product, "Time_persec", Ulimf::UlimfToString(Ulimf(Decimal(102))));
  ExpectKey(gain, "Mark_plussec", Ulimf::UlimfToString(Ulimf(Decimal(12))));
  // At the top level there is no next gain to show, so the gain text becomes the full production,
  // 100 + 2, with the per-second key.
  ExpectKey(maxed, "Time_persec", Ulimf::UlimfToString(Ulimf(Decimal(102))));
}

TEST_F(EgyptUpgradeControllerTest, PyramidTextsShowSolarProduction) {
  TextElement product, gain, top;
  EgyptUpgradeController::GetProduct(product, ToastType::Pyramid_Upgrade, 3, 0);
  EgyptUpgradeController::GetProductIncreaseProduct(gain, ToastType::Pyramid_Upgrade, 3, 0);
  EgyptUpgradeController::GetProductIncreaseProduct(top, ToastType::Pyramid_MaxLevel, 2, 0);
  ExpectKey(product, "Time_persec", Functions::SolarPowerProduction(3).ToString());
  ExpectKey(gain, "Mark_plussec", (Functions::SolarPowerProduction(3) - Functions::SolarPowerProduction(2)).ToString());
  // The call passes level 2 but the text shows the production of level 7, so the top level's
  // figure is used whatever level is given.
  ExpectKey(top, "Time_persec", Functions::SolarPowerProduction(7).ToString());
}

TEST_F(EgyptUpgradeControllerTest, CostTextsByKind) {
  TextElement single;
  EgyptUpgradeController::GetSingleCostText(single, ToastType::Village_Build, 1, 0);
  // With one village counted, building is free and the element gets a localized key. With two, it
  // holds the plain price of 300 instead.
  ExpectKey(single, "Button_freebuild");
  houses_ = 2;
  EgyptUpgradeController::GetSingleCostText(single, ToastType::Village_Build, 1, 0);
  EXPECT_FALSE(single.isLocalized);
  EXPECT_EQ(single.text, Ulimf::UlimfToString(Ulimf(Decimal(300))));
  EgyptUpgradeController::GetSingleCostText(single, ToastType::Special_Upgrade, 3, 6);
  // The price is 90 + 6 for building 6; the level 3 that is passed doesn't enter into the hook's
  // sum.
  EXPECT_EQ(single.text, Ulimf::UlimfToString(Ulimf(Decimal(96))));
  single.SetText("kept");
  EgyptUpgradeController::GetSingleCostText(single, ToastType::Pyramid_Upgrade, 3, 0);
  // The pyramid costs both gold and solar power, so the single-cost call must leave the text
  // alone.
  EXPECT_EQ(single.text, "kept");

  struct Row {
    ToastType type;
    int level, index;
    std::string gold, solar;
  };
  // Upgrading a special building has one price, so the two-cost call must change neither element.
  // The other rows pair the gold and solar hooks for the same index, such as 705 and 75 for
  // building 5.
  const Row rows[] = {
      {ToastType::Village_Upgrade, 4, 2, Ulimf::UlimfToString(Ulimf(Decimal(502))),
       Ulimf::UlimfToString(Ulimf(Decimal(52)))},
      {ToastType::Special_Build, 1, 5, Ulimf::UlimfToString(Ulimf(Decimal(705))),
       Ulimf::UlimfToString(Ulimf(Decimal(75)))},
      {ToastType::Pyramid_Upgrade, 3, 0, Functions::GetPyramidUpgradeGoldPrice(3).ToString(),
       Functions::GetPyramidUpgradeSolarPowerPrice(3).ToString()},
      {ToastType::Special_Upgrade, 3, 5, "kept", "kept"},
  };
  for (const Row& r : rows) {
    TextElement gold, solar;
    gold.SetText("kept");
    solar.SetText("kept");
    EgyptUpgradeController::GetDoubleCostText(gold, solar, r.type, r.level, r.index);
    EXPECT_EQ(gold.text, r.gold) << static_cast<int>(r.type);
    EXPECT_EQ(solar.text, r.solar) << static_cast<int>(r.type);
  }
}

TEST_F(EgyptUpgradeControllerTest, MissingWorldHooksGiveZero) {
  // Clears the hooks. The controller must then treat a missing one as zero instead of calling it,
  // and the next SetUp fills them again.
  EgyptUpgradeController::source = {};
  TextElement t;
  EgyptUpgradeController::GetProduct(t, ToastType::Village_Build, 1, 0);
  ExpectKey(t, "Time_persec", Ulimf::UlimfToString(Ulimf()));
}
