// The offline reward against the clock: away time measured in server time only, once per stored
// exit, capped by the Hotel, and paid once per opening of its window.
#include "player/DormantManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "player/DormantUIController.h"
#include "player/ServerClock.h"
#include "tests/player/scene/TimedRewardWorld.h"
#include "ui/WorldUIController.h"

namespace {

using testenv::kDay;
using testenv::kHour;
using testenv::kStartUtc;
constexpr int64_t kMinute = TimeSpan::TicksPerMinute;
constexpr int kSecGold = 100;
// Hotel level 1 holds an hour (hotel_time_lv0).
constexpr int64_t kCapSeconds = 3600;

class DormantClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<testenv::TimedRewardWorld>();
    testenv::TimedRewardWorld::MakeRecord(1, kSecGold);
    dormant_ = eng::GameObject::Create("DormantManager")->AddComponent<DormantManager>();
    world_->Frames(5);  // the first focus reads the server
    ASSERT_TRUE(ServerClock::IsServerTime());
  }
  void TearDown() override { world_.reset(); }

  // The player leaves (the pause step writes the exit time) and is away `away` of real time.
  void Leave() { dormant_->WriteExitTime(); }
  void ComeBack(int64_t serverAway, std::optional<int64_t> deviceShift = {}) {
    world_->device().SetUtcNow(kStartUtc.Ticks() + serverAway + deviceShift.value_or(0));
    world_->Answer(DateTime(kStartUtc.Ticks() + serverAway));
    world_->Refocus();
    dormant_->DormantSetting();
  }
  int64_t WholeSeconds() const { return static_cast<int64_t>(dormant_->dormantTime.TotalSeconds()); }

  std::unique_ptr<testenv::TimedRewardWorld> world_;
  DormantManager* dormant_ = nullptr;
};

struct ClockCase {
  const char* name;
  int64_t serverAway;   // server time between leaving and the answer on return
  int64_t deviceShift;  // the device clock moved by the player on top of that
  int64_t offset;       // the device's time zone on return
  bool reachable;       // the server answers on return
  int64_t paidSeconds;  // whole seconds offered; -1: nothing waiting
};

class DormantClockTable : public DormantClockTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DormantClockTable, OffersTheServerTimeAwayOnly) {
  const ClockCase& c = GetParam();
  Leave();
  world_->device().SetUtcOffset(c.offset);
  world_->device().SetUtcNow(kStartUtc.Ticks() + c.serverAway + c.deviceShift);
  world_->Answer(c.reachable ? std::optional<DateTime>(DateTime(kStartUtc.Ticks() + c.serverAway)) : std::nullopt);
  world_->Refocus();
  dormant_->DormantSetting();
  if (c.paidSeconds < 0) {
    EXPECT_FALSE(dormant_->isStack);
  } else {
    ASSERT_TRUE(dormant_->isStack);
    EXPECT_EQ(WholeSeconds(), c.paidSeconds);
    EXPECT_EQ(dormant_->GetDormantGold(), Ulimf(Decimal(kSecGold)) * Decimal(c.paidSeconds));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clock, DormantClockTable,
    ::testing::Values(ClockCase{"due", 10 * kMinute, 0, testenv::kSeoul, true, 600},
                      ClockCase{"exactly_two_minutes", 2 * kMinute, 0, testenv::kSeoul, true, 120},
                      ClockCase{"not_yet_due", kMinute + 50 * TimeSpan::TicksPerSecond, 0, testenv::kSeoul, true, -1},
                      ClockCase{"device_forward_a_day", 10 * kMinute, kDay, testenv::kSeoul, true, 600},
                      ClockCase{"device_back_a_day", 10 * kMinute, -kDay, testenv::kSeoul, true, 600},
                      ClockCase{"time_zone_changed", 10 * kMinute, 0, -5 * kHour, true, 600},
                      ClockCase{"server_unreachable", 10 * kMinute, kDay, testenv::kSeoul, false, -1},
                      ClockCase{"longer_than_the_cap", 5 * kHour, 0, testenv::kSeoul, true, kCapSeconds},
                      ClockCase{"server_far_in_the_future", 100 * 365 * kDay, 0, testenv::kSeoul, true, kCapSeconds},
                      ClockCase{"server_in_the_past", -kDay, 0, testenv::kSeoul, true, -1}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(DormantClockTest, UnreachableThenAnsweringAgainPaysTheServerTimeAway) {
  Leave();
  world_->device().SetUtcNow(kStartUtc.Ticks() + 2 * kDay);  // the device says two days
  world_->Answer(std::nullopt);
  world_->Refocus();
  dormant_->DormantSetting();
  EXPECT_FALSE(dormant_->isStack);
  ComeBack(30 * kMinute, 2 * kDay);
  ASSERT_TRUE(dormant_->isStack);
  EXPECT_EQ(WholeSeconds(), 30 * 60);
}

TEST_F(DormantClockTest, FocusBouncedTenTimesPaysTheAbsenceOnce) {
  Leave();
  ComeBack(10 * kMinute);
  ASSERT_TRUE(dormant_->isStack);
  // The notification shade: focus goes and comes back without a pause, while the player plays on.
  for (int i = 1; i <= 10; ++i) {
    world_->Seconds(60.0);
    world_->Answer(DateTime(kStartUtc.Ticks() + (10 + i) * kMinute));
    world_->Refocus();
    dormant_->DormantSetting();
    ASSERT_TRUE(dormant_->isStack) << "bounce " << i;
    EXPECT_EQ(WholeSeconds(), 600) << "bounce " << i;
  }
  DormantUIController::Create();
  ASSERT_TRUE(DormantUIController::Instance);
  world_->Frames(2);
  const Ulimf before = UserData::GetPlayerData().currentGold;
  DormantUIController::Instance->OpenUI();
  DormantUIController::Instance->GetReward(false, false);
  EXPECT_EQ(UserData::GetPlayerData().currentGold, before + Ulimf(Decimal(600 * kSecGold)));
  EXPECT_FALSE(dormant_->isStack);
  EXPECT_EQ(world_->settings().GetString("ExitTime"), "");
  for (int i = 0; i < 10; ++i) {
    world_->Refocus();
    dormant_->DormantSetting();
    EXPECT_FALSE(dormant_->isStack);
  }
}

TEST_F(DormantClockTest, LeavingWithARewardWaitingAddsTheNewAbsenceUnderTheCap) {
  Leave();
  ComeBack(10 * kMinute);
  ASSERT_EQ(WholeSeconds(), 600);
  Leave();  // back-dated by the waiting ten minutes
  ComeBack(30 * kMinute);
  EXPECT_EQ(WholeSeconds(), 30 * 60);
  Leave();
  ComeBack(10 * kHour);
  EXPECT_EQ(WholeSeconds(), kCapSeconds);
}

TEST_F(DormantClockTest, NoHotelMeasuresNothingWhateverTheExitTimeSays) {
  UserData::GetPlayerData().specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  world_->settings().SetString("ExitTime", DateTime(kStartUtc.Ticks() + testenv::kSeoul).ToGeneralString());
  ComeBack(30 * kMinute);
  EXPECT_FALSE(dormant_->isStack);
  // Leaving without a Hotel and without a stack keeps the old exit time.
  world_->settings().SetString("ExitTime", "old");
  Leave();
  EXPECT_EQ(world_->settings().GetString("ExitTime"), "old");
}

TEST_F(DormantClockTest, LeavingWithoutServerTimeClearsTheExitTime) {
  world_->Answer(std::nullopt);
  world_->Refocus();
  ASSERT_FALSE(ServerClock::IsServerTime());
  Leave();
  EXPECT_EQ(world_->settings().GetString("ExitTime"), "");
  ComeBack(30 * kMinute);
  EXPECT_FALSE(dormant_->isStack);
}

TEST_F(DormantClockTest, AnUnreadableExitTimeGivesNothingAndTheNextExitWorksAgain) {
  for (const char* bad : {"garbage", "13/45/2026 10:00:00", "12/23/2026 25:00:00", "2026-12-23 12:00:00"}) {
    world_->settings().SetString("ExitTime", bad);
    ComeBack(30 * kMinute);
    EXPECT_FALSE(dormant_->isStack) << bad;
    EXPECT_EQ(dormant_->dormantTime, TimeSpan()) << bad;
  }
  Leave();
  ComeBack(40 * kMinute);
  EXPECT_TRUE(dormant_->isStack);
}

// The game's start measures before the server has answered; the answer usually comes before the
// icon show installs the resume action, and the icon show settles it then.
TEST(DormantGameStartTest, AnAnswerBeforeTheIconShowIsSettledThere) {
  testenv::TimedRewardWorld world;
  testenv::TimedRewardWorld::MakeRecord(1, kSecGold);
  world.settings().SetString("ExitTime",
                             DateTime(kStartUtc.Ticks() + testenv::kSeoul - 30 * kMinute).ToGeneralString());
  world.settings().SetInt("ExitTimeOffset", 9 * 60);
  auto* dormant = eng::GameObject::Create("DormantManager")->AddComponent<DormantManager>();
  eng::GameObject::Create("WorldUIController")->AddComponent<WorldUIController>();
  GameManager* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world.Frames(5);
  ASSERT_TRUE(ServerClock::IsServerTime());
  EXPECT_FALSE(dormant->isStack);  // measured at the start, before the answer: nothing yet
  world.Seconds(2.5);
  ASSERT_TRUE(gm->iconsShown());
  ASSERT_TRUE(dormant->isStack);
  // Half an hour, and the two seconds of the start until the icon show.
  const TimeSpan measured = dormant->dormantTime;
  EXPECT_NEAR(measured.TotalSeconds(), 30 * 60 + 2, 1.0);
  EXPECT_TRUE(WorldUIController::Instance->isDormantGoldIcon);
  // The next answer (focus back) changes nothing: that exit was measured.
  world.Seconds(60.0);
  world.Refocus();
  EXPECT_EQ(dormant->dormantTime, measured);
}

TEST(DormantExitTimeTest, ReadsBothWrittenForms) {
  const DateTime noonish = DateTime::FromParts(2026, 12, 23, 12, 25, 7);
  const DateTime morning = DateTime::FromParts(2026, 3, 4, 0, 5, 9);
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"12/23/2026 12:25:07", noonish},
      {"12/23/2026 12:25:07 PM", noonish},
      {"3/4/2026 12:05:09 AM", morning},
      {"03/04/2026 00:05:09", morning},
      {"3/4/2026 0:05:09", morning},
      {"", std::nullopt},
      {"12/23/2026 13:25:07 PM", std::nullopt},
      {"12/23/2026 12:25:07 XM", std::nullopt},
      {"12/23/26 12:25:07", std::nullopt},
      {"23.12.2026 12:25:07", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DormantManager::ParseExitTime(c.text), c.expected) << c.text;
}

class DormantWindowTest : public DormantClockTest {
 protected:
  void SetUp() override {
    DormantClockTest::SetUp();
    DormantUIController::Create();
    ASSERT_TRUE(DormantUIController::Instance);
    world_->Frames(2);
    Leave();
    ComeBack(20 * kMinute);
    ASSERT_TRUE(dormant_->isStack);
  }
};

TEST_F(DormantWindowTest, TheRewardButtonPressedTwicePaysOnce) {
  DormantUIController& w = *DormantUIController::Instance;
  const Ulimf before = UserData::GetPlayerData().currentGold;
  w.OpenUI();
  world_->Frames(20);
  ASSERT_TRUE(w.rewardButton);
  w.rewardButton->onClick.Invoke();
  w.rewardButton->onClick.Invoke();
  w.GetReward(true, true);  // an advert's late answer
  EXPECT_EQ(UserData::GetPlayerData().currentGold, before + Ulimf(Decimal(1200 * kSecGold)));
  // Opened again with nothing waiting: nothing more to pay.
  w.OpenUI();
  w.GetReward(true, false);
  EXPECT_EQ(UserData::GetPlayerData().currentGold, before + Ulimf(Decimal(1200 * kSecGold)));
}

// The map icon opens the window while gold waits; tapped again as it pops away after the
// collection, it opens nothing, so no second (empty) collection is paid or counted.
TEST_F(DormantWindowTest, TheIconTappedAsItGoesOpensNothing) {
  eng::GameObject* root = eng::GameObject::Create("WorldUI");
  eng::GameObject* icons = eng::GameObject::Create("WorldIcons", eng::GameObject::Create("SafeArea", root));
  eng::GameObject* icon = eng::GameObject::Create("DormantGoldButton", icons);
  icon->AddComponent<eng::RectTransform>();
  icon->AddComponent<eng::Button>();
  WorldUIController* ui = root->AddComponent<WorldUIController>();
  ASSERT_TRUE(ui->dormantGoldButton);
  ui->DormantGoldIcon(true);
  world_->Frames(30);
  DormantUIController& w = *DormantUIController::Instance;
  auto collections = [] {
    int n = 0;
    for (const std::string& line : eng::Log::Recent()) n += line.find("offline reward collected") != std::string::npos;
    return n;
  };
  ui->dormantGoldButton->onClick.Invoke();
  EXPECT_TRUE(w.isShown());
  world_->Frames(20);
  w.rewardButton->onClick.Invoke();
  EXPECT_EQ(collections(), 1);
  ASSERT_TRUE(icon->activeInHierarchy()) << "the icon is popping away";
  ui->dormantGoldButton->onClick.Invoke();
  EXPECT_FALSE(w.isShown());
  world_->Frames(20);
  w.rewardButton->onClick.Invoke();
  EXPECT_EQ(collections(), 1);
}

TEST_F(DormantWindowTest, DoublingDoublesGoldAndSolarAndSavesTheConsumedStack) {
  DormantUIController& w = *DormantUIController::Instance;
  const Ulimf before = UserData::GetPlayerData().currentGold;
  w.OpenUI();
  EXPECT_EQ(w.goldText ? w.goldText->text() : "", Ulimf::UlimfToString(Ulimf(Decimal(1200 * kSecGold))));
  w.GetReward(true, false);
  EXPECT_EQ(UserData::GetPlayerData().currentGold, before + Ulimf(Decimal(2 * 1200 * kSecGold)));
  EXPECT_EQ(w.dormantSolar, Ulimf());  // no solar production in this record
  // The consumed stack reached storage: a restart offers nothing.
  eng::Settings reread(world_->path());
  EXPECT_EQ(reread.GetString("ExitTime"), "");
  auto stored = UserData::FromStoredText(reread.GetString(UserData::kGameDataKey));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->currentGold, before + Ulimf(Decimal(2 * 1200 * kSecGold)));
}

TEST_F(DormantWindowTest, AnAdvertAnswerPaysDoubleOnceAndOnlyForItsOwnOpening) {
  DormantUIController& w = *DormantUIController::Instance;
  const Ulimf before = UserData::GetPlayerData().currentGold;
  w.OpenUI();
  const uint64_t first = w.opening();
  w.OnAdsAnswer(first, true, false);
  w.OnAdsAnswer(first, true, false);  // the service calls back twice
  w.OnAdsAnswer(first, false, true);  // and then says a ticket paid
  const Ulimf once = before + Ulimf(Decimal(2 * 1200 * kSecGold));
  EXPECT_EQ(UserData::GetPlayerData().currentGold, once);
  // A new absence, a new opening: the first opening's late answer pays nothing, its own pays.
  Leave();
  ComeBack(2 * 20 * kMinute);
  ASSERT_TRUE(dormant_->isStack);
  w.OpenUI();
  w.OnAdsAnswer(first, true, false);
  EXPECT_EQ(UserData::GetPlayerData().currentGold, once);
  w.CloseUI();
  w.OnAdsAnswer(w.opening(), true, false);  // answered after the player closed the window
  EXPECT_EQ(UserData::GetPlayerData().currentGold, once);
  w.OpenUI();
  w.OnAdsAnswer(w.opening(), false, false);
  EXPECT_GT(UserData::GetPlayerData().currentGold, once);
}

}  // namespace
