// The time server end to end: real requests from a worker thread to a server on 127.0.0.1,
// answers handed back through the engine's main-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "player/HttpDate.h"
#include "player/TimeServer.h"
#include "tests/support/TempSettings.h"

namespace {

constexpr int64_t kZone = -5 * TimeSpan::TicksPerHour;
const char* kGood = "Tue, 22 Dec 2026 21:07:05 GMT";

class TimeServerHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetDevice(&device_);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    app_ = testenv::StartHeadlessApp(0.02);
  }
  void TearDown() override {
    app_.reset();
    TimeServer::SetAddress("");
    eng::SetDevice(nullptr);
  }

  // The real request with short timeouts; counted so the test steps frames only while no
  // answer is on its way (game time then stays where the test expects it).
  TimeServer& Make(long timeoutMs = 500) {
    HttpDateClient::Options options;
    options.connectTimeoutMs = timeoutMs;
    options.totalTimeoutMs = timeoutMs;
    TimeServer::Io io;
    io.fetch = [this, options](const std::string& url, const std::atomic<bool>& cancel) {
      ++started_;
      return HttpDateClient::Get(url, options, &cancel);
    };
    io.postToMain = [this](TimeServer::Job job) {
      eng::MainThread::Post(std::move(job));
      ++posted_;
    };
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    return *holder->AddComponent<TimeServer>(io);
  }

  // Steps frames until the condition holds, waiting (without stepping) while a request runs.
  template <class Pred>
  bool Pump(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (pred()) return true;
      if (started_.load() > posted_.load()) {
        std::this_thread::yield();
        continue;
      }
      app_->Step(0.02);
    }
    return pred();
  }

  eng::ManualDevice device_{eng::kUnixEpochTicks, kZone};
  std::unique_ptr<eng::Application> app_;
  std::atomic<int> started_{0}, posted_{0};
};

TEST_F(TimeServerHttpTest, GoodDateHeaderSetsTheClockInTheDeviceZone) {
  LocalHttpServer server(LocalHttpServer::WithDate(kGood));
  TimeServer::SetAddress(server.Url("/"));
  // Everything as the game has it: the built-in request, worker and main-thread queue.
  eng::GameObject* holder = eng::GameObject::Create("TimeServer");
  TimeServer& ts = *holder->AddComponent<TimeServer>();
  HttpDateClient::Options quick;
  quick.connectTimeoutMs = quick.totalTimeoutMs = 2000;
  ts.SetRequestOptions(quick);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ts.HasServerTime() && std::chrono::steady_clock::now() < deadline) {
    if (app_->dispatcher().Pending() == 0) std::this_thread::yield();
    app_->Step(0.02);
  }
  ASSERT_TRUE(ts.HasServerTime());
  EXPECT_EQ(ts.ServerTimeTicks(), HttpDate::ParseRfc1123(kGood)->Ticks() + kZone);
  EXPECT_EQ(server.RequestCount(), 2);  // the read on focus, then the routine's
  EXPECT_TRUE(eng::Log::RecentContains("ServerTime Get Success : 2026/12/22 16:07:05"));
}

TEST_F(TimeServerHttpTest, EveryKindOfBadAnswerIsLoggedAndGivesNoTime) {
  struct Case {
    const char* name;
    LocalHttpServer::Answer answer;
  };
  LocalHttpServer::Answer error = LocalHttpServer::WithDate(kGood);
  error.status = 500;
  LocalHttpServer::Answer silent;
  silent.neverAnswer = true;
  const Case cases[] = {
      {"missing Date", LocalHttpServer::Answer{}},
      {"Date in another form", LocalHttpServer::WithDate("Tuesday, 22-Dec-26 21:07:05 GMT")},
      {"status 500", error},
      {"never answers", silent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Log::ClearRecent();
    LocalHttpServer server(c.answer);
    TimeServer::SetAddress(server.Url());
    TimeServer& ts = Make(300);
    EXPECT_TRUE(Pump([] { return eng::Log::RecentContains("Server Time Get Failed"); }));
    EXPECT_FALSE(ts.HasServerTime());
    EXPECT_EQ(server.RequestCount(), 1);
    eng::GameObject::Destroy(ts.gameObject());
    app_->Step(0.02);
  }
}

TEST_F(TimeServerHttpTest, RefusedConnectionIsLoggedAndGivesNoTime) {
  TimeServer::SetAddress("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  TimeServer& ts = Make();
  EXPECT_TRUE(Pump([] { return eng::Log::RecentContains("Server Time Get Failed"); }));
  EXPECT_FALSE(ts.HasServerTime());
}

TEST_F(TimeServerHttpTest, GoingAwayCutsAHangingRequestShort) {
  LocalHttpServer::Answer silent;
  silent.neverAnswer = true;
  LocalHttpServer server(silent);
  TimeServer::SetAddress(server.Url());
  Make(60'000);
  app_->Step(0.02);  // first frame: the read on focus starts
  ASSERT_TRUE(Pump([&] { return server.RequestCount() == 1; }));
  const auto start = std::chrono::steady_clock::now();
  app_.reset();  // destroys the time server, which joins its worker
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(TimeServerAddress, FlagThenEnvironmentThenDefault) {
  ::unsetenv(TimeServer::kAddressEnv);
  TimeServer::SetAddress("");
  EXPECT_EQ(TimeServer::Address(), "https://www.google.com/");
  ::setenv(TimeServer::kAddressEnv, "http://127.0.0.1:9/", 1);
  EXPECT_EQ(TimeServer::Address(), "http://127.0.0.1:9/");
  TimeServer::SetAddress("https://time.example.org/");
  EXPECT_EQ(TimeServer::Address(), "https://time.example.org/");
  TimeServer::SetAddress("");
  ::unsetenv(TimeServer::kAddressEnv);
}

}  // namespace
