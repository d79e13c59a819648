/*
 * Steps an Application by hand and checks in which frame, and where in it, routines resume.
 * StartCoroutine runs a routine up to its first co_await; after that each app.Step resumes it,
 * between Update and LateUpdate, once its wait is over. Game time comes from the argument of Step
 * and real time from the ManualClock, so a test can move one without the other. Logs, counters and
 * the running count show what was resumed, stopped or dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/Time.h"

namespace {

// Routines write to this same log, so the order of its entries shows how they interleave with the
// two callbacks.
struct Host : eng::Behaviour {
  std::vector<std::string> log;
  void Update() override { log.push_back("U" + std::to_string(eng::Time::frameCount)); }
  void LateUpdate() override { log.push_back("L" + std::to_string(eng::Time::frameCount)); }
};

// Goes through the frame and scaled time waits in turn; the number in each entry is the frame in
// which that wait ended. The pointer is kept across suspensions, so the host must outlive the
// routine.
eng::Routine Waits(Host* h) {
  h->log.push_back("start");
  co_await eng::NextFrame();
  h->log.push_back("next" + std::to_string(eng::Time::frameCount));
  co_await eng::WaitFrames(2);
  h->log.push_back("frames" + std::to_string(eng::Time::frameCount));
  co_await eng::WaitForSeconds(0.05f);
  h->log.push_back("secs" + std::to_string(eng::Time::frameCount));
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetConsole(false); }
  // Declared before app, which keeps its address: members are destroyed in reverse order, so the
  // clock outlives the application.
  eng::ManualClock real;
  eng::Application app{[this] {
    eng::AppConfig c;
    c.clock = &real;
    return c;
  }()};
};

TEST_F(RoutineTest, RunsAtOnceThenBetweenUpdateAndLateUpdate) {
  auto* h = eng::GameObject::Create("H")->AddComponent<Host>();
  app.Step(0.02);  // frame 1
  h->log.clear();
  h->StartCoroutine(Waits(h));
  EXPECT_EQ(h->log, (std::vector<std::string>{"start"}));
  h->log.clear();
  for (int i = 0; i < 7; ++i) app.Step(0.02);  // frames 2..8
  std::vector<std::string> expected{"U2", "next2", "L2", "U3", "L3",    "U4", "frames4", "L4", "U5",
                                    "L5", "U6",    "L6", "U7", "secs7", "L7", "U8",      "L8"};
  // 0.05 s from frame 4 (t = 0.08) is t >= 0.13: frame 7 (t = 0.14), not frame 6 (t = 0.12).
  EXPECT_EQ(h->log, expected);
}

TEST_F(RoutineTest, ScaledAndRealTimeWaits) {
  auto* h = eng::GameObject::Create("H")->AddComponent<Host>();
  int scaled = 0, realtime = 0;
  // The counter is a parameter, not a capture: a coroutine copies its parameters into its own
  // frame, while captures stay in the lambda object.
  auto waitScaled = [](int* done) -> eng::Routine {
    co_await eng::WaitForSeconds(1.0f);
    ++*done;
  };
  auto waitReal = [](int* done) -> eng::Routine {
    co_await eng::WaitForSecondsRealtime(1.0f);
    ++*done;
  };
  h->StartCoroutine(waitScaled(&scaled));
  h->StartCoroutine(waitReal(&realtime));
  eng::Time::timeScale = 0.0f;  // frozen game: only the real-time wait runs out
  for (int i = 0; i < 3; ++i) {
    real.Advance(0.5);
    app.Step(0.5);
  }
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(realtime, 1);
  eng::Time::timeScale = 1.0f;
  // 5 * 0.25 = 1.25 s of game time, enough for the scaled wait of 1 s, which gained nothing from
  // the frozen steps.
  for (int i = 0; i < 5; ++i) app.Step(0.25);
  EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, WaitUntilNestedAndStopping) {
  auto* h = eng::GameObject::Create("H")->AddComponent<Host>();
  bool gate = false;
  std::vector<std::string> out;
  auto inner = [](std::vector<std::string>* o) -> eng::Routine {
    o->push_back("inner-a");
    co_await eng::NextFrame();
    o->push_back("inner-b");
  };
  // inner is reached through this lambda's capture after a suspension, so both lambdas must stay
  // alive until the routine ends.
  auto outer = [&inner](std::vector<std::string>* o, bool* g) -> eng::Routine {
    co_await eng::WaitUntil([g] { return *g; });
    o->push_back("gate");
    co_await inner(o);
    o->push_back("outer-end");
  };
  h->StartCoroutine(outer(&out, &gate));
  app.Step(0.02);
  app.Step(0.02);
  EXPECT_TRUE(out.empty());
  gate = true;
  app.Step(0.02);
  // A nested routine starts in the frame that awaits it, and its parent goes on in the frame it
  // ends, so neither hand-over costs an extra step.
  EXPECT_EQ(out, (std::vector<std::string>{"gate", "inner-a"}));
  app.Step(0.02);
  EXPECT_EQ(out, (std::vector<std::string>{"gate", "inner-a", "inner-b", "outer-end"}));

  // StopCoroutine, StopAllCoroutines and deactivating or destroying the object all end routines.
  int ticks = 0;
  auto forever = [](int* t) -> eng::Routine {
    for (;;) {
      ++*t;
      co_await eng::NextFrame();
    }
  };
  auto handle = h->StartCoroutine(forever(&ticks));
  app.Step(0.02);
  // One tick from StartCoroutine itself and one from the step.
  EXPECT_EQ(ticks, 2);
  h->StopCoroutine(handle);
  app.Step(0.02);
  EXPECT_EQ(ticks, 2);
  h->StartCoroutine(forever(&ticks));
  h->StartCoroutine(forever(&ticks));
  EXPECT_EQ(app.routines().Count(), 2u);
  h->StopAllCoroutines();
  EXPECT_EQ(app.routines().Count(), 0u);
  h->StartCoroutine(forever(&ticks));
  h->gameObject()->SetActive(false);
  EXPECT_EQ(app.routines().Count(), 0u);
  EXPECT_FALSE(h->StartCoroutine(forever(&ticks)));  // inactive objects start no routines
  h->gameObject()->SetActive(true);
  h->StartCoroutine(forever(&ticks));
  eng::GameObject::Destroy(h->gameObject());
  app.Step(0.02);
  EXPECT_EQ(app.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfAndThrowing) {
  auto* h = eng::GameObject::Create("H")->AddComponent<Host>();
  int after = 0;
  auto selfStop = [](Host* host, int* a) -> eng::Routine {
    co_await eng::NextFrame();
    // The routine is still executing here, so its frame can't be destroyed yet; it runs on to the
    // next co_await and is not resumed from there.
    host->StopAllCoroutines();
    co_await eng::NextFrame();
    ++*a;
  };
  auto thrower = []() -> eng::Routine {
    co_await eng::NextFrame();
    throw std::runtime_error("routine broke");
  };
  h->StartCoroutine(selfStop(h, &after));
  app.Step(0.02);
  app.Step(0.02);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(app.routines().Count(), 0u);
  h->StartCoroutine(thrower());
  // The exception must not leave Step: it is logged and the routine dropped.
  app.Step(0.02);
  EXPECT_TRUE(eng::Log::RecentContains("routine broke"));
  EXPECT_EQ(app.routines().Count(), 0u);
}

}  // namespace
