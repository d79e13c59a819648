// The tap reward: what one tap pays from the built special buildings, and the rising solar figure
// each paid tap shows.
#include "game/TapRewardManager.h"

#include <gtest/gtest.h>

#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessGame.h"
#include "ui/UIFxController.h"

namespace {

class TapRewardTest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  TapRewardManager* tap = nullptr;
  void SetUp() override { tap = eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>(); }
  // Writes straight into the player record and tells the manager nothing, so TapRewardCalculator
  // has to run after it before the reward figures are read.
  static void Build(SpecialBuildingType type, int level) {
    auto& s = UserData::GetPlayerData().specialBuildingState[type];
    s.state = Building_Direction::Build_Complete;
    s.level = level;
  }
};

TEST_F(TapRewardTest, OnlyTheHotelBuiltPaysNothing) {
  tap->TapRewardCalculator();
  EXPECT_FALSE(tap->IsTapReward());  // a new record
  Build(SpecialBuildingType::Hotel, 4);
  tap->TapRewardCalculator();
  EXPECT_FALSE(tap->IsTapReward());
  EXPECT_EQ(tap->GetTapRewardPrice(), Ulimf());
}

TEST_F(TapRewardTest, EveryOtherBuiltBuildingAddsItsShare) {
  Build(SpecialBuildingType::Hotel, 4);
  Build(SpecialBuildingType::PigeonHouse, 1);
  Build(SpecialBuildingType::Store, 3);
  tap->TapRewardCalculator();
  EXPECT_TRUE(tap->IsTapReward());
  const EgyptState& s = game.table();
  // The Store at level 3 pays tap_default plus two steps of tap_up and the PigeonHouse at level 1
  // pays tap_default alone, which makes two of each. The Hotel's level 4 would add three more
  // steps if it were counted.
  EXPECT_EQ(tap->GetTapRewardPrice(), Ulimf(Decimal(2 * s.tap_default() + 2 * s.tap_up())));
  EXPECT_EQ(tap->TapRewardText(), Ulimf::UlimfToString(tap->GetTapRewardPrice()));
}

TEST_F(TapRewardTest, ATapPaysAndShowsARisingSolarFigure) {
  UIFxController* fx = UIFxController::Create();
  game.Run(0.05);
  Build(SpecialBuildingType::PigeonHouse, 2);
  tap->TapRewardCalculator();
  const Ulimf before = UserData::GetPlayerData().CurrentSolar();
  tap->GetTapReward(glm::vec3(640.0f, 200.0f, 0.0f));
  // Compared with the balance read before the tap, so the check holds whatever solar the record
  // starts with.
  EXPECT_EQ(UserData::GetPlayerData().CurrentSolar(), before + tap->tapReward);
  // Stops the test here when no figure was raised, since the next line takes element 0 of the
  // list.
  ASSERT_EQ(fx->goodsFx.activeList.size(), 1u);
  UIFxController::RaiseEffect* e = fx->goodsFx.activeList[0];
  EXPECT_EQ(e->goodsIcon->sprite, "UI/Icons/solar");
  EXPECT_EQ(e->amountText->text(), tap->TapRewardText());
  EXPECT_EQ(e->rewardType, RewardType::Solar);
  EXPECT_TRUE(e->isSound);
}

}  // namespace
