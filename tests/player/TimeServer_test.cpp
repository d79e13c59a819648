// The focus rule, the retrieval routine and the timed-event list, driven frame by frame through
// the headless engine loop with a scripted network.
#include "player/TimeServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "player/HttpDate.h"
#include "player/ServerClock.h"
#include "tests/support/TempSettings.h"

namespace {

constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kZone = 9 * kHour;  // the device is nine hours ahead of universal time
const DateTime kUtcA = DateTime::FromParts(2026, 12, 22, 21, 0, 0);
const DateTime kUtcB = DateTime::FromParts(2026, 12, 22, 21, 0, 5);

HttpDateResponse Good(DateTime utc) {
  HttpDateResponse r;
  r.ok = true;
  r.status = 200;
  r.date = HttpDate::FormatRfc1123(utc);
  return r;
}

HttpDateResponse Fail() {
  HttpDateResponse r;
  r.error = "Could not connect";
  return r;
}

class TimeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetDevice(&device_);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    app_ = testenv::StartHeadlessApp(0.02);
  }
  void TearDown() override {
    app_.reset();
    eng::SetDevice(nullptr);
  }

  // A time server whose requests answer at once from the script (then from `otherwise`); the
  // answer still reaches it through the engine's main-thread queue, one frame later.
  TimeServer& Make() {
    TimeServer::Io io;
    io.fetch = [this](const std::string&, const std::atomic<bool>&) {
      ++fetches_;
      if (script_.empty()) return otherwise_;
      HttpDateResponse r = script_.front();
      script_.pop_front();
      return r;
    };
    io.runInBackground = [](TimeServer::Job job) { job(); };
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    eng::GameObject::DontDestroyOnLoad(holder);
    ts_ = holder->AddComponent<TimeServer>(io);
    return *ts_;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Step(0.02);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
  // Frames until the condition holds; the number of frames it took, or -1.
  template <class Pred>
  int FramesUntil(Pred pred, int limit = 20) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return i;
      app_->Step(0.02);
    }
    return pred() ? limit : -1;
  }
  void Refocus() {
    app_->SetFocus(false);
    Frames(1);
    app_->SetFocus(true);
  }
  // Starts a time server and lets it obtain kUtcA.
  TimeServer& Obtained() {
    otherwise_ = Good(kUtcA);
    TimeServer& ts = Make();
    EXPECT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
    return ts;
  }

  eng::ManualDevice device_{eng::kUnixEpochTicks, kZone};
  std::unique_ptr<eng::Application> app_;
  TimeServer* ts_ = nullptr;
  std::deque<HttpDateResponse> script_;
  HttpDateResponse otherwise_ = Fail();
  int fetches_ = 0;
};

TEST_F(TimeServerTest, FirstFocusReadsTwiceAndOnlyTheRoutineReadSetsTheClock) {
  script_ = {Good(kUtcA), Good(kUtcB)};
  TimeServer& ts = Make();
  EXPECT_FALSE(ts.HasServerTime());
  EXPECT_FALSE(ServerClock::IsServerTime());
  ASSERT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
  EXPECT_EQ(fetches_, 2);
  // Universal time of the second answer, shown in the device's zone, with no kind flag.
  EXPECT_EQ(ts.ServerTimeTicks(), kUtcB.Ticks() + kZone);
  EXPECT_EQ(ts.GetCurrentDateTime(), DateTime::FromParts(2026, 12, 23, 6, 0, 5));
  EXPECT_EQ(ts.GetCurrentDateTime().Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(ts.GetToday(), DateTime::FromParts(2026, 12, 23));
  EXPECT_TRUE(eng::Log::RecentContains("ServerTime Get Success : 2026/12/23 06:00:05"));
  EXPECT_FALSE(eng::Log::RecentContains("Server Time Get Failed"));

  // The shared "now" follows the server from here on.
  EXPECT_EQ(ServerClock::Now(), ts.GetCurrentDateTime());
  EXPECT_EQ(ServerClock::Today(), DateTime::FromParts(2026, 12, 23));
  // Losing focus asks nothing.
  app_->SetFocus(false);
  Frames(40);
  EXPECT_EQ(fetches_, 2);
}

TEST_F(TimeServerTest, WithoutServerTimeTheSharedNowIsTheDeviceClock) {
  TimeServer& ts = Make();
  Frames(10);
  ASSERT_FALSE(ts.HasServerTime());
  DateTime now = ServerClock::Now();
  EXPECT_EQ(now.Ticks(), eng::kUnixEpochTicks + kZone);
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  EXPECT_EQ(ServerClock::Today(), DateTime::FromParts(1970, 1, 1));
}

TEST_F(TimeServerTest, ClockRunsOnEveryFixedStepOnlyWithServerTime) {
  TimeServer& ts = Make();  // no answer: no server time
  Frames(100);
  EXPECT_EQ(ts.ServerTimeTicks(), 0);

  otherwise_ = Good(kUtcA);
  Refocus();
  ASSERT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
  const int64_t start = ts.ServerTimeTicks();
  EXPECT_EQ(start, kUtcA.Ticks() + kZone);
  Frames(150);  // one 0.02 s step a frame, 200,000 ticks each
  EXPECT_EQ(ts.ServerTimeTicks() - start, 150 * 200'000);
}

TEST_F(TimeServerTest, FailedFocusReadTriesOnceMoreThirtySecondsLater) {
  TimeServer& ts = Make();
  Frames(3);
  EXPECT_EQ(fetches_, 1);
  EXPECT_TRUE(eng::Log::RecentContains("Server Time Get Failed"));
  Seconds(29.8);
  EXPECT_EQ(fetches_, 1);
  Seconds(0.4);
  EXPECT_EQ(fetches_, 2);
  // The second failure is the last attempt until the next focus.
  Seconds(120);
  EXPECT_EQ(fetches_, 2);
  EXPECT_FALSE(ts.HasServerTime());
}

TEST_F(TimeServerTest, FocusDuringThePendingRetryRestartsTheAttempt) {
  TimeServer& ts = Make();
  Frames(3);
  Seconds(10);  // the 30 s retry is waiting
  ASSERT_EQ(fetches_, 1);
  otherwise_ = Good(kUtcA);
  Refocus();
  EXPECT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
  EXPECT_EQ(fetches_, 3);  // focus read and the new routine's read
  Seconds(60);             // the old retry is gone
  EXPECT_EQ(fetches_, 3);
}

TEST_F(TimeServerTest, FocusCancelsThePendingRetryEvenWhileItsOwnReadIsSlow) {
  // Reads whose answers the test releases by hand, as a slow network would.
  std::vector<TimeServer::Job> held;
  int fetches = 0;
  TimeServer::Io io;
  io.fetch = [&](const std::string&, const std::atomic<bool>&) {
    ++fetches;
    return Fail();
  };
  io.runInBackground = [&](TimeServer::Job job) { held.push_back(std::move(job)); };
  eng::GameObject* holder = eng::GameObject::Create("TimeServer");
  holder->AddComponent<TimeServer>(io);
  auto release = [&] {
    auto jobs = std::move(held);
    held.clear();
    for (auto& j : jobs) j();
  };
  Frames(2);
  release();  // the first focus read fails: the retry waits 30 s
  Frames(2);
  Seconds(25);
  Refocus();
  Frames(1);
  ASSERT_EQ(held.size(), 1u);  // the focus read, not yet answered
  Seconds(10);                 // past the old retry's time
  EXPECT_EQ(held.size(), 1u);  // the old retry made no read of its own
  release();
  EXPECT_EQ(fetches, 2);
}

TEST_F(TimeServerTest, FailureAfterSuccessStopsClockAndEventsUntilTheNextSuccess) {
  TimeServer& ts = Obtained();
  int fired = 0;
  otherwise_ = Fail();
  Refocus();
  Frames(3);
  // Until the retry has failed too, the clock the game already had keeps running.
  EXPECT_TRUE(ts.HasServerTime());
  Seconds(31);
  EXPECT_FALSE(ts.HasServerTime());
  const int64_t frozen = ts.ServerTimeTicks();
  ts.AddEventList(DateTime(frozen - kSecond), [&] { ++fired; });
  Seconds(5);
  EXPECT_EQ(ts.ServerTimeTicks(), frozen);
  EXPECT_EQ(fired, 0);

  otherwise_ = Good(kUtcA.AddHours(1));
  Refocus();
  ASSERT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
  EXPECT_EQ(ts.ServerTimeTicks(), kUtcA.AddHours(1).Ticks() + kZone);  // set anew, whatever it showed
  Seconds(1.2);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimeServerTest, RetrievalIsToldAfterEverySuccessToEachListener) {
  int runs = 0, other = 0;
  TimeServer& ts = Make();
  auto first = ts.serverTimeRetrieved.Subscribe([&] {
    EXPECT_TRUE(ts.HasServerTime());  // the clock is set before the listeners hear of it
    ++runs;
  });
  Frames(5);  // the first reads fail
  EXPECT_EQ(runs, 0);
  otherwise_ = Good(kUtcA);
  for (int i = 0; i < 2; ++i) {
    Refocus();
    Frames(5);
  }
  EXPECT_EQ(runs, 2);
  auto second = ts.serverTimeRetrieved.Subscribe([&] { ++other; });
  Refocus();
  Frames(5);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(other, 1);
  first.Reset();
  Refocus();
  Frames(5);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(other, 2);
}

// ---- the event list, with the clock stepped by hand ------------------------------------------

TEST_F(TimeServerTest, EventAtExactlyTheServerTimeWaitsUntilTheClockHasPassedIt) {
  TimeServer& ts = Obtained();
  int fired = 0;
  ts.AddEventList(DateTime(ts.ServerTimeTicks() + 15'000'000), [&] { ++fired; });
  ts.Step(1.5f);  // clock now equals the event's time
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(ts.EventCount(), 1u);
  ts.Step(1.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(ts.EventCount(), 0u);
}

TEST_F(TimeServerTest, DueEventsFireNewestFirstInOneCheckAndTheRestStay) {
  TimeServer& ts = Obtained();
  const int64_t now = ts.ServerTimeTicks();
  std::vector<int> order;
  ts.AddEventList(DateTime(now - 3 * kHour), [&] { order.push_back(1); });
  ts.AddEventList(DateTime(now - 2 * kHour), nullptr);  // only holds a slot
  ts.AddEventList(DateTime(now + kHour), [&] { order.push_back(4); });
  ts.AddEventList(DateTime(now - kHour), [&] { order.push_back(3); });
  ts.AddEventList(DateTime(now - kHour), [&] { order.push_back(5); });  // duplicates are fine
  ts.Step(1.5f);
  EXPECT_EQ(order, (std::vector<int>{5, 3, 1}));
  EXPECT_EQ(ts.EventCount(), 1u);
}

TEST_F(TimeServerTest, TheListIsWalkedOnlyOnceTheSecondIsOver) {
  TimeServer& ts = Obtained();
  int fired = 0;
  ts.AddEventList(DateTime(ts.ServerTimeTicks() - kSecond), [&] { ++fired; });
  ts.Step(0.5f);
  ts.Step(0.5f);  // exactly one second: not yet below zero
  EXPECT_EQ(fired, 0);
  ts.Step(0.02f);
  EXPECT_EQ(fired, 1);
  // The countdown starts again at one second.
  ts.AddEventList(DateTime(ts.ServerTimeTicks() - kSecond), [&] { ++fired; });
  ts.Step(0.9f);
  EXPECT_EQ(fired, 1);
  ts.Step(0.2f);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimeServerTest, EventsAddedByAnActionWaitForTheNextWalk) {
  TimeServer& ts = Obtained();
  const DateTime past(ts.ServerTimeTicks() - kSecond);
  std::vector<int> order;
  ts.AddEventList(past, [&] { order.push_back(1); });
  ts.AddEventList(past, [&] {
    order.push_back(2);
    // Several, so the list has to grow while the walk holds a place in it.
    for (int i = 0; i < 16; ++i) ts.AddEventList(past, [&, i] { order.push_back(10 + i); });
  });
  ts.Step(1.5f);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(ts.EventCount(), 16u);
  ts.Step(1.5f);
  EXPECT_EQ(order.size(), 18u);
  EXPECT_EQ(order[2], 25);
  EXPECT_EQ(ts.EventCount(), 0u);
}

TEST_F(TimeServerTest, ClearingTheListFromAnActionEndsTheWalk) {
  TimeServer& ts = Obtained();
  const DateTime past(ts.ServerTimeTicks() - kSecond);
  int older = 0;
  ts.AddEventList(past, [&] { ++older; });
  ts.AddEventList(past, [&] { ts.EventClear(); });
  ts.Step(1.5f);
  EXPECT_EQ(older, 0);
  EXPECT_EQ(ts.EventCount(), 0u);
}

TEST_F(TimeServerTest, NoEventFiresWithoutServerTimeAndALaterSuccessFiresAllThatAreDue) {
  TimeServer& ts = Make();  // the network is down
  std::vector<int> order;
  const DateTime deviceNow = ServerClock::Now();
  ts.AddEventList(deviceNow.AddDays(-2), [&] { order.push_back(1); });
  ts.AddEventList(deviceNow.AddDays(-1), [&] { order.push_back(2); });
  ts.AddEventList(DateTime::FromParts(2026, 12, 23, 6, 0, 30), [&] { order.push_back(3); });
  Seconds(100);
  EXPECT_TRUE(order.empty());

  otherwise_ = Good(kUtcA);  // 06:00:00 local
  Refocus();
  ASSERT_GE(FramesUntil([&] { return ts.HasServerTime(); }), 0);
  Seconds(1.1);  // the first walk after the clock was set
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  Seconds(29);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  Seconds(2);  // past 06:00:30, and at most about a second late
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(TimeServerTest, AnswersForAGoneTimeServerAreDropped) {
  // A read that comes back after its time server was destroyed touches nothing.
  std::vector<TimeServer::Job> parked;
  TimeServer::Io io;
  io.fetch = [](const std::string&, const std::atomic<bool>&) { return Good(kUtcA); };
  io.runInBackground = [&](TimeServer::Job job) { parked.push_back(std::move(job)); };
  eng::GameObject* holder = eng::GameObject::Create("TimeServer");
  holder->AddComponent<TimeServer>(io);
  Frames(1);
  ASSERT_EQ(parked.size(), 1u);
  eng::GameObject::Destroy(holder);
  Frames(1);
  for (auto& job : parked) job();
  Frames(3);
  EXPECT_FALSE(eng::Log::RecentContains("ServerTime Get Success"));
}

TEST_F(TimeServerTest, InstanceIsCreatedOnceAndSurvivesSceneLoads) {
  EXPECT_EQ(TimeServer::Existing(), nullptr);
  EXPECT_FALSE(ServerClock::IsServerTime());  // asking creates nothing
  EXPECT_EQ(TimeServer::Existing(), nullptr);
  TimeServer& a = TimeServer::Instance();
  EXPECT_EQ(&TimeServer::Instance(), &a);
  EXPECT_EQ(TimeServer::Existing(), &a);
  EXPECT_EQ(a.gameObject()->scene(), &app_->persistentScene());
}

}  // namespace

namespace {

// A server clock at year 1 or 9999 is no time at all: only answers inside 2020-2200 set the
// clock, whatever else they get right. 9999-12-31 would otherwise give an exit time of year 10000.
TEST_F(TimeServerTest, ImplausibleServerDatesAreFailedReads) {
  struct Case {
    DateTime utc;
    bool taken;
  };
  const Case cases[] = {
      {DateTime::FromParts(1, 1, 1, 0, 0, 0), false},    {DateTime::FromParts(2019, 12, 31, 23, 59, 59), false},
      {DateTime::FromParts(2020, 1, 1, 0, 0, 0), true},  {DateTime::FromParts(2200, 12, 31, 23, 59, 59), true},
      {DateTime::FromParts(2201, 1, 1, 0, 0, 0), false}, {DateTime::FromParts(9999, 12, 31, 23, 59, 59), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(HttpDate::FormatRfc1123(c.utc));
    eng::Log::ClearRecent();
    otherwise_ = Good(c.utc);
    TimeServer& ts = Make();
    Frames(10);
    EXPECT_EQ(ts.HasServerTime(), c.taken);
    EXPECT_EQ(eng::Log::RecentContains("Server Time Get Failed"), !c.taken);
    if (c.taken) {
      EXPECT_GE(ts.ServerTimeTicks(), c.utc.Ticks() + kZone);
      EXPECT_LT(ts.ServerTimeTicks(), c.utc.Ticks() + kZone + kSecond);
      Seconds(2);
      EXPECT_LE(ts.ServerTimeTicks(), DateTime::MaxTicks);
      EXPECT_LE(ts.GetCurrentDateTime().Year(), 2201);
    } else {
      EXPECT_TRUE(eng::Log::RecentContains("outside 2020-2200"));
    }
    eng::GameObject::Destroy(ts.gameObject());
    Frames(1);
  }
}

}  // namespace
