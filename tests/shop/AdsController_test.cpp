// Rewarded adverts end to end on the desktop's house advert: a ticket stands in for the advert,
// a watched advert pays once, a skipped one pays nothing, a failed one says so and closes the
// loading overlay, and a second request while one is open is ignored.
#include "shop/AdsController.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/AdvertHouse.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "game/LoadingUIController.h"
#include "player/UserData.h"
#include "shop/AdvertManager.h"
#include "shop/TicketPackageUIController.h"
#include "tests/support/HeadlessGame.h"
#include "ui/PopupUIController.h"

namespace {

// Runs the real advert manager against a service that needs no network, on a device the test owns.
// The game sits behind a pointer because it must be built after the device is installed and
// destroyed before it is taken away.
class AdsControllerTest : public ::testing::Test {
 protected:
  eng::ManualDevice device;
  std::unique_ptr<testenv::HeadlessGame> game;
  LoadingUIController* loading = nullptr;
  int tickets = 0, watched = 0;

  // Order matters: the device before the game, and the service before the manager that
  // GetSharedInstance brings up, so that the first preload goes to the service chosen by fill.
  void Start(const char* fill) {
    eng::SetDevice(&device);
    game = std::make_unique<testenv::HeadlessGame>();
    AdvertManager::InstallDesktopService(fill);
    loading = eng::GameObject::Create("LoadingCanvas")->AddComponent<LoadingUIController>();
    AdvertManager::GetSharedInstance();
    game->Run(0.1);  // the service starts and preloads
  }
  // The game is destroyed while its device is still installed. The device is then unset because it
  // is a member of this fixture and ends with it.
  void TearDown() override {
    game.reset();
    eng::SetDevice(nullptr);
  }
  // Only for tests that went through Start, since the cast result is dereferenced without a check.
  eng::AdvertHouse& house() { return *dynamic_cast<eng::AdvertHouse*>(eng::GetAdverts()); }
  // Counts the two outcomes that pay, a ticket used and an advert watched to the end, so a test
  // can tell which one ran and how often.
  void Ask() {
    AdsController::GetAds([this] { ++tickets; }, nullptr, [this] { ++watched; });
  }
  // Asks, waits for the card, and watches the countdown out.
  void AskAndWatchTheCountdown() {
    Ask();
    game->Run(0.3);
    ASSERT_TRUE(house().IsShowing());
    // Stops with the card still up. The caller decides when to close it, and the payment waits for
    // that.
    game->Run(eng::AdvertHouse::kCountdownSeconds + 0.1);
  }
  // True for any open popup. Before the popup controller exists nothing can be open, so a null
  // Instance counts as not shown.
  bool NoAdvertPopupShown() const { return PopupUIController::Instance && PopupUIController::Instance->isOpen(); }
};

TEST_F(AdsControllerTest, AWatchedAdvertPaysOnceAndCountsTowardsTheTicketOffer) {
  Start("house");
  Ask();
  // No frame has run since the request, so the overlay must come up within the call itself.
  EXPECT_TRUE(loading->isEnabled) << "the overlay covers the wait";
  EXPECT_TRUE(AdvertManager::IsAdsShow());
  game->Run(0.3);
  ASSERT_TRUE(house().IsShowing());
  game->Run(eng::AdvertHouse::kCountdownSeconds + 0.1);
  EXPECT_EQ(watched, 0) << "nothing until the card is closed";
  house().PressClose();
  game->Run(0.2);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(tickets, 0);
  EXPECT_FALSE(loading->isEnabled);
  // The count is static and belongs to no single game, so this exact value relies on it being 0
  // when the test begins.
  EXPECT_EQ(TicketPackageUIController::adsCount, 1);
  EXPECT_FALSE(AdvertManager::IsAdsShow()) << "the game never left for this advert";
  // A further second shows that closing does not pay again and gives the service time to load the
  // next advert.
  game->Run(1.0);
  EXPECT_EQ(watched, 1);
  EXPECT_TRUE(house().IsLoaded(eng::AdvertKind::Rewarded)) << "the next one is preloaded";
}

TEST_F(AdsControllerTest, ASkippedAdvertPaysNothingAndClosesTheOverlay) {
  Start("house");
  Ask();
  game->Run(1.0);
  ASSERT_TRUE(house().IsShowing());
  house().PressSkip();
  game->Run(0.2);
  EXPECT_EQ(watched, 0);
  EXPECT_FALSE(loading->isEnabled);
  // Skipping is the player's choice and no failure, so the no-advert message must stay away.
  EXPECT_FALSE(NoAdvertPopupShown());
  EXPECT_EQ(TicketPackageUIController::adsCount, 0);
}

TEST_F(AdsControllerTest, WithNoAdvertTheWaitEndsInTheNoAdvertPopup) {
  Start("none");
  Ask();
  // Stops half a second short of the limit. The next run ends one second beyond it, so the two
  // together enclose the moment when the wait gives up.
  game->Run(AdvertManager::kLoadWaitSeconds - 0.5);
  EXPECT_TRUE(loading->isEnabled) << "still waiting for a load";
  EXPECT_FALSE(NoAdvertPopupShown());
  game->Run(1.5);  // the 0.1 s steps end on frames, so the wait is a little over 5 s
  EXPECT_FALSE(loading->isEnabled);
  game->Run(0.4);  // the dialog opens
  EXPECT_TRUE(NoAdvertPopupShown());
  EXPECT_EQ(watched, 0);
  EXPECT_FALSE(AdvertManager::IsAdsShow());
  // Load failures are retried with growing delays: 0.1 s, then 5.1 s, then 10.1 s ...
  EXPECT_GT(AdvertManager::Instance->rewardBasedLoadDelay, 5.0f);
}

TEST_F(AdsControllerTest, ALoadedAdvertThatFailsToShowClosesTheOverlayAndSaysSo) {
  // Start is not used here because it would install the desktop's own service in place of the
  // broken one.
  eng::SetDevice(&device);
  game = std::make_unique<testenv::HeadlessGame>();
  // A service whose card cannot be built: it loads, then fails at showing.
  eng::AdvertHouse broken(eng::AdvertHouse::Fill::House, "NoSuchAdvertLayout");
  eng::SetAdverts(&broken);
  loading = eng::GameObject::Create("LoadingCanvas")->AddComponent<LoadingUIController>();
  AdvertManager::GetSharedInstance();
  game->Run(0.1);
  // Proves that loading worked, so the failure that follows can only come from showing the card.
  ASSERT_TRUE(broken.IsLoaded(eng::AdvertKind::Rewarded));
  Ask();
  game->Run(0.5);
  EXPECT_FALSE(loading->isEnabled);
  EXPECT_TRUE(NoAdvertPopupShown());
  EXPECT_FALSE(AdvertManager::IsAdsShow());
  EXPECT_FALSE(AdvertManager::Instance->IsBusy()) << "the next request is heard";
  EXPECT_EQ(watched, 0);
  // The service is a local variable and is gone before TearDown runs, so the game that uses it has
  // to end here. The second reset in TearDown then finds nothing to do.
  game.reset();
  eng::SetAdverts(nullptr);
}

TEST_F(AdsControllerTest, ASecondRequestWhileOneIsOpenIsIgnored) {
  Start("house");
  Ask();
  // The requests share their counters, so one that was queued instead of dropped would push
  // watched above 1 further down.
  Ask();  // while the first waits for its card
  game->Run(0.3);
  ASSERT_TRUE(house().IsShowing());
  Ask();  // while the card shows
  game->Run(eng::AdvertHouse::kCountdownSeconds + 0.1);
  house().PressClose();
  game->Run(0.5);
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(house().IsShowing()) << "no second card followed";
  EXPECT_EQ(TicketPackageUIController::adsCount, 1);
  // Once it is over a new request is heard again.
  AskAndWatchTheCountdown();
  house().PressClose();
  game->Run(0.2);
  EXPECT_EQ(watched, 2);
}

TEST_F(AdsControllerTest, ATicketStandsInForTheAdvertAndTheLastOneMakesTheOfferDue) {
  Start("house");
  // With a ticket in hand the request is settled inside the call: no frame runs before the checks,
  // and neither the overlay nor a card appears.
  UserData::GetPlayerData().adsTicketNum = 1;
  Ask();
  EXPECT_EQ(tickets, 1);
  EXPECT_EQ(UserData::GetPlayerData().adsTicketNum, 0);
  EXPECT_FALSE(loading->isEnabled);
  EXPECT_FALSE(house().IsShowing());
  EXPECT_TRUE(TicketPackageUIController::isAllTicketConsume);
  EXPECT_EQ(TicketPackageUIController::adsCount, 0) << "a ticket is not an advert";
  // Due through the used-up tickets alone, as the advert count is still 0.
  EXPECT_TRUE(TicketPackageUIController::IsDue());
}

TEST(TicketOfferTest, TheSixthAdvertOfARunMakesTheOfferDueOnce) {
  // Calls 1 to 5 leave the flag off, and calls 6 and 7 find it on. The count stops at 6, so the
  // seventh call no longer changes it.
  for (int i = 1; i <= 7; ++i) {
    TicketPackageUIController::AddAdsCount();
    EXPECT_EQ(TicketPackageUIController::isAdsCount, i >= 6) << i;
  }
  EXPECT_EQ(TicketPackageUIController::adsCount, 6);
  // Having been shown outweighs the count: the flag from the sixth advert is still set, yet the
  // offer is not due.
  TicketPackageUIController::isPopup = true;  // shown in this run
  EXPECT_FALSE(TicketPackageUIController::IsDue());
}

TEST_F(AdsControllerTest, LeavingTheAppForAnAdvertKeepsTheFlagUntilBackAndAlwaysSaves) {
  Start("house");
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  Ask();
  game->Run(0.3);
  ASSERT_TRUE(house().IsShowing());
  AdvertManager* m = AdvertManager::Instance;
  // Losing the focus while the card is up is what marks the app as having left for the advert. The
  // first test never does this, and there the flag drops as soon as the card is closed.
  m->OnApplicationFocus(false);
  // Changed in memory after the focus was lost, so only the save made by the pause can bring 77
  // into the stored text read below.
  p.SetCurrentGem(77);
  m->OnApplicationPause(true);
  EXPECT_EQ(UserData::FromStoredText(eng::GetSettings().GetString(UserData::kGameDataKey))->CurrentGem(), 77)
      << "pausing for an advert saves";
  game->Run(eng::AdvertHouse::kCountdownSeconds + 0.1);
  house().PressClose();
  game->Run(0.2);
  EXPECT_EQ(watched, 1);
  EXPECT_TRUE(AdvertManager::IsAdsShow()) << "kept until the app is back and the time is read";
  // The return starts the clock. The flag still holds one second before kFocusClearSeconds and is
  // gone half a second after it.
  m->OnApplicationFocus(true);
  game->Run(AdvertManager::kFocusClearSeconds - 1.0);
  EXPECT_TRUE(AdvertManager::IsAdsShow());
  game->Run(1.5);
  EXPECT_FALSE(AdvertManager::IsAdsShow()) << "a time read that never answers does not keep it";
}

TEST_F(AdsControllerTest, TheSoundIsOffDuringTheAdvertAndAMutedListenerStaysMuted) {
  Start("house");
  AskAndWatchTheCountdown();
  // The helper leaves the card open, so this is the volume during the advert and not after it.
  EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
  house().PressClose();
  game->Run(0.3);
  EXPECT_EQ(eng::Audio::ListenerVolume(), 1.0f);
  eng::GetSettings().SetInt("IsSfxMute", 1);
  eng::Audio::SetListenerVolume(0.0f);
  // Turning the sound back on after an advert has to look at the mute setting first. Otherwise
  // every advert would undo the player's choice.
  AdvertManager::Instance->SetOnOffSound(true);
  EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f) << "the effects mute is the player's";
}

}  // namespace
