#pragma once
// The clock of the timed-reward tests: a headless game with a manual device and a time server
// whose answers the test sets (a Date, or no answer at all). A read happens when the test asks
// (as on a focus gain) and lands within a frame, so each case is a few lines of "the server
// says T, the device says D, run so long".
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/HttpDate.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "tests/support/HeadlessGame.h"

namespace testenv {

class RewardClock {
 public:
  static constexpr int64_t kHour = 3600LL * TimeSpan::TicksPerSecond;

  RewardClock() {
    eng::SetDevice(&device);
    TimeServer::Io io;
    io.fetch = [answer = answer_](const std::string&, const std::atomic<bool>&) {
      HttpDateResponse r;
      if (answer->empty()) {
        r.error = "offline";
      } else {
        r.ok = true;
        r.status = 200;
        r.date = *answer;
      }
      return r;
    };
    io.runInBackground = [](TimeServer::Job job) { job(); };
    io.postToMain = [](TimeServer::Job job) { job(); };
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    eng::GameObject::DontDestroyOnLoad(holder);
    server = holder->AddComponent<TimeServer>(io);
  }
  ~RewardClock() { eng::SetDevice(nullptr); }

  // The server answers `utc` at the next read (taken as the device's local wall clock, as the
  // game does), or nothing at all.
  void Answer(DateTime utc) { *answer_ = HttpDate::FormatRfc1123(utc); }
  void Offline() { answer_->clear(); }
  // A read, as on a focus gain; its outcome is in place after a few frames.
  void Read(HeadlessGame& game) {
    server->OnApplicationFocus(true);
    game.Run(0.05);
  }
  // The server stops answering: the clock is dropped at the retry that follows a failed read.
  void Lose(HeadlessGame& game) {
    Offline();
    Read(game);
    game.Run(TimeServer::retryDelay + 0.2);
    EXPECT_FALSE(ServerClock::IsServerTime());
  }
  // Server time now (only meaningful while there is one).
  static DateTime Now() { return ServerClock::Now(); }

  eng::ManualDevice device;
  TimeServer* server = nullptr;

 private:
  std::shared_ptr<std::string> answer_ = std::make_shared<std::string>();
};

}  // namespace testenv
