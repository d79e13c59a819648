// The festival: its length from the table and the Cow, a festival granted while one runs
// lengthening it (never a second routine), the time left kept across a restart and used up only
// by game time (the device clock changes nothing), and the window granting once per opening.
// Beside it the prayer window, which grants auto-tap the same way, and the once-per-opening rule
// both keep whatever the advert service calls back.
#include "game/TimeFestaManager.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/AutoTapManager.h"
#include "game/TapRewardManager.h"
#include "player/UserData.h"
#include "tests/game/RewardClock.h"
#include "ui/OncePerOpening.h"
#include "ui/PrayUIController.h"
#include "ui/TimeFestaUIController.h"

namespace {

class FestaTest : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  testenv::RewardClock clock;
  TimeFestaManager* festa = nullptr;
  void SetUp() override {
    festa = eng::GameObject::Create("TimeFestaManager")->AddComponent<TimeFestaManager>();
    game.Run(0.02);
  }
  static PlayerStat& P() { return UserData::GetPlayerData(); }
};

TEST_F(FestaTest, TheLengthIsOpetTimePlusTheCowsWholeMinutes) {
  const EgyptState& s = game.table();
  festa->StartTimeFesta(false);
  // The first second is taken at once, as the routine's first step.
  EXPECT_FLOAT_EQ(P().luxorRemainTime, static_cast<float>(s.opet_time() * 60 - 1));
  festa->StopTimeFesta();
  auto& cow = P().animalState[AnimalType::Cow];
  cow.isUnlock = true;
  cow.level = 4;
  const int cowMinutes = static_cast<int>(s.AnimalSkill(AnimalType::Cow, 4));
  ASSERT_GT(cowMinutes, 0);
  EXPECT_EQ(TimeFestaManager::FestaMinutes(), s.opet_time() + cowMinutes);
}

TEST_F(FestaTest, AFestivalWhileOneRunsLengthensItAndEndsOnTime) {
  festa->StartTimeFesta(TimeSpan::FromSeconds(10.8));  // whole seconds: 10
  game.Run(4.0);
  festa->StartTimeFesta(TimeSpan::FromSeconds(10));
  EXPECT_TRUE(festa->isRoutine());
  game.Run(15.5);
  EXPECT_TRUE(P().isLuxorBuff);
  game.Run(1.5);
  EXPECT_FALSE(P().isLuxorBuff);  // 20 seconds in all, counted once
  EXPECT_FALSE(festa->isRoutine());
}

TEST_F(FestaTest, TheTimeLeftSurvivesARestartAndOnlyGameTimeUsesItUp) {
  P().isLuxorBuff = true;
  P().luxorRemainTime = 100.0f;
  eng::GameObject::Destroy(festa->gameObject());
  game.Run(0.02);
  festa = eng::GameObject::Create("TimeFestaManager")->AddComponent<TimeFestaManager>();
  game.Run(0.02);
  EXPECT_TRUE(festa->isRoutine());
  EXPECT_NEAR(P().luxorRemainTime, 99.0f, 0.01f);
  // The device clock a day forward, its time zone moved, the server gone: nothing is used up.
  clock.device.SetUtcNow(clock.device.UtcNowTicks() + 24 * testenv::RewardClock::kHour);
  clock.device.SetUtcOffset(5 * testenv::RewardClock::kHour);
  game.Run(10.0);
  EXPECT_NEAR(P().luxorRemainTime, 89.0f, 1.01f);
  EXPECT_TRUE(P().isLuxorBuff);
}

TEST_F(FestaTest, TheWindowOffersTheFreeFestivalOnceThenTicketsAndAdverts) {
  TimeFestaUIController* window = TimeFestaUIController::Create();
  ASSERT_TRUE(window);
  window->OpenUI(true);
  game.Run(0.3);
  EXPECT_TRUE(window->tutorialFreeButton->gameObject()->activeSelf());
  EXPECT_FALSE(window->buffButton->gameObject()->activeSelf());
  EXPECT_EQ(window->timeFestaTimeText->text(), std::to_string(game.table().opet_time() % 60) + "m");
  window->FreeButton();
  window->FreeButton();
  EXPECT_TRUE(P().isFirstLuxor);
  EXPECT_TRUE(window->isFesta);
  const float left = P().luxorRemainTime;
  EXPECT_NEAR(left, game.table().opet_time() * 60.0f - 1.0f, 0.01f);  // one festival, not two
  // The next opening: the advert button, with the ticket badge when tickets are held.
  P().adsTicketNum = 3;
  game.Run(0.5);
  window->OpenUI(true);
  game.Run(0.3);
  EXPECT_FALSE(window->tutorialFreeButton->gameObject()->activeSelf());
  EXPECT_TRUE(window->buffButton->gameObject()->activeSelf());
  EXPECT_TRUE(window->adsTicketCount->activeSelf());
  EXPECT_EQ(window->adsTicketText->text(), "3");
  // A held ticket pays for the festival instead of an advert, once per opening.
  const float before = P().luxorRemainTime;
  window->BuffButton();
  window->BuffButton();
  EXPECT_TRUE(window->isFesta);
  EXPECT_EQ(P().adsTicketNum, 2);
  EXPECT_GT(P().luxorRemainTime, before + 60.0f);
  EXPECT_LT(P().luxorRemainTime, before + 2.0f * game.table().opet_time() * 60.0f);  // not two festivals
}

TEST(OncePerOpening, EachOpeningPaysOnceWhateverTheServiceCallsBack) {
  OncePerOpening once;
  int paid = 0;
  once.Open();
  auto ticket = once.Guard([&] { ++paid; });
  auto advert = once.Guard([&] { paid += 10; });
  advert();
  advert();  // called back twice
  ticket();  // and by another outcome
  EXPECT_EQ(paid, 10);
  EXPECT_FALSE(once.TakeOnce());
  // A late callback from the last opening pays nothing in the next one.
  once.Open();
  auto late = once.Guard([&] { paid += 100; });
  advert();
  EXPECT_EQ(paid, 10);
  late();
  EXPECT_EQ(paid, 110);
  // A pay that could not be made gives the opening back.
  once.Open();
  auto failing = once.Guard([&] { once.Release(); });
  failing();
  EXPECT_TRUE(once.TakeOnce());
  // Callbacks outliving their window do nothing.
  std::function<void()> orphan;
  {
    OncePerOpening gone;
    gone.Open();
    orphan = gone.Guard([&] { paid = -1; });
  }
  orphan();
  EXPECT_EQ(paid, 110);
}

class PrayTest : public FestaTest {
 protected:
  AutoTapManager* autoTap = nullptr;
  PrayUIController* window = nullptr;
  void SetUp() override {
    FestaTest::SetUp();
    eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>();
    autoTap = eng::GameObject::Create("AutoTapManager")->AddComponent<AutoTapManager>();
    window = PrayUIController::Create();
    ASSERT_TRUE(window);
    game.Run(0.02);
  }
};

TEST_F(PrayTest, TheDurationIsTheWolfsWholeMinutesPlusAutotapTime) {
  const EgyptState& s = game.table();
  window->OpenUI(true);
  EXPECT_EQ(window->rewardTimeText->text(), std::to_string(s.autotap_time() / 60 % 60) + "m");
  auto& wolf = P().animalState[AnimalType::Wolf];
  wolf.isUnlock = true;
  wolf.level = 3;
  const int w = static_cast<int>(s.AnimalSkill(AnimalType::Wolf, 3));
  window->OpenUI(true);
  EXPECT_EQ(window->autoTapTime.TotalSeconds(), w * 60.0 + s.autotap_time());
  EXPECT_EQ(window->rewardTimeText->text(), std::to_string((w * 60 + s.autotap_time()) / 60 % 60) + "m");
}

TEST_F(PrayTest, TheFirstPrayerIsFreeAsksForAReviewOnceAndGrantsOnce) {
  window->OpenUI(true);
  game.Run(0.3);
  EXPECT_TRUE(window->tutorialFreeButton->gameObject()->activeSelf());
  EXPECT_FALSE(window->adsButton->gameObject()->activeSelf());
  window->isGuideSpeaking = true;  // a press while the guide speaks does nothing
  window->FreeButton();
  EXPECT_FALSE(P().isAutoTap);
  window->isGuideSpeaking = false;
  window->FreeButton();
  window->FreeButton();
  EXPECT_TRUE(P().isAutoTap);
  EXPECT_TRUE(P().isFirstAutoTap);
  EXPECT_TRUE(P().isRequestReview);
  EXPECT_TRUE(window->isGet);
  const float left = P().autoRemainTime;
  EXPECT_GT(left, static_cast<float>(game.table().autotap_time()) - 1.0f);
  EXPECT_LE(left, static_cast<float>(game.table().autotap_time()));
  // The next opening offers the advert button only.
  game.Run(0.5);
  window->OpenUI(true);
  game.Run(0.3);
  EXPECT_FALSE(window->tutorialFreeButton->gameObject()->activeSelf());
  EXPECT_TRUE(window->adsButton->gameObject()->activeSelf());
  window->FreeButton();
  EXPECT_FALSE(window->isGet);
}

}  // namespace
