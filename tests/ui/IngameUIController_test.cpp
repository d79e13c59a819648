// The HUD over the map: counters following the record's properties (re-shaped only when their
// text changes), the countdown texts, the sliding groups, the world icons and the safe area.
#include "ui/IngameUIController.h"

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessGame.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/SafeAreaHelper.h"
#include "ui/WorldUIController.h"

namespace {

class IngameUITest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  IngameUIController* hud = nullptr;
  void SetUp() override {
    ASSERT_NE(IngameUIController::Create(), nullptr);
    // Create returns before the HUD is ready; Instance and the text fields are read after this
    // frame.
    game.Run(0.05);  // wake and start
    hud = IngameUIController::Instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->goldText, nullptr);
  }
  static Ulimf Amount(long long n) { return Ulimf(Decimal(n)); }
};

TEST_F(IngameUITest, CountersFollowTheRecordInTheBigNumberForm) {
  PlayerStat& p = UserData::GetPlayerData();
  EXPECT_EQ(hud->goldText->text(), "0");
  struct Case {
    long long value;
    const char* text;
  };
  // Each letter stands for another factor of 1000, with two decimals: 999 stays plain, 1234 is
  // 1.234 thousand and shows "1.23A", and 4560000 / 1000 / 1000 = 4.56 shows "4.56B".
  for (Case c : {Case{999, "999"}, Case{1000, "1.00A"}, Case{1234, "1.23A"}, Case{4560000, "4.56B"}}) {
    // No frame runs between setting and checking, so the setter itself has to refresh the text.
    p.SetCurrentGold(Amount(c.value));
    EXPECT_EQ(hud->goldText->text(), c.text) << c.value;
    p.SetCurrentSolar(Amount(c.value));
    EXPECT_EQ(hud->solarText->text(), c.text) << c.value;
  }
  p.SetCurrentGem(42);
  EXPECT_EQ(hud->gemText->text(), "42");
  p.SetSecGold(Amount(1500));
  EXPECT_EQ(hud->secGoldText->text(), "+1.50A/s");
}

TEST_F(IngameUITest, ATextIsReshapedOnlyWhenItsValueTextChanges) {
  PlayerStat& p = UserData::GetPlayerData();
  p.SetCurrentGold(Amount(1234));
  // Taken after the first change, as building the HUD and showing 1234 have already counted.
  const int after = hud->textChanges;
  p.SetCurrentGold(Amount(1235));  // still "1.23A"
  // 1236 is 1.236 thousand and still reads "1.23A": further decimals are cut, not rounded, so the
  // text moves on at 1240.
  p.SetCurrentGold(Amount(1236));
  EXPECT_EQ(hud->textChanges, after);
  p.SetCurrentGold(Amount(1240));  // "1.24A"
  EXPECT_EQ(hud->textChanges, after + 1);
  game.Run(0.5);  // frames with nothing changed re-shape nothing
  EXPECT_EQ(hud->textChanges, after + 1);
}

TEST_F(IngameUITest, TheFestivalMultipliesThePerSecondGold) {
  PlayerStat& p = UserData::GetPlayerData();
  p.SetSecGold(Amount(100));
  EXPECT_EQ(hud->secGoldText->text(), "+100/s");
  p.isLuxorBuff = true;
  // The buff flag is a plain field that notifies nobody, so the text has to be renewed by hand
  // after each change of it.
  hud->RenewalSecGoldText();
  // The factor is read from the game table, so a new balance value does not break the test, as
  // long as 100 times the factor stays below 1000 and is shown without a letter.
  EXPECT_EQ(hud->secGoldText->text(), "+" + std::to_string(100 * game.table().opet_mgn()) + "/s");
  p.isLuxorBuff = false;
  hud->RenewalSecGoldText();
  EXPECT_EQ(hud->secGoldText->text(), "+100/s");
}

TEST_F(IngameUITest, FreeGemsAndGachaComeBackAfterTheirMinutes) {
  eng::ManualDevice device;
  // The device is replaced for the whole process and lives on this test's stack, so the last line
  // has to take it out again before the function returns.
  eng::SetDevice(&device);
  PlayerStat& p = UserData::GetPlayerData();
  p.isAdsGem = false;
  p.isAdsGacha = false;
  // Both start times come from the manual clock itself, so no time has passed at the first check
  // and the full wait remains.
  p.lastAdsGemTime = DateTime(device.LocalNowTicks());
  p.lastAdsGachaTime = DateTime(device.LocalNowTicks());
  hud->FreeRewardTimers();
  EXPECT_EQ(hud->remainFreeGemTime, TimeSpan::FromMinutes(game.table().gem_freetime()));
  // One second beyond the wait, so that the result does not hang on how the exact end is compared.
  device.AdvanceSeconds(game.table().gem_freetime() * 60.0 + 1.0);
  hud->FreeRewardTimers();
  EXPECT_TRUE(p.isAdsGem);
  // The gacha has its own wait in the table; it is back by now just when that wait is no longer
  // than the gem's.
  EXPECT_EQ(p.isAdsGacha, game.table().gacha_freetime() <= game.table().gem_freetime());
  p.isAllAnimal = true;  // every animal at its maximum: no free gacha to offer
  p.isAdsGacha = false;
  device.AdvanceSeconds(game.table().gacha_freetime() * 60.0 + 1.0);
  hud->FreeRewardTimers();
  EXPECT_FALSE(p.isAdsGacha);
  eng::SetDevice(nullptr);
}

TEST(IngameUIText, CountdownsSwitchToHoursAtOneHour) {
  struct Case {
    int sec;
    const char* text;
  };
  // 3599 is the last value in minutes and seconds, 3600 the first with hours. 3661 is 3600 + 60 +
  // 1, hence "01:01:01". A negative rest, from a timer read a little late, shows as zero.
  for (Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{3599, "59:59"}, Case{3600, "01:00:00"},
                 Case{3661, "01:01:01"}, Case{-4, "00:00"}})
    EXPECT_EQ(IngameUIController::RemainTimeText(c.sec), c.text) << c.sec;
}

TEST_F(IngameUITest, QuestBadgeAndCountdownTexts) {
  hud->QuestClearText(3);
  EXPECT_TRUE(hud->questClearSign->activeSelf());
  EXPECT_EQ(hud->questClearText->text(), "3");
  hud->QuestClearText(0);
  EXPECT_FALSE(hud->questClearSign->activeSelf());
  hud->SetAutoTapRemainTime(179);
  // 179 = 2 * 60 + 59.
  EXPECT_EQ(hud->autoTapText->text(), "02:59");
  hud->SetTimeFestaRemainTime(7200);
  EXPECT_EQ(hud->timeFestaText->text(), "02:00:00");
}

TEST_F(IngameUITest, GroupsStartHiddenAndSlideToTheirRestingOffsets) {
  IngameAnchorUIController* anchors = IngameAnchorUIController::Instance;
  ASSERT_NE(anchors, nullptr);
  // The layout rests the top bar 30 below the top and the auto-tap group 216 from the left.
  EXPECT_FLOAT_EQ(anchors->topUI->transform().localPosition().y, 120.0f);
  // Hidden groups wait beyond the edge: the top bar at +120 against its rest of -30, this one at
  // -432 against +216.
  EXPECT_FLOAT_EQ(anchors->autoTapUI->transform().localPosition().x, -432.0f);
  anchors->TopUITween(true);
  game.Run(0.1);
  EXPECT_NE(anchors->topUI->transform().localPosition().y, -30.0f);  // still on its way
  game.Run(0.1);
  EXPECT_FLOAT_EQ(anchors->topUI->transform().localPosition().y, -30.0f);
  // ShowAll leaves the auto-tap countdown out while auto-tap is not running.
  anchors->ShowAll(true);
  game.Run(0.3);
  EXPECT_FLOAT_EQ(anchors->bottomRightUI->transform().localPosition().y, 142.0f);
  // The first ShowAll(true) has moved the other groups, but this one is still at its hidden
  // offset.
  EXPECT_FLOAT_EQ(anchors->autoTapUI->transform().localPosition().x, -432.0f);
  UserData::GetPlayerData().isAutoTap = true;
  // ShowAll looks at isAutoTap when it is called, so setting the flag alone would not bring the
  // countdown in.
  anchors->ShowAll(true);
  game.Run(0.3);
  EXPECT_FLOAT_EQ(anchors->autoTapUI->transform().localPosition().x, 216.0f);
  anchors->ShowAll(false);
  game.Run(0.3);
  EXPECT_FLOAT_EQ(anchors->topUI->transform().localPosition().y, 120.0f);
  EXPECT_FLOAT_EQ(anchors->bottomLeftUI->transform().localPosition().y, -252.0f);
}

TEST_F(IngameUITest, WorldIconsPopInAndOut) {
  WorldUIController* icons = WorldUIController::Instance;
  ASSERT_NE(icons, nullptr);
  eng::GameObject* autoTap = icons->autoTapButton->gameObject();
  EXPECT_FALSE(autoTap->activeSelf());  // hidden at start
  icons->AutoTapIcon(true);
  EXPECT_TRUE(autoTap->activeSelf());
  // The icon is switched on at scale 0 and grows from there, so it does not flash at full size for
  // a frame.
  EXPECT_FLOAT_EQ(autoTap->transform().localScale().x, 0.0f);
  game.Run(0.35);
  EXPECT_FLOAT_EQ(autoTap->transform().localScale().x, 1.0f);
  icons->AutoTapIcon(false);
  game.Run(0.2);
  // The object stays active while it shrinks and is switched off at the end, somewhere between 0.2
  // and 0.35 s. Switching it off at once would cut the animation.
  EXPECT_TRUE(autoTap->activeSelf());
  game.Run(0.15);
  EXPECT_FALSE(autoTap->activeSelf());
}

TEST_F(IngameUITest, SafeAreaAnchorsFollowTheScreenAndSurviveAZeroSizedCanvas) {
  // A canvas of width 0 would mean dividing by zero; the anchors then cover the whole parent, from
  // 0 to 1 both ways.
  const glm::vec4 all = SafeAreaHelper::Anchors(eng::Rect{0, 0, 100, 100}, glm::vec2(0.0f, 720.0f));
  EXPECT_EQ(all, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // The rectangle is x, y, width, height, while the anchors hold minimum and maximum: the right
  // edge is 40 + 1200 = 1240, divided by the canvas width 1280.
  const glm::vec4 notch = SafeAreaHelper::Anchors(eng::Rect{40, 0, 1200, 700}, glm::vec2(1280.0f, 720.0f));
  EXPECT_FLOAT_EQ(notch.x, 40.0f / 1280.0f);
  EXPECT_FLOAT_EQ(notch.z, 1240.0f / 1280.0f);
  EXPECT_FLOAT_EQ(notch.w, 700.0f / 720.0f);

  auto* safe = hud->gameObject()->FindChild("SafeArea")->GetComponent<SafeAreaHelper>();
  ASSERT_NE(safe, nullptr);
  // applied counts the times anchors were really set, not the checks, so it is compared with a
  // starting value.
  const int applied = safe->applied;
  EXPECT_GE(applied, 1);  // the first check always applies
  eng::Screen::safeArea = eng::Rect{40, 0, 1200, 720};
  game.Run(0.3);
  EXPECT_EQ(safe->applied, applied);  // checked only every half second
  // 0.3 + 0.3 = 0.6 s since the change, past the half second between checks.
  game.Run(0.3);
  EXPECT_EQ(safe->applied, applied + 1);
  auto* rect = safe->gameObject()->GetComponent<eng::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchorMin.x, 40.0f / 1280.0f);
  game.Run(1.0);
  EXPECT_EQ(safe->applied, applied + 1);  // unchanged area: nothing applied again
}

}  // namespace
