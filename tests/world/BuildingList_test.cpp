// The building list: upgrades bought from a row (a monument's, a village's held down until the
// money runs out, across a design change without closing the list), the lock texts, the buttons
// each state shows, the red dots and the band of live rows.
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "game/LongTapController.h"
#include "tests/world/BuildingWorld.h"
#include "world/ListBuildingItemController.h"
#include "world/ListVillageItemController.h"

namespace {

using ST = SpecialBuildingType;
using VT = VillageType;

class BuildingListTest : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    P().isTutorialClear = true;
  }
  static BuildingListUIController* L() { return BuildingListUIController::Instance; }
  static ListBuildingItemController* Row(ST t) { return L()->specialList[static_cast<size_t>(t)]; }
  static ListVillageItemController* Row(VT t) { return L()->villageList[static_cast<size_t>(t)]; }
  static bool On(eng::Button* b) { return b && b->gameObject()->activeSelf(); }
};

TEST_F(BuildingListTest, AMonumentRowUpgradesAtItsPrice) {
  SetSpecial(ST::PigeonHouse, Building_Direction::Build_Complete, 2);
  BuildWorld();
  Purse(Big(), Big());
  L()->OpenUI(true);
  ListBuildingItemController* row = Row(ST::PigeonHouse);
  EXPECT_TRUE(On(row->upgradeButton));
  EXPECT_FALSE(On(row->buildButton) || On(row->lockButton) || On(row->maxLevelButton));
  Ulimf price = Functions::SpecialBuildingUpgradeSolarPrice(ST::PigeonHouse, 3);
  price.RemoveUnderUnit();
  EXPECT_TRUE(row->solarPrice == price);
  row->upgradeButton->PointerDown();
  row->upgradeButton->PointerUp(true);
  EXPECT_EQ(SB(ST::PigeonHouse).level, 3);
  EXPECT_TRUE(P().CurrentSolar() == Big() - price);
  EXPECT_TRUE(P().CurrentGold() == Big());
  EXPECT_EQ(row->levelText->text(), "Lv.3");
  EXPECT_TRUE(L()->isShown);  // the list stays open
  // Short of solar: LackOfSolar, nothing bought.
  Purse(Big(), Ulimf());
  row->upgradeButton->PointerDown();
  row->upgradeButton->PointerUp(true);
  EXPECT_EQ(SB(ST::PigeonHouse).level, 3);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info1"});
}

// Held down, a village row upgrades again and again (past a design change, the list stays open)
// and stops by itself when the next level can no longer be paid.
TEST_F(BuildingListTest, AHeldVillageRowStopsWhenTheMoneyRunsOut) {
  const int change = table_->lv_village_change();
  SetBuilt(VT::Neo_Abydos, change - 1);
  BuildWorld();
  Ulimf gold, solar;
  for (int l = change; l <= change + 2; ++l) {
    gold = gold + Functions::VillageUpgradeGoldPrice(l);
    solar = solar + Functions::VillageUpgradeSolarPrice(l);
  }
  AllVillageContainer::Instance->GetVillageCont(VT::Neo_Abydos)->SetEnabled(false);  // no payments meanwhile
  SolarPowerManager::Instance->SetEnabled(false);
  Purse(gold, solar);
  L()->OpenUI(false);
  ListVillageItemController* row = Row(VT::Neo_Abydos);
  EXPECT_TRUE(On(row->upgradeButton));
  row->upgradeButton->PointerDown();
  Run(5.0);
  EXPECT_EQ(S(VT::Neo_Abydos).level, change + 2);
  EXPECT_FALSE(row->longTapCont->isRepeating());
  row->upgradeButton->PointerUp(false);
  EXPECT_TRUE(P().CurrentGold() < AllVillageContainer::Instance->GetVillageUpgradeGoldPrice(VT::Neo_Abydos))
      << P().CurrentGold().ToString();
  EXPECT_TRUE(L()->isShown);
}

// Each state shows its one button; the lock text names the level that unlocks the row (the
// Store, listed under the first and the third level, says 3).
TEST_F(BuildingListTest, RowsShowTheirStateAndTheLevelThatUnlocksThem) {
  SetSpecial(ST::Hotel, Building_Direction::Buildable);
  SetSpecial(ST::Bank, Building_Direction::Build_Complete, table_->lv_building_max());
  BuildWorld();
  L()->OpenUI(true);
  EXPECT_TRUE(On(Row(ST::Hotel)->buildButton));
  EXPECT_TRUE(On(Row(ST::Bank)->maxLevelButton));
  EXPECT_TRUE(On(Row(ST::Store)->lockButton));
  EXPECT_NE(Row(ST::Store)->lockText->text().find('3'), std::string::npos) << Row(ST::Store)->lockText->text();
  EXPECT_NE(Row(ST::Ra)->lockText->text().find('7'), std::string::npos) << Row(ST::Ra)->lockText->text();
  EXPECT_NE(Row(VT::Khemri)->lockText->text().find('7'), std::string::npos);
  // A locked row's button only alerts.
  Row(ST::Store)->lockButton->PointerDown();
  Row(ST::Store)->lockButton->PointerUp(true);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info4"});
}

// Red dots: the village tab's when a village can be bought, the monuments' when the pyramid's
// prices (requirements aside) or a monument's are in the purse.
TEST_F(BuildingListTest, RedDotsTellWhatIsAffordable) {
  SetBuilt(VT::Neo_Abydos, 2);
  BuildWorld();
  SolarPowerManager::Instance->SetEnabled(false);
  AllVillageContainer::Instance->GetVillageCont(VT::Neo_Abydos)->SetEnabled(false);
  Purse(Ulimf(), Ulimf());
  L()->OpenUI(false);
  Run(0.1);
  EXPECT_FALSE(L()->isVillageRedDot);
  EXPECT_FALSE(L()->isSpecialRedDot);
  Purse(AllVillageContainer::Instance->GetVillageUpgradeGoldPrice(VT::Neo_Abydos),
        AllVillageContainer::Instance->GetVillageUpgradeSolarPrice(VT::Neo_Abydos));
  Run(0.1);
  EXPECT_TRUE(L()->isVillageRedDot);
  Purse(PyramidController::Instance->goldPrice, PyramidController::Instance->solarPrice);
  Run(0.1);
  EXPECT_FALSE(PyramidController::Instance->isBuildingHave);
  EXPECT_TRUE(L()->isSpecialRedDot);
  EXPECT_TRUE(L()->specialBuildingRedDot->activeSelf());
}

// Rows outside the band between the markers are inactive; scrolling brings them in.
TEST_F(BuildingListTest, OnlyRowsInTheBandAreLive) {
  BuildWorld();
  L()->OpenUI(true);
  Run(0.1);
  EXPECT_TRUE(Row(ST::PigeonHouse)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(ST::Ra)->gameObject()->activeSelf());
  L()->specialScrollView->SetVerticalNormalizedPosition(0.0f);
  L()->SpecialScrollView();
  EXPECT_TRUE(Row(ST::Ra)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(ST::PigeonHouse)->gameObject()->activeSelf());
}

}  // namespace
