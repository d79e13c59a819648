// The pyramid over its eight levels: each upgrade needs its buildings, takes the formulas'
// prices, makes the next level's monuments and villages buildable (their sites show ten seconds
// later) and grants the level's extras; the window lists the requirements in their colours.
#include <vector>

#include "player/ServerClock.h"
#include "tests/world/BuildingWorld.h"
#include "ui/PanelParts.h"

namespace {

using ST = SpecialBuildingType;
using VT = VillageType;

struct Level {
  std::vector<ST> unlockBuilding;
  std::vector<VT> unlockVillage;
  std::vector<ST> essentials;
};
// Reaching level index i (shown i + 1).
const std::vector<Level> kLevels = {
    {{ST::PigeonHouse, ST::Store}, {VT::Neo_Abydos, VT::Luxor}, {}},
    {{ST::TutankHamen}, {VT::Elephantine, VT::Memphis}, {ST::PigeonHouse}},
    {{ST::Store, ST::LuxorTemple}, {VT::Nekhen}, {ST::TutankHamen}},
    {{ST::AbuSimbel}, {VT::Iunu}, {ST::LuxorTemple}},
    {{ST::Bank, ST::Eduf}, {VT::Shedet}, {ST::AbuSimbel}},
    {{ST::Karnak}, {VT::Akhetaten}, {ST::Eduf}},
    {{ST::Sphinx, ST::Ra}, {VT::Zawty, VT::Khemri}, {ST::Karnak}},
    {{}, {}, {ST::Sphinx, ST::Ra}},
};

class PyramidTest : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    P().isTutorialClear = true;
  }
  // A record at level `from` whose buildings up to that level are built (and those `to` needs,
  // unless told not to).
  void RecordAt(int from, bool withRequirements) {
    P().currentPyramidLevel = static_cast<Pyramid_Level>(from);
    for (int l = 1; l <= from; ++l)
      for (ST t : kLevels[static_cast<size_t>(l)].essentials) SetSpecial(t, Building_Direction::Build_Complete);
    for (int l = 1; l <= from; ++l)
      for (ST t : kLevels[static_cast<size_t>(l)].unlockBuilding)
        if (SB(t).state == Building_Direction::Lock) SetSpecial(t, Building_Direction::Buildable);
    if (withRequirements && from < 7)
      for (ST t : kLevels[static_cast<size_t>(from + 1)].essentials) SetSpecial(t, Building_Direction::Build_Complete);
  }
};

TEST_F(PyramidTest, TheRecordsTableIsTheGames) {
  for (size_t i = 0; i < kLevels.size(); ++i) {
    const PyramidInfo* info = P().pyramidInfo.Find(static_cast<Pyramid_Level>(i));
    ASSERT_NE(info, nullptr) << "level " << i;
    EXPECT_EQ(info->unlockBuilding, kLevels[i].unlockBuilding) << "level " << i;
    EXPECT_EQ(info->unlockVillage, kLevels[i].unlockVillage) << "level " << i;
    EXPECT_EQ(info->essentialsBuilding, kLevels[i].essentials) << "level " << i;
  }
}

// Each of the seven upgrades, from a record at the level below it.
class PyramidLevelTest : public PyramidTest, public ::testing::WithParamInterface<int> {};

TEST_P(PyramidLevelTest, UpgradeNeedsItsBuildingsPaysAndUnlocks) {
  const int from = GetParam(), to = from + 1;
  const Level& next = kLevels[static_cast<size_t>(to)];
  RecordAt(from, false);
  const bool needsSomething = !next.essentials.empty();
  if (P().homingPigeonList) ASSERT_GE(P().homingPigeonList->size(), 5u);
  BuildWorld();
  PyramidController* pc = PyramidController::Instance;
  PyramidUpgradeUIController* panel = PyramidUpgradeUIController::Instance;
  EXPECT_EQ(pc->modelLevel, static_cast<Pyramid_Level>(from));
  EXPECT_TRUE(pc->goldPrice == Functions::GetPyramidUpgradeGoldPrice(to));
  EXPECT_TRUE(pc->solarPrice == Functions::GetPyramidUpgradeSolarPowerPrice(to));
  Purse(Big(), Big());
  // Without the required building: Unusable, nothing taken.
  if (needsSomething) {
    EXPECT_FALSE(pc->isBuildingHave);
    panel->OpenUI();
    panel->OnUpgradeButton();
    EXPECT_EQ(static_cast<int>(P().currentPyramidLevel), from);
    EXPECT_TRUE(P().CurrentGold() == Big());
    EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info4"});
    // The requirement entries: one or two, red while missing.
    EXPECT_TRUE(panel->leftRequire->gameObject()->activeSelf());
    EXPECT_EQ(panel->rightRequire->gameObject()->activeSelf(), next.essentials.size() == 2);
    EXPECT_EQ(panel->leftType, next.essentials[0]);
    EXPECT_EQ(panel->leftRequireName->color, panel_parts::Colour(Constants_::buildableNameColor));
    panel->CloseUI();
    Run(1.1);
    for (ST t : next.essentials) SetSpecial(t, Building_Direction::Build_Complete);
    pc->GetBuildingHave();
  }
  EXPECT_TRUE(pc->isBuildingHave);
  Purse(Big(), Big());
  const Ulimf gold = pc->goldPrice, solar = pc->solarPrice;
  panel->OpenUI();
  EXPECT_EQ(panel->leftRequireName->color, panel_parts::Colour(Constants_::buildCompletedNameColor));
  panel->OnUpgradeButton();
  EXPECT_EQ(static_cast<int>(P().currentPyramidLevel), to);
  EXPECT_TRUE(P().CurrentGold() == Big() - gold);
  EXPECT_TRUE(P().CurrentSolar() == Big() - solar);
  // Buildable at once; the construction sites show ten seconds later.
  for (ST t : next.unlockBuilding) {
    EXPECT_EQ(SB(t).state, Building_Direction::Buildable) << "building " << static_cast<int>(t);
    EXPECT_EQ(View(B(t)), B(t)->sandObject);
  }
  for (VT v : next.unlockVillage) EXPECT_EQ(S(v).state, Building_Direction::Buildable);
  Run(9.5);
  for (ST t : next.unlockBuilding) EXPECT_EQ(View(B(t)), B(t)->sandObject);
  Run(0.6);
  for (ST t : next.unlockBuilding) {
    EXPECT_EQ(View(B(t)), B(t)->constructorObject) << "building " << static_cast<int>(t);
    const auto& list = ToastPopupUIController::Instance->specialBuildTypeList;
    EXPECT_NE(std::find(list.begin(), list.end(), t), list.end());
  }
  for (VT v : next.unlockVillage) EXPECT_TRUE(Village(v)->constructorObject->activeSelf());
  // The extras of the level.
  EXPECT_EQ(P().isFreeGacha, to == 1);
  if (P().homingPigeonList) {
    // The fourth and fifth slots open on reaching the fourth and fifth levels.
    if (to == 3) EXPECT_TRUE((*P().homingPigeonList)[3].isUnlock);
    if (to == 4) EXPECT_TRUE((*P().homingPigeonList)[4].isUnlock);
    if (to < 3) EXPECT_FALSE((*P().homingPigeonList)[3].isUnlock);
    if (to < 4) EXPECT_FALSE((*P().homingPigeonList)[4].isUnlock);
  }
  if (to == 7) EXPECT_TRUE(P().gameEndTime == ServerClock::Today());
  // Solar production follows the new base; the window closed itself after its count-up.
  EXPECT_TRUE(SolarPowerManager::Instance->solarAmount.IsZero() ||
              SolarPowerManager::Instance->solarAmount >= Functions::SolarPowerProduction(to));
  EXPECT_FALSE(panel->isShown);
  if (to < 7) {
    EXPECT_TRUE(pc->goldPrice == Functions::GetPyramidUpgradeGoldPrice(to + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PyramidLevelTest, ::testing::Range(0, 7));

// At the last level the window shows the days taken (the first day counted) and refuses.
TEST_F(PyramidTest, TheLastLevelShowsTheDaysAndRefusesMore) {
  RecordAt(7, true);
  P().gameStartTime = DateTime::FromParts(2026, 1, 1, 22, 0, 0);
  P().gameEndTime = DateTime::FromParts(2026, 1, 4, 8, 0, 0);
  BuildWorld();
  PyramidUpgradeUIController* panel = PyramidUpgradeUIController::Instance;
  Purse(Big(), Big());
  panel->OpenUI();
  EXPECT_TRUE(panel->maxLevelGroup->activeSelf());
  EXPECT_FALSE(panel->costGroup->activeSelf());
  EXPECT_NE(panel->totalBuildTimeText->text().find('4'), std::string::npos) << panel->totalBuildTimeText->text();
  panel->OnUpgradeButton();
  EXPECT_EQ(static_cast<int>(P().currentPyramidLevel), 7);
  EXPECT_TRUE(P().CurrentGold() == Big());
  EXPECT_EQ(Alerts(), std::vector<std::string>{"cost_info3"});
}

// Affordable with the requirement built but short of one currency: the lack alerts.
TEST_F(PyramidTest, ShortFundsGiveTheirAlerts) {
  RecordAt(2, true);
  BuildWorld();
  PyramidController* pc = PyramidController::Instance;
  PyramidUpgradeUIController* panel = PyramidUpgradeUIController::Instance;
  const Ulimf one(Decimal(1));
  struct Case {
    Ulimf gold, solar;
    const char* alert;
  };
  for (const Case& c : {Case{pc->goldPrice - one, pc->solarPrice - one, "cost_info2"},
                        Case{pc->goldPrice - one, pc->solarPrice, "cost_info0"},
                        Case{pc->goldPrice, pc->solarPrice - one, "cost_info1"}}) {
    Purse(c.gold, c.solar);
    panel->OpenUI();
    panel->OnUpgradeButton();
    EXPECT_EQ(static_cast<int>(P().currentPyramidLevel), 2);
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
    panel->CloseUI();
    Run(1.1);
  }
}

}  // namespace
