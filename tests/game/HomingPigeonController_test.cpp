// The homing pigeons against the clock: a flight returns on server time only (the device clock,
// its time zone and a lost server change nothing), a return set while the server ran far ahead is
// brought back, a flight that could not be registered is registered once the server answers;
// the village draw, the rewards fixed when drawn, the window's slots and a second collect.
#include "game/HomingPigeonController.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/HomingPigeon.h"
#include "player/UserData.h"
#include "tests/game/RewardClock.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PigeonUIController.h"

namespace {

// The server instant that SetUp establishes. The flight cases add their offsets to it, so a
// 20-minute pigeon sent straight away is due at 12:20:00.
const DateTime kT0 = DateTime::FromParts(2026, 6, 1, 12, 0, 0);
// One day in ticks, because kHour is already 3600 seconds times TicksPerSecond; it can be added
// directly to UtcNowTicks().
const int64_t kDay = 24 * testenv::RewardClock::kHour;

// The game is declared before the clock because RewardClock creates its server object in the
// running game. Destruction goes the other way, so the clock lets go of the device while the game
// still exists. Members are public because the case lambdas change them from outside.
class PigeonTest : public ::testing::Test {
 public:
  testenv::HeadlessGame game;
  testenv::RewardClock clock;
  HomingPigeonController* pigeons = nullptr;

  // Server time is read before the controller is created, so each test starts with a valid clock.
  // The gold production of 10 per second is the factor behind the expected amounts in the gold
  // reward test.
  void SetUp() override {
    PlayerStat& p = UserData::GetPlayerData();
    p.isTutorialClear = true;
    p.SetSecGold(Ulimf(Decimal(10)));
    OpenVillages(4);
    clock.Answer(kT0);
    clock.Read(game);
    pigeons = eng::GameObject::Create("HomingPigeonController")->AddComponent<HomingPigeonController>();
    game.Run(0.02);
  }
  // Casts 0 to 9 to VillageType, so villages open in enum order: with n = 4, values 0 to 3 are
  // built and 4 to 9 are locked. Calling it again with a smaller n locks villages that were open.
  static void OpenVillages(int n) {
    for (int v = 0; v < 10; ++v)
      UserData::GetPlayerData().villageState[static_cast<VillageType>(v)].state =
          v < n ? Building_Direction::Build_Complete : Building_Direction::Lock;
  }
  static PlayerStat& P() { return UserData::GetPlayerData(); }
  static HomingPigeon& Slot(int i) { return *HomingPigeonController::Slot(i); }
  // Slot 0 home with a gold reward of `minutes`.
  void GoldPigeon(int minutes) {
    // The first initialisation fills the slots, so it has to run before the fixed values are
    // written. rewardGold is not set here, so a test that needs the amount reads it from the slot
    // rather than working it out from the minutes.
    pigeons->Initialized();
    Slot(0).rewardMinutes = minutes;
    Slot(0).rewardGem = 0;
  }
};

struct FlightCase {
  const char* name;
  std::function<void(PigeonTest&)> change;  // after sending a 20-minute pigeon
  HomingPigeonDir after;                    // the pigeon a second later
};

const FlightCase kFlightCases[] = {
    {"Due",
     [](PigeonTest& t) {
       // The flight is due 1200 s after kT0 and the server now says 1201 s, so the return has just
       // passed.
       t.clock.Answer(kT0 + TimeSpan::FromSeconds(20 * 60 + 1));
       t.clock.Read(t.game);
     },
     HomingPigeonDir::Reward},
    {"NotYetDue",
     [](PigeonTest& t) {
       // A minute short of the return; the 1.1 s run afterwards does not close that gap.
       t.clock.Answer(kT0 + TimeSpan::FromSeconds(19 * 60));
       t.clock.Read(t.game);
     },
     HomingPigeonDir::Send},
    {"DeviceClockForwardADay", [](PigeonTest& t) { t.clock.device.SetUtcNow(t.clock.device.UtcNowTicks() + kDay); },
     HomingPigeonDir::Send},
    {"DeviceClockBackADay", [](PigeonTest& t) { t.clock.device.SetUtcNow(t.clock.device.UtcNowTicks() - kDay); },
     HomingPigeonDir::Send},
    {"TimeZoneChanged", [](PigeonTest& t) { t.clock.device.SetUtcOffset(9 * testenv::RewardClock::kHour); },
     HomingPigeonDir::Send},
    {"TimeZoneChangedAndReadAgain",
     [](PigeonTest& t) {
       // The read after this takes place under the new offset. A return time that shifted with the
       // zone would be out by nine hours, far more than the 20 minutes of the flight.
       t.clock.device.SetUtcOffset(9 * testenv::RewardClock::kHour);
       t.clock.Read(t.game);
     },
     HomingPigeonDir::Send},
    {"ServerUnreachableWhenDue",
     [](PigeonTest& t) {
       t.clock.Lose(t.game);
       t.game.Run(20 * 60.0 / 60.0);  // a while without a server: nothing moves
     },
     HomingPigeonDir::Send},
    {"ServerAnswersAgainPastTheReturn",
     [](PigeonTest& t) {
       // The clock is dropped first and comes back five minutes past the return, so the pigeon
       // must land even though no server time was seen at the due moment.
       t.clock.Lose(t.game);
       t.clock.Answer(kT0 + TimeSpan::FromSeconds(25 * 60));
       t.clock.Read(t.game);
     },
     HomingPigeonDir::Reward},
    {"ServerFarInTheFuture",
     [](PigeonTest& t) {
       // Any server time past the return counts, however large the jump.
       t.clock.Answer(DateTime::FromParts(2199, 1, 1));
       t.clock.Read(t.game);
     },
     HomingPigeonDir::Reward},
};

// Each case runs with its own game, clock and controller, since gtest builds a new fixture per
// parameter; no case sees the clock changes of another.
class PigeonClockTable : public PigeonTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(PigeonClockTable, AFlightReturnsOnServerTimeOnly) {
  const FlightCase& c = GetParam();
  GoldPigeon(20);
  // The pigeon has to leave before the clocks change, since its return is set from the server time
  // at sending.
  pigeons->GetSend(0);
  ASSERT_EQ(Slot(0).pigeonDir, HomingPigeonDir::Send);
  c.change(*this);
  // Slightly more than a second, so that a check made once a second gets its turn before the state
  // is read.
  game.Run(1.1);
  EXPECT_EQ(Slot(0).pigeonDir, c.after) << c.name;
  EXPECT_EQ(pigeons->noti == nullptr, true);  // no marker in this scene; GetNoti copes
  // Collected once: the second collect finds the pigeon home again with a new reward.
  if (Slot(0).pigeonDir == HomingPigeonDir::Reward) {
    // Copied before collecting, because GetNextList puts a new reward in the slot and the old
    // amount could no longer be compared.
    const Ulimf reward = Slot(0).rewardGold;
    const Ulimf before = P().CurrentGold();
    Slot(0).GetReward();
    pigeons->GetNextList(0);
    EXPECT_EQ(P().CurrentGold(), before + reward);
    EXPECT_EQ(Slot(0).pigeonDir, HomingPigeonDir::None);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Clock, PigeonClockTable, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flight is sent in 2199, so its return is stored as 00:20 on 1 January 2199. Once the server
// says 2026 again, that would leave the pigeon away for over 170 years; the controller must
// shorten the wait to one flight.
TEST_F(PigeonTest, AReturnSetWhileTheServerRanFarAheadIsBroughtBackToOneFlight) {
  clock.Answer(DateTime::FromParts(2199, 1, 1));
  clock.Read(game);
  GoldPigeon(20);
  pigeons->GetSend(0);
  clock.Answer(kT0);
  clock.Read(game);
  game.Run(0.1);
  const TimeSpan left = *Slot(0).rewardTime - ServerClock::Now();
  // At most one whole flight may remain, and at least 1198 s of its 1200 s, which leaves room for
  // the frames run since the correction.
  EXPECT_LE(left.TotalSeconds(), 20 * 60.0);
  EXPECT_GT(left.TotalSeconds(), 20 * 60.0 - 2);
  // The corrected return lies about 20 minutes after kT0, so 21 minutes is past it, and landing
  // shows that the shortened time is the one in force.
  clock.Answer(kT0 + TimeSpan::FromSeconds(21 * 60));
  clock.Read(game);
  game.Run(1.1);
  EXPECT_EQ(Slot(0).pigeonDir, HomingPigeonDir::Reward);
}

TEST_F(PigeonTest, AFlightNotRegisteredAtStartIsRegisteredWhenTheServerAnswers) {
  // A pigeon in the air in the record, a start without server time.
  GoldPigeon(20);
  pigeons->GetSend(0);
  // Taken while the flight is fresh, so the later server answer can be placed relative to the
  // stored return.
  const DateTime back = *Slot(0).rewardTime;
  // The game is left and started again without a server: the new scene's controller cannot put
  // the return on the (new) list.
  clock.server->EventClear();
  // Only the controller is destroyed. The slots are reached through a static method and the time
  // server outlives the scene, which is why its event list has to be emptied by hand to imitate a
  // new start.
  eng::GameObject::Destroy(pigeons->gameObject());
  clock.Lose(game);
  pigeons = eng::GameObject::Create("HomingPigeonController")->AddComponent<HomingPigeonController>();
  game.Run(0.02);
  pigeons->Initialized();
  // An empty list proves that the start without server time registered nothing, so the landing
  // below can only come from the later answer.
  EXPECT_EQ(clock.server->EventCount(), 0u);
  clock.Answer(back + TimeSpan::FromSeconds(5));
  clock.Read(game);
  game.Run(1.1);
  EXPECT_EQ(Slot(0).pigeonDir, HomingPigeonDir::Reward);
}

// A return time cannot be set without server time, so GetSend must leave the slot as it was, and
// the flight text falls back to dashes.
TEST_F(PigeonTest, SendingWithoutServerTimeLeavesThePigeonHome) {
  GoldPigeon(20);
  clock.Lose(game);
  pigeons->GetSend(0);
  EXPECT_EQ(Slot(0).pigeonDir, HomingPigeonDir::None);
  EXPECT_EQ(HomingPigeonController::FlightText(0), "--:--");
}

// A gem reward with zero minutes would otherwise land at once; GetSend gives it 5 minutes, hence
// 300 s.
TEST_F(PigeonTest, AGemTierWithNoMinutesFliesFive) {
  GoldPigeon(0);
  Slot(0).rewardGem = 4;
  pigeons->GetSend(0);
  EXPECT_NEAR((*Slot(0).rewardTime - ServerClock::Now()).TotalSeconds(), 300.0, 1.0);
}

TEST_F(PigeonTest, FlightsOverAnHourShowWholeMinutes) {
  GoldPigeon(90);
  pigeons->GetSend(0);
  game.Run(0.05);
  const std::string text = HomingPigeonController::FlightText(0);
  // After 0.05 s some 5399.95 s remain, which reads 89:59 when cut and 90:00 when rounded, so both
  // are accepted. Minutes run past 59 instead of turning into an hour.
  EXPECT_TRUE(text == "89:59" || text == "90:00") << text;
}

TEST_F(PigeonTest, TheFirstInitialisationGivesThreePigeonsThreeVillages) {
  pigeons->Initialized();
  EXPECT_FALSE(P().isFirstPigeonReward);
  std::set<VillageType> villages;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Slot(i).isUnlock);
    EXPECT_NE(Slot(i).villageType, VillageType::None);
    villages.insert(Slot(i).villageType);
  }
  // A set drops duplicates, so three entries mean that no two pigeons share a village.
  EXPECT_EQ(villages.size(), 3u);
  EXPECT_FALSE(Slot(3).isUnlock);
  EXPECT_EQ(Slot(3).villageType, VillageType::None);
}

// Three slots and one open village cannot give three different results, so the draw has to accept
// a repeat rather than search on for an unused village.
TEST_F(PigeonTest, WithTooFewVillagesADrawRepeatsAVillageInsteadOfFailing) {
  OpenVillages(1);
  pigeons->Initialized();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i).villageType, VillageType::Neo_Abydos);
  OpenVillages(0);
  // Even with no village open the draw has to finish and leave a village in the slot.
  pigeons->GetNextList(1);
  EXPECT_EQ(Slot(1).villageType, VillageType::Neo_Abydos);
}

TEST_F(PigeonTest, AGoldRewardIsFixedFromTheProductionWhenDrawn) {
  // The draw is random, so it is repeated; each round must satisfy the same formula of 10 gold per
  // second. A draw of 30 minutes, for example, gives 10 * 60 * 30 = 18000.
  for (int round = 0; round < 20; ++round) {
    pigeons->GetRandomGold(0);
    const int m = Slot(0).rewardMinutes;
    EXPECT_GT(m, 0);
    EXPECT_EQ(Slot(0).rewardGold, Ulimf(Decimal(int64_t{10} * 60 * m)));
  }
  const Ulimf drawn = Slot(0).rewardGold;
  // Raising production a hundredfold after the draw must not change the stored amount.
  P().SetSecGold(Ulimf(Decimal(1000)));
  EXPECT_EQ(Slot(0).rewardGold, drawn);
}

TEST_F(PigeonTest, GemRewardsStayInTheirTiers) {
  const EgyptState& s = game.table();
  for (int round = 0; round < 40; ++round) {
    pigeons->GetRandomGem(0);
    const int gem = Slot(0).rewardGem, m = Slot(0).rewardMinutes;
    // A tier is known by its minutes together with its gem range, both ends included. Checking
    // them as a pair catches a draw that mixes the time of one tier with the amount of another.
    const bool tier0 = m == s.pigeon_time_gem0() && gem >= s.pigeon_amount_gem0() &&
                       gem <= s.pigeon_amount_gem0() + s.pigeon_random_gem0();
    const bool tier1 = m == s.pigeon_time_gem1() && gem >= s.pigeon_amount_gem1() &&
                       gem <= s.pigeon_amount_gem1() + s.pigeon_random_gem1();
    const bool tier2 = m == s.pigeon_time_gem2() && gem >= s.pigeon_amount_gem2() &&
                       gem <= s.pigeon_amount_gem2() + s.pigeon_random_gem2();
    EXPECT_TRUE(tier0 || tier1 || tier2) << gem << " gems, " << m << " minutes";
  }
}

TEST_F(PigeonTest, TheWindowShowsEachSlotAndPaysACollectOnce) {
  // The lock texts are checked below, so the localization object is created and given a frame
  // before the window exists.
  eng::GameObject::Create("Localization")->AddComponent<LocalizationParsingManager>();
  game.Run(0.02);
  PigeonUIController* window = PigeonUIController::Create();
  ASSERT_TRUE(window);
  GoldPigeon(20);
  window->OpenUI();
  game.Run(0.3);
  EXPECT_TRUE(P().isPigeonExplain);
  // A reference, not a copy, so the later checks see the row as the window updates it.
  const PigeonList& row0 = window->pigeonList[0];
  EXPECT_TRUE(row0.unlockObject->activeSelf());
  EXPECT_TRUE(row0.sendButton->gameObject()->activeSelf());
  EXPECT_FALSE(row0.cooltime->activeSelf());
  const PigeonList& row3 = window->pigeonList[3];
  EXPECT_TRUE(row3.lockObject->activeSelf());
  // The text of a locked row contains its index plus one: 4 for row 3 and 5 for row 4.
  EXPECT_NE(row3.lockText->text().find('4'), std::string::npos) << row3.lockText->text();
  EXPECT_NE(window->pigeonList[4].lockText->text().find('5'), std::string::npos);

  window->SendButton(0);
  EXPECT_TRUE(row0.cooltime->activeSelf());
  game.Run(0.1);
  // About 19:59 is left at this point; only the minutes are compared, so the exact frame count
  // does not matter.
  EXPECT_EQ(row0.cooltimeText->text().substr(0, 3), "19:");
  const Ulimf reward = Slot(0).rewardGold;
  clock.Answer(kT0 + TimeSpan::FromSeconds(21 * 60));
  clock.Read(game);
  game.Run(1.1);
  ASSERT_EQ(Slot(0).pigeonDir, HomingPigeonDir::Reward);
  EXPECT_TRUE(row0.receiveButton->gameObject()->activeSelf());  // refreshed by the return
  const Ulimf before = P().CurrentGold();
  // The second press comes in the same frame as the first. Gold may grow by one reward only and
  // the counter must stop at 1.
  window->ReceiveButton(0);
  window->ReceiveButton(0);
  EXPECT_EQ(P().CurrentGold(), before + reward);
  EXPECT_EQ(P().pigeonRewardCount, 1);
  EXPECT_EQ(Slot(0).pigeonDir, HomingPigeonDir::None);
}

}  // namespace
