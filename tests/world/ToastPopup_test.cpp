// The building toast's choice on small fixtures (nothing affordable, a village cheaper than a
// monument, the pyramid ready, the upgrades' tie rules), carrying a proposal out, holding it
// down until the money runs out, and hiding for good once everything is done.
#include <vector>

#include "tests/world/BuildingWorld.h"

namespace {

using ST = SpecialBuildingType;
using VT = VillageType;

class ToastTest : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    P().isTutorialClear = true;
  }
  static ToastPopupUIController* T() { return ToastPopupUIController::Instance; }
  static ToastType Pick() {
    const auto p = T()->PickProposal();
    return p ? p->toastType : ToastType::None;
  }
};

TEST_F(ToastTest, NothingAffordableFoldsTheToast) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Buildable);
  SetBuilt(VT::Neo_Abydos, 3);
  S(VT::Luxor).state = Building_Direction::Buildable;
  P().houseVillageCount = 2;  // the next village costs gold
  BuildWorld();
  Purse(Ulimf(), Ulimf());
  T()->ShowToastPopup(true);
  EXPECT_FALSE(T()->GetCurrentToastInfo().has_value());
  EXPECT_EQ(T()->toastDir(), ToastDirection::None);
  EXPECT_FALSE(T()->GetIsToastPopupFold());
  EXPECT_FALSE(T()->isAllUpgrade);
  T()->GetUpgrade();  // a tap without a proposal does nothing
  EXPECT_EQ(S(VT::Neo_Abydos).level, 3);
}

// The rules in order: the pyramid, a monument to build, a village to build, a monument upgrade, a
// village upgrade; each case is affordable up to the rule it names.
TEST_F(ToastTest, TheFirstRuleThatFindsSomethingWins) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Buildable);
  SetSpecial(ST::Hotel, Building_Direction::Buildable);
  SetSpecial(ST::Store, Building_Direction::Build_Complete, 2);
  SetBuilt(VT::Neo_Abydos, 3);
  S(VT::Luxor).state = Building_Direction::Buildable;
  P().houseVillageCount = 2;
  BuildWorld();
  ToastPopupUIController* t = T();
  const Ulimf villageBuild = AllVillageContainer::Instance->GetBuildPrice();
  const Ulimf pigeonGold = B(ST::PigeonHouse)->goldPrice, pigeonSolar = B(ST::PigeonHouse)->solarPrice;
  const Ulimf storeUp = B(ST::Store)->upgradePrice;
  const Ulimf abydosGold = AllVillageContainer::Instance->GetVillageUpgradeGoldPrice(VT::Neo_Abydos);
  const Ulimf abydosSolar = AllVillageContainer::Instance->GetVillageUpgradeSolarPrice(VT::Neo_Abydos);
  ASSERT_TRUE(villageBuild < pigeonGold);  // a village is cheaper than the Dovecote
  // Only the village upgrade.
  Purse(abydosGold, abydosSolar);
  if (abydosGold < villageBuild && abydosSolar < storeUp) EXPECT_EQ(Pick(), ToastType::Village_Upgrade);
  // Gold for a village but solar short of the Dovecote: the village build.
  Purse(villageBuild, Ulimf());
  EXPECT_EQ(Pick(), ToastType::Village_Build);
  EXPECT_EQ(t->PickProposal()->type, static_cast<int>(VT::Luxor));
  EXPECT_EQ(t->PickProposal()->level, 1);
  // Solar for the Store's upgrade but no gold: the monument upgrade with the next level.
  Purse(Ulimf(), storeUp);
  EXPECT_EQ(Pick(), ToastType::Special_Upgrade);
  EXPECT_EQ(t->PickProposal()->level, 3);
  EXPECT_TRUE(t->PickProposal()->solarPrice == storeUp);
  // Both monuments affordable: the higher type (the Inn) is proposed to build.
  Purse(Big(), Big());
  EXPECT_EQ(Pick(), ToastType::Special_Build);
  EXPECT_EQ(t->PickProposal()->type, static_cast<int>(ST::Hotel));
  // Only the Dovecote's prices: the Dovecote.
  Purse(pigeonGold, pigeonSolar);
  if (B(ST::Hotel)->goldPrice > pigeonGold || B(ST::Hotel)->solarPrice > pigeonSolar)
    EXPECT_EQ(t->PickProposal()->type, static_cast<int>(ST::PigeonHouse));
}

TEST_F(ToastTest, ThePyramidReadyComesFirstAndOpensItsWindow) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Build_Complete);
  SetSpecial(ST::Hotel, Building_Direction::Buildable);
  BuildWorld();
  Purse(Big(), Big());
  T()->ShowToastPopup(true);
  ASSERT_TRUE(T()->GetCurrentToastInfo().has_value());
  const auto info = *T()->GetCurrentToastInfo();
  EXPECT_EQ(info.toastType, ToastType::Pyramid_Upgrade);
  EXPECT_EQ(info.level, 1);
  EXPECT_TRUE(info.goldPrice == Functions::GetPyramidUpgradeGoldPrice(1));
  EXPECT_TRUE(info.solarPrice == Functions::GetPyramidUpgradeSolarPowerPrice(1));
  EXPECT_EQ(T()->toastDir(), ToastDirection::Upgradable);
  T()->GetUpgrade();
  EXPECT_TRUE(PyramidUpgradeUIController::Instance->isShown);
  EXPECT_EQ(P().currentPyramidLevel, Pyramid_Level::Pyramid_Level_1);  // the window buys it, not the tap
  // Without the Dovecote the pyramid is not proposed, however rich the player.
  SetSpecial(ST::PigeonHouse, Building_Direction::Buildable);
  PyramidController::Instance->GetBuildingHave();
  EXPECT_NE(Pick(), ToastType::Pyramid_Upgrade);
}

// Village upgrades: the largest gold + solar sum; monument upgrades: the most expensive.
TEST_F(ToastTest, UpgradesPickTheDearestAffordable) {
  SetBuilt(VT::Neo_Abydos, 2);
  SetBuilt(VT::Luxor, 9);
  SetBuilt(VT::Elephantine, 5);
  SetSpecial(ST::PigeonHouse, Building_Direction::Build_Complete, 2);
  SetSpecial(ST::Store, Building_Direction::Build_Complete, 6);
  BuildWorld();
  AllVillageContainer* all = AllVillageContainer::Instance;
  auto sum = [&](VT v) { return all->GetVillageUpgradeGoldPrice(v) + all->GetVillageUpgradeSolarPrice(v); };
  // Enough for Elephantine's and Abydos's upgrades, not Luxor's: Elephantine.
  Purse(all->GetVillageUpgradeGoldPrice(VT::Elephantine), all->GetVillageUpgradeSolarPrice(VT::Elephantine));
  ASSERT_TRUE(sum(VT::Elephantine) > sum(VT::Neo_Abydos));
  ASSERT_TRUE(B(ST::PigeonHouse)->upgradePrice > all->GetVillageUpgradeSolarPrice(VT::Elephantine));
  EXPECT_EQ(Pick(), ToastType::Village_Upgrade);
  EXPECT_EQ(T()->PickProposal()->type, static_cast<int>(VT::Elephantine));
  EXPECT_EQ(T()->PickProposal()->level, 6);
  // Solar for both monuments: the Store, dearer.
  Purse(Ulimf(), B(ST::Store)->upgradePrice);
  ASSERT_TRUE(B(ST::Store)->upgradePrice > B(ST::PigeonHouse)->upgradePrice);
  EXPECT_EQ(Pick(), ToastType::Special_Upgrade);
  EXPECT_EQ(T()->PickProposal()->type, static_cast<int>(ST::Store));
}

// Held down on a village upgrade: it buys again and again, re-picking each time, until the money
// runs out; then the toast folds.
TEST_F(ToastTest, HoldingBuysUntilTheMoneyRunsOut) {
  SetBuilt(VT::Neo_Abydos, 2);
  BuildWorld();
  Ulimf gold, solar;
  for (int l = 3; l <= 5; ++l) {
    gold = gold + Functions::VillageUpgradeGoldPrice(l);
    solar = solar + Functions::VillageUpgradeSolarPrice(l);
  }
  Purse(gold, solar);
  SolarPowerManager::Instance->SetEnabled(false);
  T()->ShowToastPopup(true);
  ASSERT_TRUE(T()->GetCurrentToastInfo().has_value());
  EXPECT_EQ(T()->GetCurrentToastInfo()->toastType, ToastType::Village_Upgrade);
  AllVillageContainer::Instance->GetVillageCont(VT::Neo_Abydos)->SetEnabled(false);  // no payments meanwhile
  T()->button->PointerDown();
  Run(4.0);
  T()->button->PointerUp(true);
  EXPECT_EQ(S(VT::Neo_Abydos).level, 5);
  EXPECT_TRUE(P().CurrentGold().IsZero());
  EXPECT_FALSE(T()->GetCurrentToastInfo().has_value());
  EXPECT_EQ(T()->toastDir(), ToastDirection::None);
}

// With the pyramid at the top and every list empty, the toast hides and never comes back.
TEST_F(ToastTest, EverythingDoneHidesTheToastForGood) {
  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_8;
  for (int v = 0; v < 10; ++v) SetBuilt(static_cast<VT>(v), table_->lv_village_max());
  for (int b = 0; b < 11; ++b)
    SetSpecial(static_cast<ST>(b), Building_Direction::Build_Complete, table_->lv_building_max());
  BuildWorld();
  Purse(Big(), Big());
  T()->ShowToastPopup(true);
  EXPECT_TRUE(T()->isAllUpgrade);
  EXPECT_FALSE(T()->GetCurrentToastInfo().has_value());
  EXPECT_FALSE(T()->isShow);
  T()->ShowToastPopup(true);
  EXPECT_FALSE(T()->isShow);
}

}  // namespace
