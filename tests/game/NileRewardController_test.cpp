// The Nile ship against the clock: arrival and collection follow server time only (the device
// clock, its time zone and a lost server change nothing), a server far ahead cannot strand the
// ship, the cool-down and rewards follow the table and the Horse, and the reward window pays
// once per opening.
#include "game/NileRewardController.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ShipAnimationController.h"
#include "game/TimedRewardZone.h"
#include "player/UserData.h"
#include "tests/game/RewardClock.h"
#include "ui/ShipRewardUIController.h"

namespace {

const DateTime kT0 = DateTime::FromParts(2026, 6, 1, 12, 0, 0);

// Builds a clip with two keys, at 0 and 10 s, so clip time equals seconds travelled and 5 s is
// half-way.
eng::TransformClip Clip(const char* name, glm::vec3 from, glm::vec3 to, const char* event = "") {
  eng::TransformClip c;
  c.name = name;
  c.length = 10.0f;
  c.position = {{0.0f, from}, {10.0f, to}};
  c.event = event;
  return c;
}

// The Nile is not built in SetUp, because the tests first write the schedule and change the clocks
// that the controller finds when it wakes. The game is declared before the clock, whose server
// object lives in it.
class NileTest : public ::testing::Test {
 public:
  testenv::HeadlessGame game;
  testenv::RewardClock clock;
  NileRewardController* nile = nullptr;
  ShipAnimationController* ship = nullptr;

  void SetUp() override {
    PlayerStat& p = UserData::GetPlayerData();
    p.isTutorialClear = true;
    // Production of 5 gold per second is the factor 5 in GoldReward().
    p.SetSecGold(Ulimf(Decimal(5)));
    clock.Answer(kT0);
    clock.Read(game);
    ASSERT_TRUE(ServerClock::IsServerTime());
  }
  // The Nile as the scene file has it; it wakes with the next frame.
  void MakeNile() {
    // The ship and both markers are placed under the root before the controller is added, so they
    // are there when it wakes during the Run at the end.
    eng::GameObject* root = eng::GameObject::Create("Nile");
    eng::GameObject* s = eng::GameObject::Create("Ship", root);
    ship = s->AddComponent<ShipAnimationController>();
    ship->arrivedClip = Clip("Ship_Arrived", {-40, 0, 80}, {25, 0, 11}, "ShipArrived");
    ship->departClip = Clip("Ship_Depart", {25, 0, 11}, {90, 0, -50});
    for (const char* marker : {"ShipComing", "ShipArrived"}) eng::GameObject::Create(marker, root);
    nile = root->AddComponent<NileRewardController>();
    game.Run(0.05);
  }
  static PlayerStat& P() { return UserData::GetPlayerData(); }
  static Ulimf Gold() { return P().CurrentGold(); }
  // The table amount counts minutes of production: an entry of 30, for example, would give 30 * 60
  // * 5 = 9000 gold.
  Ulimf GoldReward() const { return Ulimf(Decimal(game_table().nile_amount_gold() * 60 * 5)); }
  const EgyptState& game_table() const { return const_cast<testenv::HeadlessGame&>(game).table(); }
};

// The clock table: what each change of clock or server does to a ship due at `dueIn` seconds.
struct ClockCase {
  const char* name;
  // Negative means already due: -5 puts the arrival five seconds before kT0.
  double dueIn;                           // arrival, seconds after the server's now
  std::function<void(NileTest&)> change;  // what happens to the clocks meanwhile
  bool arrives;                           // the ship is in port after 2 s
};

// Each case gets a new game and clock, so a changed zone or lost server does not reach the next
// case.
class NileClockTable : public NileTest, public ::testing::WithParamInterface<ClockCase> {};

const int64_t kDay = 24 * testenv::RewardClock::kHour;

const ClockCase kClockCases[] = {
    {"Due", -5.0, [](NileTest&) {}, true},
    {"NotYetDue", 60.0, [](NileTest&) {}, false},
    {"DeviceClockForwardADay", 60.0, [](NileTest& t) { t.clock.device.SetUtcNow(t.clock.device.UtcNowTicks() + kDay); },
     false},
    {"DeviceClockBackADay", -5.0, [](NileTest& t) { t.clock.device.SetUtcNow(t.clock.device.UtcNowTicks() - kDay); },
     true},
    {"TimeZoneChanged", 60.0, [](NileTest& t) { t.clock.device.SetUtcOffset(9 * testenv::RewardClock::kHour); }, false},
    {"TimeZoneChangedAndReadAgain", 60.0,
     [](NileTest& t) {
       // Nine hours forward tests a ship still 60 s away: a schedule left behind by the zone
       // change would look long overdue and bring it in early.
       t.clock.device.SetUtcOffset(9 * testenv::RewardClock::kHour);
       t.clock.Read(t.game);
     },
     false},
    {"TimeZoneMovedBackAndReadAgain", -5.0,
     [](NileTest& t) {
       // The opposite direction, with a ship already due: a wall clock nine hours back would put
       // its arrival almost nine hours ahead and keep it out of port.
       t.clock.device.SetUtcOffset(-9 * testenv::RewardClock::kHour);
       t.clock.Read(t.game);
     },
     true},
    {"ServerUnreachable", -5.0, [](NileTest& t) { t.clock.Lose(t.game); }, false},
    {"ServerAnswersAgain", -5.0,
     [](NileTest& t) {
       // The clock is dropped and then restored to the same instant, so the ship that was due must
       // still arrive.
       t.clock.Lose(t.game);
       t.clock.Answer(kT0);
       t.clock.Read(t.game);
     },
     true},
    {"ServerFarInTheFuture", 60.0,
     [](NileTest& t) {
       // A server time in 2199 is past the arrival, so the ship that was a minute away comes in.
       t.clock.Answer(DateTime::FromParts(2199, 1, 1));
       t.clock.Read(t.game);
     },
     true},
};

TEST_P(NileClockTable, ArrivalFollowsServerTimeOnly) {
  const ClockCase& c = GetParam();
  // Written before MakeNile, so the controller finds the schedule on waking, as it would after a
  // restart.
  P().nextNileRewardTime = kT0 + TimeSpan::FromSeconds(c.dueIn);
  TimedRewardZone::Settle();  // the session that wrote the time noted its zone
  // The clocks change while the game is away; then the scene starts.
  c.change(*this);
  MakeNile();
  // Two seconds let a due ship settle in port while leaving one that is 60 s away well short of
  // arriving.
  game.Run(2.0);
  EXPECT_EQ(P().nileRewardType != RewardType::None, c.arrives) << c.name;
  // Collecting pays once and only with server time; the next ship is one cool-down away.
  const Ulimf before = Gold();
  // The first argument asks for a doubled payment, so false must give GoldReward() exactly once.
  const bool paid = nile->GetNileReward(false, glm::vec3(0.0f), false);
  EXPECT_EQ(paid, c.arrives && ServerClock::IsServerTime()) << c.name;
  // The first call has emptied the ship or found none to pay, so a repeat has to return false in
  // every case.
  EXPECT_FALSE(nile->GetNileReward(false, glm::vec3(0.0f), false)) << c.name << ": paid twice";
  if (paid) {
    EXPECT_EQ(Gold() - before, GoldReward()) << c.name;
    // Both sides are cut to whole seconds, so fractions of a second do not decide the result.
    EXPECT_EQ((*P().nextNileRewardTime - ServerClock::Now()).ticks / TimeSpan::TicksPerSecond,
              static_cast<int64_t>(nile->GetRewardCoolTime().TotalSeconds()))
        << c.name;
  } else {
    EXPECT_EQ(Gold(), before) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, NileClockTable, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Collecting while the server says 2199 schedules the next ship in 2199 as well. When the server
// returns to 2026, the wait must shrink to a single cool-down without another payment.
TEST_F(NileTest, AScheduleFromAServerFarAheadIsBroughtBackToOneCoolDown) {
  clock.Answer(DateTime::FromParts(2199, 1, 1));
  clock.Read(game);
  // Already due by either clock, so the ship is in port whichever time the server gives.
  P().nextNileRewardTime = kT0 - TimeSpan::FromSeconds(5);
  MakeNile();
  game.Run(1.0);
  ASSERT_NE(P().nileRewardType, RewardType::None);
  ASSERT_TRUE(nile->GetNileReward(false, glm::vec3(0.0f), false));
  // Kept to show that correcting the schedule does not pay a second time.
  const Ulimf afterPay = Gold();
  // The server comes back to today: the ship is one cool-down away, not 173 years.
  clock.Answer(kT0);
  clock.Read(game);
  game.Run(0.1);
  const TimeSpan left = *P().nextNileRewardTime - ServerClock::Now();
  EXPECT_LE(left, nile->GetRewardCoolTime());
  // The lower limit allows for the short time run since the correction; a wait cut to zero would
  // fail here.
  EXPECT_GT(left, nile->GetRewardCoolTime() - TimeSpan::FromSeconds(2));
  EXPECT_EQ(Gold(), afterPay);  // nothing paid again
}

// A first schedule needs server time. Until there is some, the field stays empty instead of being
// filled from the device clock, and the next answer sets it one cool-down ahead.
TEST_F(NileTest, WithoutServerTimeTheFirstShipWaitsThenIsScheduledFromTheServer) {
  clock.Lose(game);
  MakeNile();
  game.Run(1.0);
  EXPECT_FALSE(P().nextNileRewardTime.has_value());
  clock.Answer(kT0);
  clock.Read(game);
  ASSERT_TRUE(P().nextNileRewardTime.has_value());
  EXPECT_NEAR((*P().nextNileRewardTime - kT0).TotalSeconds(), nile->GetRewardCoolTime().TotalSeconds(), 1.0);
}

TEST_F(NileTest, TheCoolDownLosesTheHorsesWholePercentage) {
  MakeNile();
  const EgyptState& s = game.table();
  // The table holds minutes, and without a Horse the full time applies.
  const auto base = static_cast<int64_t>(s.nile_reward_time() * 60);
  EXPECT_EQ(static_cast<int64_t>(nile->GetRewardCoolTime().TotalSeconds()), base);
  auto& horse = P().animalState[AnimalType::Horse];
  horse.isUnlock = true;
  horse.level = 3;
  // The cast drops any fraction before the percentage is used. With a skill of 10.9 and a
  // 60-minute table time, 10 percent comes off: 0.9 * 60 * 60 = 3240 s.
  const int skill = static_cast<int>(s.AnimalSkill(AnimalType::Horse, 3));
  ASSERT_GT(skill, 0);
  // Worked out in float, then cut to whole seconds like the controller's result, so both sides
  // lose their fractions in the same way.
  const float expected = (1.0f - static_cast<float>(skill) * 0.01f) * static_cast<float>(s.nile_reward_time()) * 60.0f;
  EXPECT_EQ(static_cast<int64_t>(nile->GetRewardCoolTime().TotalSeconds()), static_cast<int64_t>(expected));
}

TEST_F(NileTest, APendingShipStaysInPortWithItsCurrencyAcrossARestart) {
  // The record says that a solar ship was waiting when the game was left. Waking must keep that
  // currency rather than choose a new one, and show the solar button and the arrived marker.
  P().nileRewardType = RewardType::Solar;
  P().nextNileRewardTime = kT0 - TimeSpan::FromSeconds(100);
  MakeNile();
  game.Run(0.5);
  EXPECT_EQ(P().nileRewardType, RewardType::Solar);
  EXPECT_TRUE(ship->gameObject()->activeSelf());
  ASSERT_TRUE(nile->solarRewardButton);
  EXPECT_TRUE(nile->solarRewardButton->gameObject()->activeSelf());
  EXPECT_TRUE(nile->shipArrived->activeSelf());
  EXPECT_FALSE(nile->shipComing->activeSelf());
}

TEST_F(NileTest, TheShipFollowsTheClockInAndOutAndTheCountdownHidesHours) {
  EXPECT_EQ(NileRewardController::TimerText(TimeSpan::FromSeconds(3600 + 65)), "01:05");  // hours not shown
  P().nextNileRewardTime = kT0 + TimeSpan::FromSeconds(65);
  MakeNile();
  game.Run(0.1);
  ASSERT_TRUE(nile->shipTimerText);
  // Just under 65 s remain after the frames already run, and the text cuts the fraction, hence
  // 01:04.
  EXPECT_EQ(nile->shipTimerText->text(), "01:04");
  EXPECT_FALSE(ship->gameObject()->activeSelf());
  // Five seconds before arrival: half-way through the arrival clip.
  const Ulimf start = Gold();
  // Moves the arrival to five seconds from now. The clip position follows the time left, 10 - 5 =
  // 5 s in, so the ship appears in mid-course instead of starting from the beginning.
  P().nextNileRewardTime = ServerClock::Now() + TimeSpan::FromSeconds(5);
  game.Run(0.05);
  EXPECT_TRUE(ship->isArrivedPlaying());
  EXPECT_NEAR(ship->_anim.time, 5.0f, 0.2f);
  // Longer than the five seconds left, so the ship has docked and has a reward to collect.
  game.Run(6.0);
  EXPECT_NE(P().nileRewardType, RewardType::None);
  ASSERT_TRUE(nile->GetNileReward(true, glm::vec3(0.0f), false));
  EXPECT_EQ(Gold(), start + GoldReward() * Decimal(2));  // doubled
  // Three seconds after collecting, the departure clip stands near its third second.
  game.Run(3.0);
  EXPECT_TRUE(ship->isDepartPlaying());
  EXPECT_NEAR(ship->_anim.time, 3.0f, 0.3f);
  // Together with the 3 s above this makes 11 s, past the 10 s clip, so the ship is hidden again.
  game.Run(8.0);
  EXPECT_FALSE(ship->gameObject()->activeSelf());
}

// The first ship is set to gold whatever the player is short of; collecting it clears the flag, so
// later ships are chosen normally.
TEST_F(NileTest, TheFirstShipBringsGoldEvenWhenSolarIsShort) {
  P().isFirstNile = true;
  P().nextNileRewardTime = kT0 - TimeSpan::FromSeconds(1);
  MakeNile();
  game.Run(0.5);
  EXPECT_EQ(P().nileRewardType, RewardType::Gold);
  ASSERT_TRUE(nile->GetNileReward(false, glm::vec3(0.0f), false));
  EXPECT_FALSE(P().isFirstNile);
}

// Every window test starts with a gold ship already in port. The schedule is written before
// MakeNile, and the assertion stops a test early if the ship carries something else, since the
// amounts are checked against GoldReward().
class ShipWindowTest : public NileTest {
 protected:
  ShipRewardUIController* window = nullptr;
  void SetUp() override {
    NileTest::SetUp();
    window = ShipRewardUIController::Create();
    ASSERT_TRUE(window);
    P().nextNileRewardTime = kT0 - TimeSpan::FromSeconds(1);
    MakeNile();
    game.Run(0.5);
    ASSERT_EQ(P().nileRewardType, RewardType::Gold);
  }
};

TEST_F(ShipWindowTest, OneOpeningPaysOnceTheGuideComesFirstThenInterstitials) {
  window->OpenUI(true);
  game.Run(0.3);  // opened
  EXPECT_TRUE(P().isNileExplain);
  EXPECT_EQ(window->interstitials, 0);
  EXPECT_EQ(window->rewardAmount, GoldReward());
  // Three attempts in one opening, two through the button and one directly; together they may pay
  // once and count one collection.
  window->RewardButton();
  window->RewardButton();
  window->GetReward(false, true);
  EXPECT_EQ(Gold(), GoldReward());
  EXPECT_EQ(P().nileRewardCount, 1);
  window->OpenUI(true);
  // The second opening finds the guide already shown, so it counts an interstitial instead.
  EXPECT_EQ(window->interstitials, 1);
}

TEST_F(ShipWindowTest, WithoutServerTimeNothingIsPaidAndTheWindowStaysOpen) {
  clock.Lose(game);
  window->OpenUI(true);
  game.Run(0.5);
  window->RewardButton();
  // A failed payment must not use up the opening: the window stays open and isGet stays false,
  // which lets the button work once the server answers.
  EXPECT_EQ(Gold(), Ulimf());
  EXPECT_TRUE(window->isOpen());
  EXPECT_FALSE(window->isGet);
  // The server answers: the same opening can still collect, once.
  clock.Answer(kT0);
  clock.Read(game);
  window->RewardButton();
  window->RewardButton();
  EXPECT_EQ(Gold(), GoldReward());
}

TEST_F(ShipWindowTest, TheHundredthCollectionGrantsKingOfLogisticsOnce) {
  // One short of the achievement, so the next collection is the hundredth.
  P().nileRewardCount = 99;
  window->OpenUI(true);
  game.Run(0.3);
  window->RewardButton();
  EXPECT_EQ(P().nileRewardCount, 100);
  EXPECT_TRUE(P().isAchievement_KingOfLogistics);
  // Later ships no longer count.
  P().nileRewardType = RewardType::Gold;
  window->OpenUI(true);
  game.Run(0.3);
  window->RewardButton();
  EXPECT_EQ(P().nileRewardCount, 100);
}

}  // namespace
