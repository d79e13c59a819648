// The desktop's house advert: loaded at once (or never, with no fill), shown as a full-screen
// card that counts down before its close button appears; completed, skipped or failed, each told
// once through the events and never from inside the call that caused it.
#include "engine/AdvertHouse.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"

namespace {

// Holds the application that the tests step by hand and one log that the events write into as
// text. These members outlive the test body, so the AdvertHouse, a local of each test, is
// destroyed before them.
class AdvertHouseTest : public ::testing::Test {
 protected:
  eng::Application app;
  std::vector<std::string> log;
  std::vector<eng::Event<>::Subscription> subs;
  std::vector<eng::Event<const std::string&>::Subscription> reasons;

  void SetUp() override { eng::Resources::SetDataRoot(SANDREACH_DATA_DIR); }

  // Can be called for more than one kind, but the lines do not name the kind, so one log mixes
  // them. A failed load writes its reason; a failed show writes just the word.
  void Listen(eng::AdvertHouse& ads, eng::AdvertKind kind = eng::AdvertKind::Rewarded) {
    auto& e = ads.events(kind);
    subs.push_back(e.loaded.Subscribe([this] { log.push_back("loaded"); }));
    subs.push_back(e.opened.Subscribe([this] { log.push_back("opened"); }));
    subs.push_back(e.rewardEarned.Subscribe([this] { log.push_back("reward"); }));
    subs.push_back(e.closed.Subscribe([this] { log.push_back("closed"); }));
    reasons.push_back(e.loadFailed.Subscribe([this](const std::string& w) { log.push_back("loadFailed " + w); }));
    reasons.push_back(e.showFailed.Subscribe([this](const std::string&) { log.push_back("showFailed"); }));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step();
  }
  using Log = std::vector<std::string>;
};

TEST_F(AdvertHouseTest, WatchedToTheEndTheRewardIsEarnedOnce) {
  eng::AdvertHouse ads(eng::AdvertHouse::Fill::House, "HouseAdvert");
  Listen(ads);
  ads.Load(eng::AdvertKind::Rewarded);
  EXPECT_TRUE(log.empty()) << "told on a later frame, not from inside Load";
  Frames(1);
  EXPECT_EQ(log, Log{"loaded"});
  ASSERT_TRUE(ads.IsLoaded(eng::AdvertKind::Rewarded));
  ads.Show(eng::AdvertKind::Rewarded);
  ASSERT_NE(ads.card(), nullptr);
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_FALSE(ads.IsLoaded(eng::AdvertKind::Rewarded)) << "an advert is shown once";
  Frames(2);
  // FindChild also returns a child that is switched off, so the null check finds the button and
  // activeSelf tells whether it is shown.
  eng::GameObject* close = ads.card()->FindChild("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeSelf()) << "no close button during the countdown";
  auto* count = ads.card()->FindChild("Countdown/Text")->GetComponent<eng::Text>();
  EXPECT_EQ(count->text(), "5");
  ads.PressClose();  // too early: nothing happens
  EXPECT_TRUE(ads.IsShowing());
  // The numbers count 60 steps as a second. With the 2 above this makes 182, a little over 3
  // seconds; just under 2 are left and the text shows 2, so the count rounds up. The next 122
  // steps go past 5 seconds.
  Frames(60 * 3);
  EXPECT_EQ(count->text(), "2");
  Frames(60 * 2 + 2);
  EXPECT_TRUE(close->activeSelf());
  EXPECT_FALSE(ads.card()->FindChild("SkipButton")->activeSelf());
  ads.PressClose();
  // The second press finds no advert on screen and must add nothing: the log below has one reward
  // and one closed. The close and count pointers belong to the card and are not read after it
  // closes.
  ads.PressClose();
  EXPECT_FALSE(ads.IsShowing());
  Frames(2);
  EXPECT_EQ(log, (Log{"loaded", "opened", "reward", "closed"}));
  EXPECT_EQ(ads.lastOutcome(), eng::AdvertHouse::Outcome::Completed);
}

TEST_F(AdvertHouseTest, SkippedDuringTheCountdownItClosesWithoutTheReward) {
  eng::AdvertHouse ads(eng::AdvertHouse::Fill::House, "HouseAdvert");
  Listen(ads);
  ads.Load(eng::AdvertKind::Rewarded);
  Frames(1);
  ads.Show(eng::AdvertKind::Rewarded);
  // One second into the five, so the skip comes while the countdown runs.
  Frames(60);
  ads.PressSkip();
  Frames(2);
  EXPECT_EQ(log, (Log{"loaded", "opened", "closed"}));
  EXPECT_EQ(ads.lastOutcome(), eng::AdvertHouse::Outcome::Skipped);
}

TEST_F(AdvertHouseTest, WithNoFillEveryLoadFailsAndNothingCanBeShown) {
  eng::AdvertHouse ads(eng::AdvertHouse::Fill::None, "HouseAdvert");
  Listen(ads);
  ads.Load(eng::AdvertKind::Rewarded);
  ads.Load(eng::AdvertKind::Rewarded);  // one load at a time
  Frames(1);
  EXPECT_EQ(log, Log{"loadFailed no fill"});
  ads.Show(eng::AdvertKind::Rewarded);
  // The card is checked at once and the message a frame later: a refused show puts nothing on
  // screen but still reports through the event.
  EXPECT_EQ(ads.card(), nullptr);
  Frames(1);
  EXPECT_EQ(log.back(), "showFailed");
  EXPECT_EQ(ads.lastOutcome(), eng::AdvertHouse::Outcome::Failed);
}

TEST_F(AdvertHouseTest, ASecondShowWhileOneIsOnScreenFails) {
  eng::AdvertHouse ads(eng::AdvertHouse::Fill::House, "HouseAdvert");
  Listen(ads);
  Listen(ads, eng::AdvertKind::Interstitial);
  ads.Load(eng::AdvertKind::Rewarded);
  // Each kind loads on its own, so the rewarded load still waiting does not block this one.
  ads.Load(eng::AdvertKind::Interstitial);
  Frames(1);
  ads.Show(eng::AdvertKind::Rewarded);
  eng::GameObject* first = ads.card();
  ads.Show(eng::AdvertKind::Interstitial);
  EXPECT_EQ(ads.card(), first);
  Frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "showFailed"), 1);
  EXPECT_TRUE(ads.IsLoaded(eng::AdvertKind::Interstitial)) << "the refused one stays loaded";
}

TEST_F(AdvertHouseTest, TheCardsTakeTurnsThroughTheFeaturePages) {
  eng::AdvertHouse ads(eng::AdvertHouse::Fill::House, "HouseAdvert");
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    // Showing uses up the load, so each round needs a new one. The skip and two frames at the end
    // close the card before the next round.
    ads.Load(eng::AdvertKind::Rewarded);
    Frames(1);
    ads.Show(eng::AdvertKind::Rewarded);
    eng::GameObject* pages = ads.card()->FindChild("Pages");
    ASSERT_NE(pages, nullptr);
    for (std::size_t c = 0; c < pages->childCount(); ++c)
      if (pages->GetChild(c)->activeSelf()) shown.push_back(pages->GetChild(c)->name());
    ads.PressSkip();
    Frames(2);
  }
  ASSERT_EQ(shown.size(), 4u) << "exactly one page a card";
  // The second page differs from the first and the fourth repeats it, which fits a cycle of three
  // pages.
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[0], shown[3]);
}

}  // namespace
