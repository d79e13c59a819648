// Reward effects: pooled interface figures (warmed, grown one at a time, returned after their
// time), the gold fly timing, the icon by reward type, and the world bursts and build clouds.
#include "ui/UIFxController.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessGame.h"
#include "ui/FxManager.h"
#include "ui/IngameUIController.h"

namespace {

// The HUD is created before the effects controller, and a short run follows so that the pools are
// filled before a test looks at them. A fatal failure in SetUp keeps the test body from running.
class UIFxTest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  UIFxController* fx = nullptr;
  void SetUp() override {
    IngameUIController::Create();
    fx = UIFxController::Create();
    ASSERT_NE(fx, nullptr);
    game.Run(0.05);
  }
};

TEST_F(UIFxTest, PoolsAreWarmAtStart) {
  for (auto* pool : {&fx->goldFx, &fx->goodsFx}) {
    EXPECT_EQ(pool->deactiveList.size(), 5u);
    EXPECT_TRUE(pool->activeList.empty());
  }
  EXPECT_EQ(fx->reinGoldFx.count(), 5);
  EXPECT_EQ(fx->reinSolarFx.count(), 5);
  // Figures waiting in the pool have to be hidden, or they would be drawn before any reward.
  for (auto* e : fx->goodsFx.deactiveList) EXPECT_FALSE(e->effect->activeSelf());
}

TEST_F(UIFxTest, SixTapsInASecondGrowTheFivePoolByOne) {
  // The sixth tap comes 0.5 s after the first, while all five warm figures are still showing, so
  // one more has to be made.
  for (int i = 0; i < 6; ++i) {
    fx->GetRaiseGoods_2({640.0f, 360.0f}, RewardType::Solar, "3", false);
    game.Run(0.1);
  }
  EXPECT_EQ(fx->goodsFx.count(), 6);
  EXPECT_EQ(fx->goodsFx.activeList.size(), 6u);
  game.Run(1.0);
  EXPECT_EQ(fx->goodsFx.activeList.size(), 0u);
  // The extra figure stays in the pool, which is not cut back to five; that is why the next burst
  // of six needs nothing new.
  EXPECT_EQ(fx->goodsFx.deactiveList.size(), 6u);
  // A burst that fits makes nothing new.
  for (int i = 0; i < 6; ++i) fx->GetRaiseGoods_2({100.0f, 100.0f}, RewardType::Gold, "x1", false);
  EXPECT_EQ(fx->goodsFx.count(), 6);
}

TEST_F(UIFxTest, GoldWithoutFlyIsHiddenAfterOneSecond) {
  fx->GetRaiseGold(nullptr, glm::vec3(0.0f), Ulimf(Decimal(1500)), false, false);
  // The pointer stays usable after the figure is hidden, since it goes back to the pool and is not
  // destroyed.
  UIFxController::RaiseEffect* e = fx->goldFx.activeList.at(0);
  // 1500 is shown as 1.50 thousands, with A as the unit and two decimals.
  EXPECT_EQ(e->amountText->text(), "1.50A");
  // Checked at 0.95 s and at 1.05 s, on either side of the one second limit.
  game.Run(0.95);
  EXPECT_TRUE(e->effect->activeSelf());
  game.Run(0.1);
  EXPECT_FALSE(e->effect->activeSelf());
  EXPECT_EQ(fx->goldFx.deactiveList.size(), 5u);
}

TEST_F(UIFxTest, FlyingGoldReachesTheCounterAfterOnePointSevenAndHidesAtTwo) {
  fx->GetRaiseGold(nullptr, glm::vec3(0.0f), Ulimf(Decimal(7)), false, true);
  UIFxController::RaiseEffect* e = fx->goldFx.activeList.at(0);
  ASSERT_NE(e->flyAway, nullptr);
  game.Run(0.95);
  EXPECT_FALSE(e->flyAway->activeSelf());  // the coins wait for the first second
  game.Run(0.1);
  EXPECT_TRUE(e->flyAway->activeSelf());
  game.Run(0.7);  // 1.75 s: at the gold counter
  const glm::vec3 at = e->flyAway->transform().localPosition();
  EXPECT_NEAR(at.x, e->flyTo.x, 1.0f);
  EXPECT_NEAR(at.y, e->flyTo.y, 1.0f);
  EXPECT_GT(e->flyTo.y, 100.0f);  // the counter is up at the top
  game.Run(0.2);                  // 1.95 s
  EXPECT_TRUE(e->effect->activeSelf());
  game.Run(0.1);
  EXPECT_FALSE(e->effect->activeSelf());
}

TEST_F(UIFxTest, TheIconFollowsTheRewardTypeAndNoneShowsNone) {
  EXPECT_EQ(UIFxController::RewardSprite(RewardType::None), nullptr);
  // Values forced in by a cast have to give no sprite, not read outside the known types.
  EXPECT_EQ(UIFxController::RewardSprite(static_cast<RewardType>(7)), nullptr);
  EXPECT_EQ(UIFxController::RewardSprite(static_cast<RewardType>(-1)), nullptr);
  struct Case {
    RewardType type;
    const char* sprite;
  };
  for (Case c : {Case{RewardType::Gold, "UI/Icons/gold"}, Case{RewardType::Solar, "UI/Icons/solar"},
                 Case{RewardType::Gem, "UI/Icons/gem"}, Case{RewardType::Opet, "UI/Icons/festival"},
                 Case{RewardType::Auto, "UI/Icons/autotap"}, Case{RewardType::Ticket, "UI/Icons/ticket"}}) {
    fx->GetRaiseGoods_2({0.0f, 0.0f}, c.type, "x2", true);
    // No time passes between the raises, so earlier figures stay active and the newest is the last
    // in the list.
    UIFxController::RaiseEffect* e = fx->goodsFx.activeList.back();
    EXPECT_TRUE(e->goodsIcon->gameObject()->activeSelf());
    EXPECT_EQ(e->goodsIcon->sprite, c.sprite);
  }
  fx->GetRaiseGoods_2({0.0f, 0.0f}, RewardType::None, "x2", true);
  UIFxController::RaiseEffect* none = fx->goodsFx.activeList.back();
  // Only the icon is hidden; the amount is still shown.
  EXPECT_FALSE(none->goodsIcon->gameObject()->activeSelf());
  EXPECT_EQ(none->amountText->text(), "x2");
}

TEST_F(UIFxTest, AParentOnTheInterfaceIsPlacedWhereItIsDrawn) {
  // The gem counter of the HUD: the figure goes over it, not where a camera would put its
  // transform (a HUD has no world position).
  eng::GameObject* gem = IngameUIController::Instance->gemText->gameObject();
  fx->GetRaiseGoodsSetParent(&gem->transform(), RewardType::Gem, "x10", false);
  UIFxController::RaiseEffect* e = fx->goodsFx.activeList.at(0);
  // Heights count upwards from the bottom, so a large y is near the top.
  EXPECT_GT(e->start.y, 600.0f);  // up in the top bar
  EXPECT_GT(e->start.x, 700.0f);  // right of the middle, where the gems are
}

TEST_F(UIFxTest, DelayedRaisesWaitTheirTime) {
  fx->GetRaiseGoodsUIAnchorDelay(glm::vec3(10.0f), RewardType::Gem, "x5", 0.5f, false);
  // The figure must not be taken from the pool before the delay is over: nothing at 0.4 s, one at
  // 0.6 s.
  game.Run(0.4);
  EXPECT_TRUE(fx->goodsFx.activeList.empty());
  game.Run(0.2);
  EXPECT_EQ(fx->goodsFx.activeList.size(), 1u);
}

TEST_F(UIFxTest, ReinforceLabelsTakeThePoolOfTheirKind) {
  eng::GameObject* building = eng::GameObject::Create("Building");
  // The reward type picks the pool, Gold or Solar. One active label in each shows that the two do
  // not mix.
  fx->GetReinforceSetParent(RewardType::Gold, &building->transform(), "+15!!");
  fx->GetReinforceSetParent(RewardType::Solar, &building->transform(), "+2!!");
  ASSERT_EQ(fx->reinGoldFx.activeList.size(), 1u);
  ASSERT_EQ(fx->reinSolarFx.activeList.size(), 1u);
  EXPECT_EQ(fx->reinGoldFx.activeList[0]->productText->text(), "+15!!");
  EXPECT_TRUE(fx->reinGoldFx.activeList[0]->levelUp->activeSelf());
  game.Run(1.05);
  EXPECT_TRUE(fx->reinGoldFx.activeList.empty());
}

TEST_F(UIFxTest, EveryTapLeavesAShortRing) {
  EXPECT_EQ(fx->tapFx.count(), 5);
  fx->GetTapRing({640.0f, 360.0f});
  ASSERT_EQ(fx->tapFx.activeList.size(), 1u);
  eng::GameObject* ring = fx->tapFx.activeList[0]->effect;
  EXPECT_TRUE(ring->activeSelf());
  // The ring is still widening at 0.2 s and is back in its pool by 0.45 s, much sooner than the
  // one second of the reward figures.
  game.Run(0.2);
  EXPECT_GT(ring->transform().localScale().x, 0.8f);  // widening
  game.Run(0.25);
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_EQ(fx->tapFx.deactiveList.size(), 5u);
}

// Needs only the FxManager, without the interface; one short run lets it fill its pools.
class WorldFxTest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  FxManager* fx = nullptr;
  void SetUp() override {
    fx = eng::GameObject::Create("FxManager")->AddComponent<FxManager>();
    game.Run(0.02);
  }
};

TEST_F(WorldFxTest, BurstsComeFromWarmPoolsAndReturnWhenTheirParticlesEnd) {
  for (auto* pool :
       {&fx->upgradeComplete_1x1, &fx->upgradeComplete_3x3, &fx->buildSmallFx, &fx->buildMediumFx, &fx->buildLargeFx}) {
    EXPECT_EQ(pool->deactiveList.size(), 3u) << pool->name;
    // Pooled objects bear the name of their pool. TurnOffFx is tested further down with an object
    // of another name.
    for (eng::GameObject* g : pool->deactiveList) EXPECT_EQ(g->name(), pool->name);
  }
  fx->GetUpgradeComplete_3x3({1.0f, 0.0f, 2.0f});
  fx->GetUpgradeComplete_3x3({3.0f, 0.0f, 2.0f});
  ASSERT_EQ(fx->upgradeComplete_3x3.activeList.size(), 2u);
  // Two separate objects, so the second burst does not move the first one away.
  EXPECT_NE(fx->upgradeComplete_3x3.activeList[0], fx->upgradeComplete_3x3.activeList[1]);
  EXPECT_EQ(fx->upgradeComplete_3x3.activeList[1]->transform().position(), glm::vec3(3.0f, 0.0f, 2.0f));
  game.Run(1.0);
  EXPECT_EQ(fx->upgradeComplete_3x3.activeList.size(), 2u);  // still playing
  // 1.5 s in all: both bursts have ended and returned, and the pool is at its three again.
  game.Run(0.5);
  EXPECT_TRUE(fx->upgradeComplete_3x3.activeList.empty());
  EXPECT_EQ(fx->upgradeComplete_3x3.deactiveList.size(), 3u);
  // Four at once: the pool grows by one.
  for (int i = 0; i < 4; ++i) fx->GetUpgradeComplete_1x1(glm::vec3(0.0f));
  // No time passes between the four calls, so none of the three warm bursts is free for the last
  // one.
  EXPECT_EQ(fx->upgradeComplete_1x1.count(), 4);
}

TEST_F(WorldFxTest, ABuildCloudRunsItsActionAfterItsDelay) {
  int built = 0;
  fx->GetBuildFxSmall({0.0f, 0.0f, 0.0f}, [&built] { ++built; });
  eng::GameObject* cloud = fx->buildSmallFx.activeList.at(0);
  EXPECT_GT(cloud->transform().position().y, 0.0f);  // raised by its own height
  // The delay is read from the manager, so the test follows a changed value: 0.05 s before it
  // nothing has run, 0.05 s after it the action has run once.
  game.Run(fx->buildSmallDelayTime - 0.05f);
  EXPECT_EQ(built, 0);
  game.Run(0.1);
  EXPECT_EQ(built, 1);
}

TEST_F(WorldFxTest, AnObjectOfAnotherNameIsLeftAlone) {
  eng::GameObject* stranger = eng::GameObject::Create("Stranger");
  // Neither a foreign object nor null may end up in a pool; the count of three below would show an
  // addition to the large cloud's pool.
  fx->TurnOffFx(stranger);
  fx->TurnOffFx(nullptr);
  EXPECT_EQ(fx->buildLargeFx.count(), 3);
  int climax = 0;
  fx->GetPyramidUpgradeFx([&climax] { ++climax; });
  // The pyramid effect also runs its action after a delay of its own, and only once.
  game.Run(fx->pyramidUpgradeDelayTime + 0.05f);
  EXPECT_EQ(climax, 1);
}

}  // namespace
