// The daily attendance gift against the clock: due once per server day, paid once per opening,
// the day advanced before the save (a kill right after collecting cannot pay twice), and a board
// that never locks the game when server time goes away.
#include "player/AttendanceManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/AttendanceRewardUIController.h"
#include "player/AttendanceUIController.h"
#include "player/ServerClock.h"
#include "tests/player/scene/TimedRewardWorld.h"

namespace {

using testenv::kDay;
using testenv::kHour;
using testenv::kStartUtc;
constexpr int kSecGold = 10;
// The shipped cycle: 2 h gold, 2 h solar, 2 tickets, 4 h gold, 100 gems.
constexpr int kFirstGiftGold = kSecGold * 2 * 3600;

// The scene part of the board: its manager and its two windows.
void MakeBoard() {
  eng::GameObject::Create("AttendanceManager")->AddComponent<AttendanceManager>();
  AttendanceUIController::Create();
  AttendanceRewardUIController::Create();
}

class AttendanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<testenv::TimedRewardWorld>();
    testenv::TimedRewardWorld::MakeRecord(1, kSecGold);
    MakeBoard();
    world_->Frames(5);
    ASSERT_TRUE(ServerClock::IsServerTime());
    ASSERT_TRUE(AttendanceUIController::Instance && AttendanceRewardUIController::Instance);
  }
  void TearDown() override { world_.reset(); }

  AttendanceUIController& board() { return *AttendanceUIController::Instance; }
  AttendanceRewardUIController& reward() { return *AttendanceRewardUIController::Instance; }
  PlayerStat& record() { return UserData::GetPlayerData(); }

  // The board opens by itself; the player opens the gift and collects it.
  void Collect() {
    AttendanceManager::Instance->CheckAttendance();
    ASSERT_TRUE(board().isShown());
    board().openButton->onClick.Invoke();
    ASSERT_TRUE(reward().isShown());
    reward().collectButton->onClick.Invoke();
    world_->Frames(30);
  }
  // The server's day moves on (and the device with it, unless told otherwise).
  void ServerAt(int64_t utcTicks, std::optional<int64_t> device = {}) {
    world_->device().SetUtcNow(device.value_or(utcTicks));
    world_->Answer(DateTime(utcTicks));
    world_->Refocus();
  }

  std::unique_ptr<testenv::TimedRewardWorld> world_;
};

TEST_F(AttendanceTest, ANewPlayerGetsGiftOneAndTheDayAdvances) {
  ASSERT_FALSE(record().attendanceDay.has_value());
  const Ulimf before = record().currentGold;
  Collect();
  EXPECT_EQ(record().currentGold, before + Ulimf(Decimal(kFirstGiftGold)));
  EXPECT_EQ(record().attendanceCount, 2);
  ASSERT_TRUE(record().attendanceDay.has_value());
  EXPECT_EQ(*record().attendanceDay, ServerClock::Today());
  EXPECT_FALSE(board().isShown());
  EXPECT_FALSE(reward().isShown());
}

struct DayCase {
  const char* name;
  int64_t serverShift;  // the server's time after collecting, relative to collecting
  int64_t deviceShift;  // the device clock, relative to the server's
  int64_t offset;       // the device's time zone
  bool reachable;
  bool due;
};

class AttendanceClockTable : public AttendanceTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(AttendanceClockTable, IsDueOnANewServerDayOnly) {
  const DayCase& c = GetParam();
  Collect();  // 2026-12-23 12:30 in Seoul
  const int count = record().attendanceCount;
  const int gems = record().gem;
  world_->device().SetUtcOffset(c.offset);
  const int64_t server = kStartUtc.Ticks() + c.serverShift;
  world_->device().SetUtcNow(server + c.deviceShift);
  world_->Answer(c.reachable ? std::optional<DateTime>(DateTime(server)) : std::nullopt);
  world_->Refocus();
  EXPECT_EQ(AttendanceManager::IsDue(), c.due);
  AttendanceManager::Instance->CheckAttendance();
  EXPECT_EQ(board().isShown(), c.due);
  if (!c.due) {
    // Nothing is paid however the buttons are pressed.
    EXPECT_FALSE(AttendanceManager::PayGift());
    EXPECT_EQ(record().attendanceCount, count);
    EXPECT_EQ(record().gem, gems);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clock, AttendanceClockTable,
    ::testing::Values(DayCase{"same_day", 3 * kHour, 0, testenv::kSeoul, true, false},
                      DayCase{"next_server_day", kDay, 0, testenv::kSeoul, true, true},
                      DayCase{"after_local_midnight", 12 * kHour, 0, testenv::kSeoul, true, true},
                      DayCase{"device_forward_a_day", 0, kDay, testenv::kSeoul, true, false},
                      DayCase{"device_back_a_day", kDay, -kDay, testenv::kSeoul, true, true},
                      DayCase{"time_zone_changed", 2 * kHour, 0, 8 * kHour, true, false},
                      DayCase{"server_unreachable", 0, 3 * kDay, testenv::kSeoul, false, false},
                      DayCase{"server_unreachable_next_day", kDay, 0, testenv::kSeoul, false, false},
                      DayCase{"server_far_in_the_future", 100 * 365 * kDay, 0, testenv::kSeoul, true, true},
                      DayCase{"server_in_the_past", -30 * kDay, 0, testenv::kSeoul, true, false}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(AttendanceTest, ServerAnsweringAgainMakesTheNextDaysGiftDue) {
  Collect();
  ServerAt(kStartUtc.Ticks() + kDay);
  world_->Answer(std::nullopt);
  world_->Refocus();
  world_->Seconds(31.0);  // the retry fails too
  EXPECT_FALSE(AttendanceManager::IsDue());
  ServerAt(kStartUtc.Ticks() + kDay);
  EXPECT_TRUE(AttendanceManager::IsDue());
}

TEST_F(AttendanceTest, FocusBouncedTenTimesOffersNothingMore) {
  Collect();
  const int count = record().attendanceCount;
  const Ulimf gold = record().currentGold;
  for (int i = 0; i < 10; ++i) {
    world_->Refocus();  // each answer may re-check, as a board closed early asks
    AttendanceManager::Instance->CheckAttendance();
    EXPECT_FALSE(board().isShown()) << "bounce " << i;
    reward().GetReward();
  }
  EXPECT_EQ(record().attendanceCount, count);
  EXPECT_EQ(record().currentGold, gold);
}

TEST_F(AttendanceTest, TheCycleRunsOneToFiveAndStartsAgainWhateverTheGap) {
  const int64_t gaps[] = {kDay, 5 * kDay, kDay, 40 * kDay, kDay};
  int64_t at = kStartUtc.Ticks();
  for (int gift = 1; gift <= 5; ++gift) {
    ASSERT_EQ(record().attendanceCount, gift);
    board().OpenUI();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(board().checks[i]->activeSelf(), i < gift - 1) << gift << " " << i;
    board().CloseUI();
    const int gems = record().gem, tickets = record().adsTicketNum;
    Collect();
    if (gift == 3) EXPECT_EQ(record().adsTicketNum, tickets + 2);
    if (gift == 5) EXPECT_EQ(record().gem, gems + 100);
    at += gaps[gift - 1];
    ServerAt(at);
  }
  EXPECT_EQ(record().attendanceCount, 1);
  board().OpenUI();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(board().checks[i]->activeSelf());
}

TEST_F(AttendanceTest, TheCollectButtonPressedTwicePaysOnce) {
  AttendanceManager::Instance->CheckAttendance();
  board().openButton->onClick.Invoke();
  const Ulimf before = record().currentGold;
  reward().collectButton->onClick.Invoke();
  reward().GetReward();
  reward().OpenUI();  // opened again the same day: the gift is not due any more
  reward().GetReward();
  EXPECT_EQ(record().currentGold, before + Ulimf(Decimal(kFirstGiftGold)));
  EXPECT_EQ(record().attendanceCount, 2);
}

TEST_F(AttendanceTest, AStoredGiftNumberOutsideOneToFiveIsBroughtIntoRange) {
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {6, 1}, {7, 2}, {10, 5}, {1000, 5}, {3, 3}};
  for (auto [stored, read] : cases) {
    record().attendanceCount = stored;
    EXPECT_EQ(AttendanceManager::AttendanceCount(), read) << stored;
    EXPECT_EQ(record().attendanceCount, read) << stored;
  }
  record().attendanceCount = 99;
  board().OpenUI();  // the board shows a real gift, not an index past the table
  EXPECT_EQ(record().attendanceCount, 4);
}

TEST_F(AttendanceTest, LosingServerTimeWithTheBoardOpenNeverLocksTheGame) {
  AttendanceManager::Instance->CheckAttendance();
  ASSERT_TRUE(board().isShown());
  EXPECT_FALSE(board().closeButton->gameObject()->activeSelf());
  board().openButton->onClick.Invoke();
  world_->Answer(std::nullopt);
  world_->Refocus();
  ASSERT_FALSE(ServerClock::IsServerTime());
  world_->Frames(2);
  // Collecting waits; both windows can be closed.
  const Ulimf before = record().currentGold;
  reward().collectButton->onClick.Invoke();
  EXPECT_EQ(record().currentGold, before);
  EXPECT_TRUE(reward().closeButton->gameObject()->activeSelf());
  reward().closeButton->onClick.Invoke();
  EXPECT_TRUE(board().closeButton->gameObject()->activeSelf());
  board().closeButton->onClick.Invoke();
  EXPECT_FALSE(board().isShown());
  EXPECT_FALSE(reward().isShown());
  // Server time comes back: the board is offered again and the gift can be collected.
  ServerAt(kStartUtc.Ticks() + kHour);
  EXPECT_TRUE(board().isShown());
  EXPECT_FALSE(board().closeButton->gameObject()->activeSelf());
  board().openButton->onClick.Invoke();
  reward().collectButton->onClick.Invoke();
  EXPECT_EQ(record().currentGold, before + Ulimf(Decimal(kFirstGiftGold)));
}

// The app is killed (kill -9) right after the gift was collected, then started again: the gift
// was paid once and is not offered again that day.
TEST(AttendanceKillTest, KilledRightAfterCollectingPaysOnce) {
  const std::string dir = "/tmp/sandreach_attendance_kill_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/settings.db";
  int gems = 0;
  {
    // The stored record the app starts from: gift 5 (100 gems) is next.
    testenv::TimedRewardWorld world(path);
    testenv::TimedRewardWorld::MakeRecord(1, kSecGold);
    UserData::GetPlayerData().attendanceCount = 5;
    gems = UserData::GetPlayerData().gem;
    ASSERT_TRUE(UserData::SaveData(false, false));
  }
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::fflush(nullptr);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(out[0]);
    {
      testenv::TimedRewardWorld world(path);
      UserData::LoadData();
      MakeBoard();
      world.Frames(5);
      AttendanceManager::Instance->CheckAttendance();
      if (!AttendanceUIController::Instance->isShown()) ::_exit(3);
      AttendanceUIController::Instance->openButton->onClick.Invoke();
      AttendanceRewardUIController::Instance->collectButton->onClick.Invoke();
      const char line[] = "collected\n";
      if (::write(out[1], line, sizeof line - 1) < 0) ::_exit(4);
      for (;;) ::pause();  // the kill lands here, before any pause or quit bookkeeping
    }
  }
  ::close(out[1]);
  char buf[32] = {};
  ssize_t n = ::read(out[0], buf, sizeof buf - 1);
  ::close(out[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_GT(n, 0) << "the child did not collect (exit " << WEXITSTATUS(status) << ")";
  ASSERT_EQ(std::string(buf, static_cast<size_t>(n)), "collected\n");
  ASSERT_TRUE(WIFSIGNALED(status));

  {
    testenv::TimedRewardWorld world(path);
    UserData::LoadData();
    MakeBoard();
    world.Frames(5);
    PlayerStat& p = UserData::GetPlayerData();
    EXPECT_EQ(p.gem, gems + 100);
    EXPECT_EQ(p.attendanceCount, 1);
    ASSERT_TRUE(p.attendanceDay.has_value());
    EXPECT_EQ(*p.attendanceDay, ServerClock::Today());
    AttendanceManager::Instance->CheckAttendance();
    EXPECT_FALSE(AttendanceUIController::Instance->isShown());
    EXPECT_FALSE(AttendanceManager::PayGift());
    EXPECT_EQ(p.gem, gems + 100);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
