// The special buildings: build and upgrade of each kind through the window with the formulas'
// prices, the solar multiplier and tap reward they add (the Inn adds none), the price charged by
// a second press during the count-up, the Inn's blocking count-up, the Giraffe's discount and the
// night lights.
#include <vector>

#include "core/EgyptUpgradeController.h"
#include "tests/world/BuildingWorld.h"

namespace {

using ST = SpecialBuildingType;

class SpecialBuildingTest : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    P().isTutorialClear = true;
  }
  static Ulimf ExpectedSolar() {
    Decimal m;
    for (int t = 0; t < 11; ++t) {
      const SpecialBuildingStat& s = SB(static_cast<ST>(t));
      if (t != 1 && s.state == Building_Direction::Build_Complete)
        m = m + Decimal::FromFloat(Functions::GetSpecialBuidlingSolarBuff(s.level));
    }
    if (m == Decimal()) m = Decimal(1);
    return Functions::SolarPowerProduction(P().currentPyramidLevel) * m;
  }
};

// Every kind: the build takes both build prices, runs four seconds of progress and the effect,
// then shows the building; two upgrades take their solar prices; solar production and the tap
// reward follow (the Inn adds to neither).
TEST_F(SpecialBuildingTest, EachKindBuildsAndUpgradesAtTheFormulasPrices) {
  for (int t = 0; t < 11; ++t) SetSpecial(static_cast<ST>(t), Building_Direction::Buildable);
  BuildWorld();
  SpecialBuildUIController* panel = SpecialBuildUIController::Instance;
  ASSERT_NE(panel, nullptr);
  for (int t = 0; t < 11; ++t) {
    const ST type = static_cast<ST>(t);
    SCOPED_TRACE("building " + std::to_string(t));
    BuildingController* b = B(type);
    const Ulimf gold = Functions::GetSpecialBuildingGoldPrice(type);
    const Ulimf solar = Functions::GetSpecialBuildingSolarPrice(type);
    EXPECT_TRUE(b->goldPrice == gold && b->solarPrice == solar);
    const Ulimf start = Big();
    Purse(start, start);
    const Ulimf tapBefore = TapRewardManager::Instance->tapReward;
    panel->OpenUI(b);
    panel->OnBuildButton();
    EXPECT_TRUE(P().CurrentGold() == start - gold) << P().CurrentGold().ToString();
    EXPECT_TRUE(P().CurrentSolar() == start - solar);
    EXPECT_EQ(SB(type).state, Building_Direction::Build_Complete);
    EXPECT_TRUE(b->isBuildDirect);
    EXPECT_TRUE(b->timeSlider->activeSelf());
    Run(4.0);
    Run(3.0);  // the build effect, then the building view
    EXPECT_FALSE(b->isBuildDirect);
    EXPECT_EQ(View(b), b->buildingObject);
    EXPECT_FALSE(b->timeSlider->activeSelf());
    EXPECT_TRUE(SolarPowerManager::Instance->solarAmount == ExpectedSolar());
    const Ulimf tapAfter = TapRewardManager::Instance->tapReward;
    if (type == ST::Hotel)
      EXPECT_TRUE(tapAfter == tapBefore);
    else
      EXPECT_TRUE(tapAfter == tapBefore + Functions::TapReward(1));
    for (int level = 2; level <= 3; ++level) {
      Ulimf price = Functions::SpecialBuildingUpgradeSolarPrice(type, level);
      price.RemoveUnderUnit();  // cut below the unit the window shows
      Purse(start, start);
      panel->OpenUI(b);
      EXPECT_TRUE(panel->solarPrice == price) << panel->solarPrice.ToString() << " != " << price.ToString();
      panel->OnBuildButton();
      EXPECT_EQ(SB(type).level, level);
      EXPECT_TRUE(P().CurrentSolar() == start - price);
      EXPECT_TRUE(P().CurrentGold() == start);  // upgrades cost solar power only
      EXPECT_TRUE(SolarPowerManager::Instance->solarAmount == ExpectedSolar());
      Run(1.0);
    }
    panel->CloseUI();
    Run(0.3);
  }
}

// Short funds: each case gives its alert and changes nothing.
TEST_F(SpecialBuildingTest, ShortFundsGiveTheirAlertAndChangeNothing) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Buildable);
  SetSpecial(ST::Store, Building_Direction::Build_Complete, 4);
  BuildWorld();
  SpecialBuildUIController* panel = SpecialBuildUIController::Instance;
  const Ulimf gold = Functions::GetSpecialBuildingGoldPrice(ST::PigeonHouse);
  const Ulimf solar = Functions::GetSpecialBuildingSolarPrice(ST::PigeonHouse);
  struct Case {
    Ulimf gold, solar;
    const char* alert;
  };
  const Ulimf one(Decimal(1));
  const std::vector<Case> cases = {
      {gold - one, solar - one, "cost_info2"}, {gold - one, solar, "cost_info0"}, {gold, solar - one, "cost_info1"}};
  for (const Case& c : cases) {
    Purse(c.gold, c.solar);
    panel->OpenUI(B(ST::PigeonHouse));
    panel->OnBuildButton();
    EXPECT_EQ(SB(ST::PigeonHouse).state, Building_Direction::Buildable);
    EXPECT_TRUE(P().CurrentGold() == c.gold && P().CurrentSolar() == c.solar);
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
    Run(1.1);
  }
  // A built one short of solar: LackOfSolar; at the top level: Disable_Build, nothing charged.
  Purse(Big(), Ulimf());
  panel->OpenUI(B(ST::Store));
  panel->OnBuildButton();
  EXPECT_EQ(SB(ST::Store).level, 4);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info1"});
  Run(1.1);
  SB(ST::Store).level = table_->lv_building_max();
  Purse(Big(), Big());
  panel->OpenUI(B(ST::Store));
  panel->OnBuildButton();
  EXPECT_EQ(SB(ST::Store).level, table_->lv_building_max());
  EXPECT_TRUE(P().CurrentSolar() == Big());
  EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info3"});
}

// During the count-up the window still shows the price it laid out; a second press must charge
// the level being bought, and no press goes past the top level.
TEST_F(SpecialBuildingTest, ASecondPressDuringTheCountUpPaysTheLevelBeingBought) {
  const int max = table_->lv_building_max();
  SetSpecial(ST::Store, Building_Direction::Build_Complete, max - 2);
  BuildWorld();
  SpecialBuildUIController* panel = SpecialBuildUIController::Instance;
  Purse(Big(), Big());
  panel->OpenUI(B(ST::Store));
  const Ulimf first = Functions::SpecialBuildingUpgradeSolarPrice(ST::Store, max - 1);
  const Ulimf second = Functions::SpecialBuildingUpgradeSolarPrice(ST::Store, max);
  ASSERT_FALSE(first == second);
  panel->OnBuildButton();
  Run(0.1);  // within the count-up: the shown price is still the first one
  EXPECT_TRUE(panel->solarPrice == first);
  panel->OnBuildButton();
  EXPECT_EQ(SB(ST::Store).level, max);
  EXPECT_TRUE(P().CurrentSolar() == Big() - first - second);
  panel->OnBuildButton();  // at the top: nothing more
  EXPECT_EQ(SB(ST::Store).level, max);
  EXPECT_TRUE(P().CurrentSolar() == Big() - first - second);
}

// The Inn's count-up blocks presses for its 0.75 s; it shows no multiplier and adds no solar.
TEST_F(SpecialBuildingTest, TheInnsCountUpBlocksPressesAndItAddsNoSolar) {
  SetSpecial(ST::Hotel, Building_Direction::Build_Complete, 2);
  BuildWorld();
  SpecialBuildUIController* panel = SpecialBuildUIController::Instance;
  const Ulimf before = SolarPowerManager::Instance->solarAmount;
  Purse(Big(), Big());
  panel->OpenUI(B(ST::Hotel));
  EXPECT_TRUE(panel->hotelInfo->activeSelf());
  EXPECT_FALSE(panel->othersInfo->activeSelf());
  panel->OnBuildButton();
  EXPECT_EQ(SB(ST::Hotel).level, 3);
  EXPECT_TRUE(panel->isUpgrade);
  panel->OnBuildButton();  // blocked
  EXPECT_EQ(SB(ST::Hotel).level, 3);
  Run(0.9);
  EXPECT_FALSE(panel->isUpgrade);
  panel->OnBuildButton();
  EXPECT_EQ(SB(ST::Hotel).level, 4);
  EXPECT_TRUE(SolarPowerManager::Instance->solarAmount == before);
  // The text is the hours of its level, in the short form.
  Run(0.9);
  auto* loc = panel->hotel_productText->gameObject()->GetComponent<LocalizationTextSetting>();
  EXPECT_EQ(loc->GetKey(), "Mark_hour");
  const std::string hours =
      EgyptUpgradeController::FloatText(static_cast<float>(Functions::GetDormantTime(4).TotalHours()));
  EXPECT_NE(panel->hotel_productText->text().find(hours), std::string::npos) << panel->hotel_productText->text();
}

// The Giraffe's discount lowers every building's next price at once.
TEST_F(SpecialBuildingTest, TheGiraffeLowersEveryUpgradePrice) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Build_Complete, 3);
  SetSpecial(ST::Bank, Building_Direction::Build_Complete, 7);
  BuildWorld();
  const Ulimf pigeon = B(ST::PigeonHouse)->upgradePrice, bank = B(ST::Bank)->upgradePrice;
  EXPECT_TRUE(pigeon == Functions::SpecialBuildingUpgradeSolarPrice(ST::PigeonHouse, 4));
  AnimalState& giraffe = P().animalState[AnimalType::Giraffe];
  giraffe.isUnlock = true;
  giraffe.level = 1;
  SpecialBuildingContainer::Instance->GetUpgradeSetting();
  const float s = table_->Skill_animal().at(AnimalType::Giraffe)[0];
  for (auto [type, old] : {std::pair{ST::PigeonHouse, pigeon}, std::pair{ST::Bank, bank}}) {
    Ulimf expected = old * (Decimal(1) - Decimal::FromFloat(s) / Decimal(100));
    expected.RemoveUnderUnit();
    EXPECT_TRUE(B(type)->upgradePrice == expected) << B(type)->upgradePrice.ToString() << " != " << expected.ToString();
    EXPECT_TRUE(B(type)->upgradePrice < old);
  }
}

// Night lights: only built buildings with lights, never the four plain ones, not during a build.
TEST_F(SpecialBuildingTest, NightLightsSwitchOnlyWhereTheyBelong) {
  for (int t = 0; t < 11; ++t) SetSpecial(static_cast<ST>(t), Building_Direction::Build_Complete);
  SetSpecial(ST::Ra, Building_Direction::Buildable);
  BuildWorld();
  SpecialBuildingContainer::Instance->GetNightEffect(true);
  for (int t = 0; t < 11; ++t) {
    BuildingController* b = B(static_cast<ST>(t));
    const bool expected = t == 2 || t == 4 || (t >= 7 && t <= 9);
    EXPECT_EQ(b->nightEffect != nullptr && b->nightEffect->activeSelf(), expected) << "building " << t;
  }
  SpecialBuildingContainer::Instance->GetNightEffect(false);
  EXPECT_FALSE(B(ST::Karnak)->nightEffect->activeSelf());
}

// The hammer shows over a buildable plot while both prices are in the purse, and goes again.
TEST_F(SpecialBuildingTest, TheHammerFollowsThePurse) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Buildable);
  BuildWorld();
  BuildingController* b = B(ST::PigeonHouse);
  EXPECT_EQ(View(b), b->constructorObject);
  Purse(b->goldPrice, b->solarPrice);
  Run(0.5);
  EXPECT_TRUE(b->isBuildableIconShow);
  EXPECT_TRUE(b->buildableHammer->activeSelf());
  P().SetCurrentSolar(b->solarPrice - Ulimf(Decimal(1)));
  Run(0.5);
  EXPECT_FALSE(b->isBuildableIconShow);
  EXPECT_FALSE(b->buildableHammer->activeSelf());
}

}  // namespace
