// The shop window and its offers: gem-priced goods re-check the balance at the confirmation (gems
// never go below zero), gold and solar follow the production of the moment of paying, the free
// gems pay once per readiness on server time, and the subscription's daily window pays each due
// day once.
#include "shop/ShopUIController.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EgyptManager.h"
#include "player/UserData.h"
#include "shop/PremiumPackageUIController.h"
#include "shop/SubscribeUIController.h"
#include "shop/TicketPackageUIController.h"
#include "tests/support/HeadlessGame.h"
#include "ui/IngameUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"

namespace {

// Drives the shop through its button handlers against a real game record and balance table, then
// reads back balances, sprites and labels. SetUp installs the hand-moved clock before the game is
// built, so the fresh record starts under it, and TearDown destroys the game before taking the
// clock away. Time passes for the device only through AdvanceSeconds, while Run steps frames.
// Tests change the record directly through p(), so they call ShopSetting or reopen a window when
// the display has to catch up.
class ShopTest : public ::testing::Test {
 protected:
  eng::ManualDevice device;
  std::unique_ptr<testenv::HeadlessGame> game;
  ShopUIController* shop = nullptr;
  void SetUp() override {
    eng::SetDevice(&device);
    game = std::make_unique<testenv::HeadlessGame>();
    shop = ShopUIController::Create();
    ASSERT_NE(shop, nullptr);
    // Three whole frames (0.05 * 60 + 0.5, truncated) pass before a test touches the window.
    game->Run(0.05);
  }
  void TearDown() override {
    game.reset();
    eng::SetDevice(nullptr);
  }
  PlayerStat& p() { return UserData::GetPlayerData(); }
  const EgyptState& table() { return game->table(); }
  // Answers the open gem question with yes.
  void Yes() {
    // A fatal assertion leaves only this helper, not the calling test. It keeps a missing popup
    // from being dereferenced, and the test's own checks still run afterwards.
    ASSERT_NE(PopupUIController::Instance, nullptr);
    PopupUIController::Instance->OnOk();
  }
  eng::GameObject* Part(const char* path) {
    return shop->gameObject()->FindChild(std::string("Popup/Scroll/Content/") + path);
  }
};

TEST(ShopGems, GemsNeverGoNegativeOverATableOfPurchases) {
  testenv::HeadlessGame game;
  struct Case {
    int gems, price;
    bool paid;
    int after;
  };
  // The edges matter most: a price equal to the balance is paid and leaves 0, one gem short (29
  // against 30) takes nothing, and a price of 0 succeeds even with an empty purse. A negative
  // price is refused, so 5 gems stay 5 instead of growing to 8.
  for (Case c : {Case{100, 30, true, 70}, Case{30, 30, true, 0}, Case{29, 30, false, 29}, Case{0, 1, false, 0},
                 Case{0, 0, true, 0}, Case{5, -3, false, 5}, Case{1000000, 999999, true, 1}}) {
    UserData::GetPlayerData().SetCurrentGem(c.gems);
    EXPECT_EQ(ShopUIController::SpendGems(c.price), c.paid) << c.gems << " - " << c.price;
    EXPECT_EQ(UserData::GetPlayerData().CurrentGem(), c.after) << c.gems << " - " << c.price;
  }
}

TEST_F(ShopTest, AGoldPackIsPaidAtTheConfirmationWithTheProductionOfThatMoment) {
  p().SetCurrentGem(table().gold0_gemprice());
  // The rate starts at 2 a second and rises to 5 before the answer. A pack priced at the press
  // would give 2 * hours * 3600, while the expected amount uses 5. No frame runs in between, so no
  // production is mixed into the gold compared at the end.
  p().SetSecGold(Ulimf(Decimal(2)));
  shop->OpenUI(2);
  shop->OnGoldButton(0);
  p().SetSecGold(Ulimf(Decimal(5)));  // production grew while the question was open
  Yes();
  EXPECT_EQ(p().CurrentGem(), 0) << "exactly the price leaves 0";
  EXPECT_EQ(p().CurrentGold(), Ulimf(Decimal(5 * table().gold0_hour() * 3600)));
}

TEST_F(ShopTest, GemsSpentWhileTheQuestionWasOpenAreNotSpentTwice) {
  // Exactly the price, so the press gets as far as the question. The balance then drops by one,
  // and the refusal has to come from the second check at the confirmation.
  p().SetCurrentGem(table().sun0_gemprice());
  shop->OpenUI(2);
  shop->OnSolarButton(0);
  p().SetCurrentGem(table().sun0_gemprice() - 1);  // spent elsewhere meanwhile
  Yes();
  EXPECT_EQ(p().CurrentGem(), table().sun0_gemprice() - 1);
  EXPECT_EQ(p().CurrentSolar(), Ulimf());
}

TEST_F(ShopTest, TicketsForGemsAndTheButtonsFollowThePurse) {
  shop->OpenUI(0);
  // Looks the sprite up anew on each call, so the same expression can be compared before and after
  // a refresh.
  auto sprite = [&](const char* offer) {
    return Part((std::string(offer) + "/Button").c_str())->GetComponent<eng::Image>()->sprite;
  };
  p().SetCurrentGem(table().ticket_buy_ads0() - 1);
  shop->ShopSetting();
  EXPECT_EQ(sprite("ticket_gem"), ShopUIController::buttonDeactiveSprite);
  shop->OnTicketGemButton();  // not enough: the not-enough-gems question, nothing spent
  EXPECT_EQ(p().adsTicketNum, 0);
  p().SetCurrentGem(table().ticket_buy_ads0());
  shop->ShopSetting();
  EXPECT_EQ(sprite("ticket_gem"), ShopUIController::buttonActiveSprite);
  shop->OnTicketGemButton();
  Yes();
  EXPECT_EQ(p().adsTicketNum, table().ticket_amount_ads0());
  EXPECT_EQ(p().CurrentGem(), 0);
  // ShopSetting is not called after the payment: confirming the purchase must itself redraw the
  // button for the emptied purse.
  EXPECT_EQ(sprite("ticket_gem"), ShopUIController::buttonDeactiveSprite);
}

TEST_F(ShopTest, FirstBuyBadgesAndTheSubscriptionButtonShowTheRecord) {
  shop->OpenUI(1);
  EXPECT_TRUE(Part("gem_medium/gem_medium_first_2x")->activeSelf());
  EgyptManager::PurchaseSuccess("gem_medium");
  // The open window follows the purchase without a ShopSetting call, and only the bought offer
  // loses its badge.
  EXPECT_FALSE(Part("gem_medium/gem_medium_first_2x")->activeSelf());
  EXPECT_TRUE(Part("gem_small/gem_small_first_2x")->activeSelf());
  EgyptManager::PurchaseSuccess("gem_subscribe");
  EXPECT_EQ(Part("gem_subscribe/Button")->GetComponent<eng::Image>()->sprite, ShopUIController::buttonDeactiveSprite);
  EXPECT_EQ(Part("gem_ads/Amount")->GetComponent<eng::Text>()->text(), "x" + std::to_string(table().gem0_amount()));
}

TEST_F(ShopTest, TheFreeGemsPayOncePerReadinessAndComeBackAfterTheirMinutes) {
  // The free-gem countdown is driven below through IngameUIController::Instance, so the HUD must
  // exist first.
  IngameUIController::Create();
  game->Run(0.05);
  p().isAdsGem = true;
  shop->OpenUI(0);
  EXPECT_TRUE(Part("gem_ads/Button/adsPriceButtonImage")->activeSelf());
  shop->GetAdsGem(true);
  shop->GetAdsGem(true);  // a second outcome finds the offer taken
  EXPECT_EQ(p().CurrentGem(), table().gem0_amount());
  EXPECT_FALSE(p().isAdsGem);
  EXPECT_TRUE(Part("gem_ads/Button/gem_free_timer")->activeSelf());
  auto* hud = IngameUIController::Instance;
  // Stops one second before the wait ends, so the offer is still closed and the timer reads
  // 00:00:01. The later step of two seconds lands one second past the end.
  device.AdvanceSeconds(table().gem_freetime() * 60.0 - 1.0);
  hud->FreeRewardTimers();
  EXPECT_FALSE(p().isAdsGem);
  EXPECT_EQ(ShopUIController::TimerText(static_cast<int>(hud->remainFreeGemTime.TotalSeconds())), "00:00:01");
  device.AdvanceSeconds(2.0);
  hud->FreeRewardTimers();
  EXPECT_TRUE(p().isAdsGem);
  EXPECT_TRUE(Part("gem_ads/Button/adsPriceButtonImage")->activeSelf()) << "the open shop shows it ready";
  // A time stored in the future (a clock set back since) counts from now, not from then.
  p().isAdsGem = false;
  // Counting from the stored time would mean a wait of thirty days plus the normal minutes. The
  // remaining time must instead be exactly one full wait.
  p().lastAdsGemTime = DateTime(device.LocalNowTicks()).AddDays(30);
  hud->FreeRewardTimers();
  EXPECT_EQ(hud->remainFreeGemTime, TimeSpan::FromMinutes(table().gem_freetime()));
}

TEST_F(ShopTest, TheTicketBadgeShowsTheCountOnlyWhileTheFreeGemsAreOffered) {
  eng::GameObject* badge = Part("gem_ads/adsTicketCount");
  auto* text = Part("gem_ads/adsTicketCount/Text")->GetComponent<eng::Text>();
  struct Case {
    bool ready;
    int tickets;
    bool shown;
  };
  // The badge needs both a ready offer and at least one ticket. The cases alternate between hidden
  // and shown, so a badge merely left in its previous state would fail.
  for (Case c : {Case{true, 0, false}, Case{true, 3, true}, Case{false, 3, false}, Case{true, 12, true}}) {
    p().isAdsGem = c.ready;
    p().adsTicketNum = c.tickets;
    shop->ShopSetting();
    EXPECT_EQ(badge->activeSelf(), c.shown) << c.ready << " " << c.tickets;
    if (c.shown) EXPECT_EQ(text->text(), "x" + std::to_string(c.tickets));
  }
}

TEST(ShopTexts, TicketPacksCarryTheirAmountInTheNameInEveryLanguage) {
  testenv::HeadlessGame game;
  auto* loc = eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
  game.Run(0.05);
  ShopUIController* shop = ShopUIController::Create();
  ASSERT_NE(shop, nullptr);
  game.Run(0.05);
  auto name = [&](const char* offer) {
    return shop->gameObject()
        ->FindChild(std::string("Popup/Scroll/Content/") + offer + "/Name")
        ->GetComponent<eng::Text>()
        ->text();
  };
  // The two ticket offers take their amounts from different table entries, ads1 for the pack and
  // ads0 for the gem offer. The amount follows the name without a space.
  const std::string x1 = "x" + std::to_string(game.table().ticket_amount_ads1());
  EXPECT_EQ(name("ticket_01"), "Ad Ticket" + x1);
  EXPECT_EQ(name("ticket_gem"), "Ad Ticketx" + std::to_string(game.table().ticket_amount_ads0()));
  loc->ChangeLanguage(LocalizationParsingManager::LanguageType::German);
  game.Run(0.05);
  EXPECT_EQ(name("ticket_01"), "Werbeticket" + x1);
  // Here the number leads the name, and it is the pack's hours from the table, not a quantity.
  EXPECT_EQ(name("goods_gold_medium"), std::to_string(game.table().gold1_hour()) + "-Stunden-Gold");
}

TEST_F(ShopTest, ADueTicketOfferOpensWhenTheShopClosesOnceARun) {
  auto* offer = TicketPackageUIController::Create();
  ASSERT_NE(offer, nullptr);
  game->Run(0.05);
  shop->OpenUI(0);
  shop->CloseUI();
  game->Run(1.0);
  EXPECT_FALSE(offer->isShowing()) << "not due yet";
  // Brings the advertisement count up to the threshold, after the first closing has shown that the
  // offer stays shut without it.
  for (int i = 0; i < TicketPackageUIController::kAdsForOffer; ++i) TicketPackageUIController::AddAdsCount();
  shop->OpenUI(0);
  shop->CloseUI();
  game->Run(1.0);
  EXPECT_TRUE(offer->isShowing());
  // A ticket pack taken from the offer while the shop is closed: its effect plays there and it closes.
  EgyptManager::PurchaseSuccess("ticket_01");
  // No frame runs after the purchase, so the offer has to close within PurchaseSuccess itself.
  EXPECT_FALSE(offer->isShowing());
  EXPECT_EQ(p().adsTicketNum, table().ticket_amount_ads1());
  // Returns the tickets to 0 and runs the ticket check before the third closing, which must still
  // not reopen an offer already shown in this run.
  p().adsTicketNum = 0;
  TicketPackageUIController::CheckAllTicketConsume();
  shop->OpenUI(0);
  shop->CloseUI();
  game->Run(1.0);
  EXPECT_FALSE(offer->isShowing()) << "once per run";
}

TEST(ShopTimer, TheTimerShowsHoursMinutesSeconds) {
  EXPECT_EQ(ShopUIController::TimerText(0), "00:00:00");
  EXPECT_EQ(ShopUIController::TimerText(-5), "00:00:00");
  // 14399 seconds is one short of four hours, so minutes and seconds both stand at 59.
  EXPECT_EQ(ShopUIController::TimerText(4 * 3600 - 1), "03:59:59");
}

TEST_F(ShopTest, ASubscriberCollectsEveryMissedDayInOneOpeningAndTheLastDayEndsIt) {
  auto* window = SubscribeUIController::Create();
  ASSERT_NE(window, nullptr);
  game->Run(0.05);
  EgyptManager::PurchaseSuccess("gem_subscribe");
  // Read after the purchase, so gems that come with buying are not counted as daily pay.
  const int start = p().CurrentGem();
  const int days = table().Premium_day();
  window->OpenUI();
  EXPECT_FALSE(window->isShowing()) << "nothing is due on the day of buying";
  device.AdvanceSeconds(3 * 86400.0);  // three days missed
  window->OpenUI();
  ASSERT_TRUE(window->isShowing());
  // Each press pays one missed day, and the window stays open until the third has been taken.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(window->isShowing()) << i;
    window->OnRewardButton();
  }
  EXPECT_FALSE(window->isShowing());
  EXPECT_EQ(p().CurrentGem() - start, 3 * table().Premium_daily());
  window->OnRewardButton();  // closed: nothing more today
  EXPECT_EQ(p().CurrentGem() - start, 3 * table().Premium_daily());
  // To the end of the subscription: every remaining day is paid once, then it is over.
  device.AdvanceSeconds((days + 5) * 86400.0);
  window->OpenUI();
  int presses = 0;
  // The limit ends the loop if the window never closes. With 30 days, for example, it allows 35
  // presses where 27 are expected.
  while (window->isShowing() && presses < days + 5) {
    window->OnRewardButton();
    ++presses;
  }
  EXPECT_EQ(presses, days - 3);
  // More days have passed than the subscription lasts, yet the total is capped at its length:
  // three payments before, the rest now.
  EXPECT_EQ(p().CurrentGem() - start, days * table().Premium_daily());
  EXPECT_FALSE(p().isSubscribed);
}

TEST_F(ShopTest, ThePremiumOfferOpensOncePerDateAndNotOverTheShop) {
  auto* offer = PremiumPackageUIController::Create();
  ASSERT_NE(offer, nullptr);
  game->Run(0.05);
  shop->OpenUI(0);
  // This refused attempt must not count as the date's one opening, or the attempt after the shop
  // closes would fail too.
  offer->OpenUI();
  EXPECT_FALSE(offer->isShowing());
  shop->CloseUI();
  offer->OpenUI();
  EXPECT_TRUE(offer->isShowing()) << "the day was not used up while the shop was open";
  offer->CloseUI();
  offer->OpenUI();
  EXPECT_FALSE(offer->isShowing());
  // A full day always moves the clock to the next date, whatever hour the test began at.
  device.AdvanceSeconds(86400.0);
  offer->OpenUI();
  EXPECT_TRUE(offer->isShowing());
}

}  // namespace
