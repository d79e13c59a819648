// A village on its plot: the once-a-second payment and its floating-gold timing, the views of
// each state, the design stages, the build and level-up sequences and the animal bonuses.
#include "world/VillageController.h"

#include <vector>

#include "tests/world/VillageWorld.h"

namespace {

using VT = VillageType;

class VillageControllerTest : public VillageWorld {};

// Frames of different lengths: at most one payment a frame, the remainder carried over.
TEST_F(VillageControllerTest, PaysOncePerFrameAtMostAndCarriesTheRemainder) {
  struct Case {
    std::vector<float> frames;
    bool luxorBuff;
    int payments;
    float leftSec;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.4f}, false, 0, 0.9f},        // not a second yet
      {{0.5f, 0.6f}, false, 1, 0.1f},        // the second is passed: one payment, 0.1 s kept
      {{2.5f}, false, 1, 1.5f},              // a long frame pays only one second
      {{2.5f, 0.0f}, false, 2, 0.5f},        // and the next frame pays the rest
      {{2.5f, 0.0f, 0.0f}, false, 2, 0.5f},  // but no more than there is
      {{1.0f, 1.0f, 1.0f}, true, 3, 0.0f},   // the festival buff multiplies every payment
  };
  SetBuilt(VT::Neo_Abydos, 7);
  BuildVillages(1);
  VillageController* v = Village(VT::Neo_Abydos);
  const Ulimf perSecond = Functions::VillageGoldProduction(7);
  ASSERT_TRUE(v->GetSecGold() == perSecond);
  const int opet = table_->opet_mgn();
  for (const Case& c : cases) {
    P().SetCurrentGold(Ulimf());
    P().isLuxorBuff = c.luxorBuff;
    S(VT::Neo_Abydos).lastCostSec = 0;
    for (float dt : c.frames) v->Tick(dt);
    const Ulimf expected = perSecond * Decimal(c.payments * (c.luxorBuff ? opet : 1));
    EXPECT_TRUE(P().CurrentGold() == expected) << "frames " << c.frames.size() << " first " << c.frames[0] << ": "
                                               << P().CurrentGold().ToString() << " != " << expected.ToString();
    EXPECT_NEAR(S(VT::Neo_Abydos).lastCostSec, c.leftSec, 1e-5f);
  }
}

// The floating figure rises on the payment that completes fxTime seconds, then the count restarts.
TEST_F(VillageControllerTest, TheFloatingGoldCountRestartsEveryTwoSecondsOfPayments) {
  SetBuilt(VT::Neo_Abydos, 1);
  BuildVillages(1);
  VillageController* v = Village(VT::Neo_Abydos);
  const std::vector<float> after = {1.0f, 0.0f, 1.0f, 0.5f};  // fxDirectSec after each 1 s frame
  for (size_t i = 0; i < after.size(); ++i) {
    v->Tick(i == 3 ? 1.5f : 1.0f);
    EXPECT_NEAR(S(VT::Neo_Abydos).fxDirectSec, after[i], 1e-5f) << "payment " << i + 1;
  }
}

TEST_F(VillageControllerTest, LuxorPaysNothingBeforeTheTutorialIsOver) {
  SetBuilt(VT::Luxor, 1);
  P().isTutorialClear = false;
  BuildVillages(2);
  Village(VT::Luxor)->Tick(1.0f);
  EXPECT_TRUE(P().CurrentGold().IsZero());
  EXPECT_EQ(S(VT::Luxor).lastCostSec, 0.0f);
  P().isTutorialClear = true;
  Village(VT::Luxor)->Tick(1.0f);
  EXPECT_TRUE(P().CurrentGold() == Functions::VillageGoldProduction(1));
}

// A record's villages show on the map at start, and their production is the gold per second.
TEST_F(VillageControllerTest, ARecordsBuiltVillagesShowAndProduceAtStart) {
  SetBuilt(VT::Neo_Abydos, 3);
  SetBuilt(VT::Luxor, 12);
  S(VT::Elephantine).state = Building_Direction::Buildable;
  AllVillageContainer* all = BuildVillages(3);
  for (VT t : {VT::Neo_Abydos, VT::Luxor}) {
    VillageController* v = Village(t);
    EXPECT_TRUE(v->buildingObject->activeSelf());
    EXPECT_FALSE(v->sandObject->activeSelf());
    EXPECT_FALSE(v->constructorObject->activeSelf());
    EXPECT_EQ(v->state, Building_Direction::Build_Complete);
  }
  EXPECT_EQ(ShownStage(Village(VT::Neo_Abydos)), 0);
  EXPECT_EQ(ShownStage(Village(VT::Luxor)), 12 / table_->lv_village_change());
  // Only the stage shown is made; a construction site makes none.
  EXPECT_EQ(MadeStages(Village(VT::Neo_Abydos)), 1);
  EXPECT_EQ(MadeStages(Village(VT::Luxor)), 1);
  EXPECT_EQ(MadeStages(Village(VT::Elephantine)), 0);
  EXPECT_TRUE(Village(VT::Elephantine)->constructorObject->activeSelf());
  EXPECT_FALSE(Village(VT::Elephantine)->sandObject->activeSelf());
  EXPECT_TRUE(all->GetSecGold() == Functions::VillageGoldProduction(3) + Functions::VillageGoldProduction(12));
  // The upgrade caches: next level's prices.
  EXPECT_TRUE(all->GetVillageUpgradeGoldPrice(VT::Luxor) == [] {
    Ulimf p = Functions::VillageUpgradeGoldPrice(13);
    p.RemoveUnderUnit();
    return p;
  }());
}

TEST_F(VillageControllerTest, DesignStagesChangeEveryFewLevelsUpToTheLast) {
  const int c = table_->lv_village_change();
  struct Case {
    int level, stage;
    bool change;
  };
  const std::vector<Case> cases = {
      {1, 0, false},         {c - 1, 0, false}, {c, 1, true},      {c + 1, 1, false},
      {8 * c - 1, 7, false}, {8 * c, 8, true},  {9 * c, 8, false}, {table_->lv_village_max(), 8, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(VillageController::DesignStage(k.level), k.stage) << "level " << k.level;
    EXPECT_EQ(VillageController::IsDesignChangeLevel(k.level), k.change) << "level " << k.level;
  }
}

// Levelling to a stage change shows the new stage a second later; villagers join at 6, 11, 16.
TEST_F(VillageControllerTest, LevelUpsChangeTheStageASecondLaterAndAddVillagers) {
  const int c = table_->lv_village_change();
  SetBuilt(VT::Neo_Abydos, 1);
  S(VT::Neo_Abydos).worker_man_num = 1;
  AllVillageContainer* all = BuildVillages(1);
  VillageController* v = Village(VT::Neo_Abydos);
  Ulimf product = Functions::VillageGoldProduction(1);
  for (int level = 2; level < c; ++level) {
    const Ulimf increase = v->UpgradeProduct();
    v->Upgrade();
    EXPECT_TRUE(all->GetVillageGoldProduction(VT::Neo_Abydos) == product + increase);
    product = all->GetVillageGoldProduction(VT::Neo_Abydos);
  }
  EXPECT_EQ(ShownStage(v), 0);
  v->Upgrade();  // level c
  EXPECT_EQ(S(VT::Neo_Abydos).level, c);
  Run(0.5);
  EXPECT_EQ(ShownStage(v), 0) << "the stage changes after its one-second pause";
  Run(0.6);
  EXPECT_EQ(ShownStage(v), 1);
  EXPECT_EQ(MadeStages(v), 2) << "the next stage is made when it is first shown";
  const VillageState& s = S(VT::Neo_Abydos);
  while (s.level < 6) v->Upgrade();
  EXPECT_EQ(s.noble_woman_num, 1) << "level 6 with one worker man brings a noble woman";
  while (s.level < 16) v->Upgrade();
  EXPECT_EQ(s.noble_man_num + s.noble_woman_num + s.worker_man_num + s.worker_woman_num, 4);
  EXPECT_TRUE(v->GetSecGold() == all->GetVillageGoldProduction(VT::Neo_Abydos));
}

TEST_F(VillageControllerTest, TheBuildSequenceBuildsHoldsTapsForFourSecondsAndRaisesTheBuildPrice) {
  S(VT::Neo_Abydos).state = Building_Direction::Buildable;
  P().houseVillageCount = 1;
  AllVillageContainer* all = BuildVillages(1);
  VillageController* v = Village(VT::Neo_Abydos);
  EXPECT_TRUE(all->GetBuildPrice().IsZero()) << "the first village is free";
  v->Build();
  EXPECT_EQ(S(VT::Neo_Abydos).state, Building_Direction::Build_Complete);
  EXPECT_EQ(S(VT::Neo_Abydos).worker_man_num + S(VT::Neo_Abydos).worker_woman_num, 1);
  EXPECT_EQ(P().houseVillageCount, 2);
  EXPECT_TRUE(all->GetBuildPrice() == Functions::VillageBuildGoldPrice(2));
  EXPECT_TRUE(v->buildingObject->activeSelf());
  EXPECT_EQ(ShownStage(v), 0);
  EXPECT_TRUE(v->isBuildDirect);
  Run(3.9);
  EXPECT_TRUE(v->isBuildDirect);
  Run(0.2);
  EXPECT_FALSE(v->isBuildDirect);
}

TEST_F(VillageControllerTest, TheHammerShowsOverABuildableSiteOnlyWhileGoldSuffices) {
  S(VT::Elephantine).state = Building_Direction::Buildable;
  P().houseVillageCount = 2;
  BuildVillages(3);
  VillageController* v = Village(VT::Elephantine);
  const Ulimf price = Functions::VillageBuildGoldPrice(2);
  ASSERT_FALSE(price.IsZero());
  v->Tick(0.01f);
  EXPECT_FALSE(v->buildableHammer->activeSelf());
  P().SetCurrentGold(price);
  v->Tick(0.01f);
  EXPECT_TRUE(v->buildableHammer->activeSelf());
  EXPECT_TRUE(v->isBuildableIconShow);
  P().SetCurrentGold(price - U(1));
  v->Tick(0.01f);
  Run(0.4);  // the hammer shrinks away
  EXPECT_FALSE(v->buildableHammer->activeSelf());
  // A locked plot never offers it.
  EXPECT_FALSE(Village(VT::Neo_Abydos)->buildableHammer->activeSelf());
}

TEST_F(VillageControllerTest, TheElephantRaisesProductionAndTheGiraffeLowersPrices) {
  SetBuilt(VT::Neo_Abydos, 20);
  AllVillageContainer* all = BuildVillages(1);
  const Ulimf product = Functions::VillageGoldProduction(20);
  const Ulimf gold = all->GetVillageUpgradeGoldPrice(VT::Neo_Abydos);
  const Ulimf solar = all->GetVillageUpgradeSolarPrice(VT::Neo_Abydos);
  ASSERT_TRUE(Village(VT::Neo_Abydos)->GetSecGold() == product);
  AnimalState& elephant = P().animalState[AnimalType::Elephant];
  elephant.isUnlock = true;
  elephant.level = 1;
  const float e = table_->Skill_animal().at(AnimalType::Elephant)[0];
  Ulimf boosted = product + product * Decimal::FromFloat(e) * 0.01_m;
  boosted.RemoveUnderUnit();
  EXPECT_TRUE(Village(VT::Neo_Abydos)->GetSecGold() == boosted);
  EXPECT_TRUE(product < boosted);
  EXPECT_TRUE(all->GetSecGold() == boosted);
  AnimalState& giraffe = P().animalState[AnimalType::Giraffe];
  giraffe.isUnlock = true;
  giraffe.level = 1;
  EXPECT_TRUE(all->GetVillageUpgradeGoldPrice(VT::Neo_Abydos) < gold);
  EXPECT_TRUE(all->GetVillageUpgradeSolarPrice(VT::Neo_Abydos) < solar);
}

}  // namespace
