// Auto-tap: the number and pay of the automatic taps over a duration, a running auto-tap gaining
// time instead of a second routine, resuming after a restart, the Wolf's minutes and a rate that
// cannot divide.
#include "game/AutoTapManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/TapRewardManager.h"
#include "tests/support/HeadlessGame.h"
#include "ui/IngameUIController.h"
#include "ui/UIFxController.h"

namespace {

// Sets the player up with a finished level 2 PigeonHouse before the tap reward is calculated, then
// adds the auto-tap manager. The tests take tap->tapReward as the pay for one tap.
class AutoTapTest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  TapRewardManager* tap = nullptr;
  AutoTapManager* autoTap = nullptr;
  void SetUp() override {
    auto& s = UserData::GetPlayerData().specialBuildingState[SpecialBuildingType::PigeonHouse];
    s.state = Building_Direction::Build_Complete;
    s.level = 2;
    tap = eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>();
    tap->TapRewardCalculator();
    autoTap = eng::GameObject::Create("AutoTapManager")->AddComponent<AutoTapManager>();
  }
  // Read-only shorthand for the checks; tests that change the record go through UserData directly.
  static const PlayerStat& P() { return UserData::GetPlayerData(); }
};

TEST(AutoTapInterval, ARateThatCannotDivideGivesNoInterval) {
  EXPECT_FLOAT_EQ(AutoTapManager::IntervalFor(4), 0.25f);
  EXPECT_FLOAT_EQ(AutoTapManager::IntervalFor(2), 0.5f);
  // A rate of zero or below gives 0 instead of a division, and an interval of 0 is what keeps
  // auto-tap from starting in NoRateNoAutoTap.
  EXPECT_EQ(AutoTapManager::IntervalFor(0), 0.0f);
  EXPECT_EQ(AutoTapManager::IntervalFor(-3), 0.0f);
}

TEST_F(AutoTapTest, ADurationPaysOneTapPerIntervalThenStops) {
  ASSERT_FLOAT_EQ(autoTap->autoTimes, 1.0f / static_cast<float>(game.table().autotap_per()));
  // With 4 taps a second, for example, the interval is 0.25 and ten seconds hold 40 taps. The one
  // paid at the start is among them, not on top.
  const int expected = static_cast<int>(10.0f / autoTap->autoTimes);
  autoTap->StartAutoTap(TimeSpan::FromSeconds(10.7));  // whole seconds: 10
  EXPECT_TRUE(P().isAutoTap);
  EXPECT_EQ(autoTap->taps, 1);  // the first tap at once
  game.Run(5.0);
  EXPECT_NEAR(autoTap->taps, expected / 2, 1);
  // Brings the total to 11 seconds, past the end, so the exact count also shows that no tap
  // follows the last one.
  game.Run(6.0);
  EXPECT_EQ(autoTap->taps, expected);
  EXPECT_FALSE(P().isAutoTap);
  EXPECT_FALSE(autoTap->isRoutine());
  EXPECT_EQ(P().CurrentSolar(), tap->tapReward * Decimal(expected));
}

TEST_F(AutoTapTest, ARunningAutoTapGainsTimeAndNeverASecondRoutine) {
  const int perTen = static_cast<int>(10.0f / autoTap->autoTimes);
  autoTap->StartAutoTap(TimeSpan::FromSeconds(10));
  game.Run(2.0);
  autoTap->StartAutoTap(TimeSpan::FromSeconds(10));  // a quest reward while it runs
  EXPECT_TRUE(autoTap->isRoutine());
  // 10 - 2 + 10 leaves about 18 seconds; a restart that threw away the old time would leave 10.
  EXPECT_GT(P().autoRemainTime, 17.0f);
  game.Run(2.0);
  // One routine: still one tap per interval.
  EXPECT_NEAR(autoTap->taps, static_cast<int>(4.0f / autoTap->autoTimes), 1);
  // 21 seconds in all, one more than the two durations together.
  game.Run(17.0);
  EXPECT_EQ(autoTap->taps, 2 * perTen);
  EXPECT_FALSE(P().isAutoTap);
}

TEST_F(AutoTapTest, AStoredAutoTapResumesWithItsTimeLeft) {
  UserData::GetPlayerData().isAutoTap = true;
  UserData::GetPlayerData().autoRemainTime = 30.4f;
  autoTap->Initialized();
  game.Run(31.0);
  // A resumed time keeps its fraction, unlike the duration given to StartAutoTap. At 4 taps a
  // second 30.4 seconds give 121 taps, where 30 would give 120.
  EXPECT_EQ(autoTap->taps, static_cast<int>(30.4f / autoTap->autoTimes));
  EXPECT_FALSE(P().isAutoTap);
}

TEST_F(AutoTapTest, StartedWithNoTimeItStopsOnTheNextFrame) {
  UserData::GetPlayerData().isAutoTap = true;
  UserData::GetPlayerData().autoRemainTime = -1.0f;
  autoTap->Initialized();
  // The routine does start; it finds no time left on its first frame and ends without paying a
  // tap.
  EXPECT_TRUE(autoTap->isRoutine());
  game.Run(0.02);
  EXPECT_FALSE(autoTap->isRoutine());
  EXPECT_FALSE(P().isAutoTap);
  EXPECT_EQ(autoTap->taps, 0);
}

TEST_F(AutoTapTest, NoRateNoAutoTap) {
  autoTap->autoTimes = 0.0f;  // what a table without a positive autotap_per gives
  autoTap->StartAutoTap(TimeSpan::FromSeconds(60));
  game.Run(1.0);
  EXPECT_FALSE(P().isAutoTap);
  EXPECT_FALSE(autoTap->isRoutine());
  EXPECT_EQ(autoTap->taps, 0);
}

TEST_F(AutoTapTest, TheWolfAddsWholeMinutesAndTheGreatDaneMultipliesThePay) {
  PlayerStat& p = UserData::GetPlayerData();
  const EgyptState& s = game.table();
  auto& wolf = p.animalState[AnimalType::Wolf];
  wolf.isUnlock = true;
  wolf.level = 3;
  // The skill is in minutes and loses its fraction before it is turned into seconds: 2.5 would add
  // 120, not 150.
  const float bonus = static_cast<float>(static_cast<int>(s.AnimalSkill(AnimalType::Wolf, 3)) * 60);
  autoTap->StartAutoTap(false);
  // One interval is already gone because the first tap is paid within the call.
  EXPECT_FLOAT_EQ(p.autoRemainTime, static_cast<float>(s.autotap_time()) + bonus - autoTap->autoTimes);
  const float before = p.autoRemainTime;
  // Adds the same bonus again to the time that is running, without starting anything new.
  autoTap->GetWolf();
  EXPECT_FLOAT_EQ(p.autoRemainTime, before + bonus);

  EXPECT_EQ(autoTap->GetAutoTapReward(), tap->tapReward);
  auto& dane = p.animalState[AnimalType::Dog_GreatDane];
  dane.isUnlock = true;
  dane.level = 2;
  EXPECT_EQ(autoTap->GetAutoTapReward(),
            tap->tapReward * Decimal::FromFloat(s.AnimalSkill(AnimalType::Dog_GreatDane, 2)));
}

TEST_F(AutoTapTest, TheHudCountsTheTimeDownAndFiguresRise) {
  IngameUIController::Create();
  UIFxController* fx = UIFxController::Create();
  game.Run(0.05);
  autoTap->StartAutoTap(TimeSpan::FromSeconds(65));
  game.Run(0.5);
  // Less than 65 seconds remain by now, and the display drops the part second instead of rounding
  // it up to 01:05.
  EXPECT_EQ(IngameUIController::Instance->autoTapText->text(), "01:04");
  EXPECT_FALSE(fx->goodsFx.activeList.empty());
  EXPECT_FALSE(fx->goodsFx.activeList.back()->isSound);  // automatic taps are silent
}

}  // namespace
