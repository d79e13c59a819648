#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/FramePacer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ManualClock.h"
#include "engine/Tweens.h"
#include "engine/ui/Text.h"

namespace {

// A real-time loop on a hand-driven clock: each frame is 1/60 s.
struct PacedLoop {
  eng::ManualClock clock;
  std::unique_ptr<eng::Application> app;
  explicit PacedLoop(double idleFps = 4.0) {
    eng::AppConfig cfg;
    cfg.frameStep = 0.0;
    cfg.clock = &clock;
    cfg.idleFps = idleFps;
    app = std::make_unique<eng::Application>(cfg);
    EXPECT_TRUE(app->Init());
  }
  // Runs `frames` frames and counts the drawn ones.
  int Run(int frames, const std::function<void(int)>& each = nullptr) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      if (each) each(i);
      clock.Advance(1.0 / 60.0);
      app->Step(1.0 / 60.0);
      drawn += app->lastFrameDrawn();
    }
    return drawn;
  }
};

TEST(FramePacerTest, IdleRateHoldAndRedraw) {
  eng::FramePacer pacer(4.0, 0.5);
  EXPECT_TRUE(pacer.ShouldDraw(0.0));  // the first frame
  int drawn = 0;
  for (int i = 1; i <= 120; ++i) drawn += pacer.ShouldDraw(i / 60.0);
  EXPECT_EQ(drawn, 8);  // two idle seconds at 4 a second
  EXPECT_TRUE(pacer.idle());
  pacer.KeepFullRate();
  drawn = 0;
  for (int i = 121; i <= 150; ++i) drawn += pacer.ShouldDraw(i / 60.0);
  EXPECT_EQ(drawn, 30);  // the change and the half second after it
  EXPECT_FALSE(pacer.idle());
  drawn = 0;
  for (int i = 151; i <= 170; ++i) drawn += pacer.ShouldDraw(i / 60.0);
  EXPECT_LE(drawn, 2);  // back to the idle rate
  pacer.RequestRedraw();
  EXPECT_TRUE(pacer.ShouldDraw(171 / 60.0));
  EXPECT_FALSE(pacer.ShouldDraw(172 / 60.0));  // one frame only
  eng::FramePacer off(0.0);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(off.ShouldDraw(i / 60.0));
}

// What of a frame is drawn: a text alone draws the interface; a redraw, an idle tick or a change
// that wants full rate draw the whole frame, even with a text changing in the same frame.
TEST(FramePacerTest, TextAloneDrawsTheInterfaceOnly) {
  using F = eng::FramePacer::Frame;
  eng::FramePacer pacer(1.0, 0.5);
  EXPECT_EQ(pacer.Decide(0.0), F::Full);  // the first frame
  EXPECT_EQ(pacer.Decide(0.1), F::Skip);
  pacer.RequestOverlayRedraw();
  EXPECT_EQ(pacer.Decide(0.2), F::Overlay);
  EXPECT_EQ(pacer.Decide(0.3), F::Skip);
  pacer.RequestOverlayRedraw();
  pacer.RequestRedraw();
  EXPECT_EQ(pacer.Decide(0.4), F::Full);
  pacer.RequestOverlayRedraw();
  EXPECT_EQ(pacer.Decide(1.5), F::Full);  // the idle tick is due
  pacer.RequestOverlayRedraw();
  pacer.KeepFullRate();
  EXPECT_EQ(pacer.Decide(1.6), F::Full);
}

// A long stillness slows whole frames further (or stops them); asked-for frames still come, and
// the first change brings full rate back on that very frame.
TEST(FramePacerTest, LongStillnessRestsAndAnyChangeEndsTheRest) {
  using F = eng::FramePacer::Frame;
  struct Case {
    double restFps;
    int restFrames;  // whole frames over the ten seconds of rest
  };
  for (Case c : {Case{0.2, 2}, Case{0.0, 0}}) {
    SCOPED_TRACE(c.restFps);
    eng::FramePacer pacer(1.0, 0.5);
    pacer.SetRest(5.0, c.restFps);
    pacer.KeepFullRate();
    auto count = [&](int from, int to) {  // whole frames over frames from..to-1 at 60 a second
      int full = 0;
      for (int i = from; i < to; ++i) full += pacer.Decide(i / 60.0) == F::Full;
      return full;
    };
    EXPECT_EQ(count(0, 30), 30);   // the change and its hold
    EXPECT_EQ(count(30, 330), 5);  // five seconds at the idle rate
    EXPECT_FALSE(pacer.resting());
    EXPECT_EQ(count(330, 930), c.restFrames);
    EXPECT_TRUE(pacer.resting());
    pacer.RequestOverlayRedraw();
    EXPECT_EQ(pacer.Decide(930 / 60.0), F::Overlay);
    pacer.RequestRedraw();
    EXPECT_EQ(pacer.Decide(931 / 60.0), F::Full);
    EXPECT_TRUE(pacer.resting());
    pacer.KeepFullRate();
    EXPECT_EQ(pacer.Decide(932 / 60.0), F::Full);
    EXPECT_FALSE(pacer.resting());
    EXPECT_EQ(count(933, 962), 29);
  }
}

TEST(FramePacingTest, StillLoopDrawsAtTheIdleRateWhileLogicRunsEveryFrame) {
  PacedLoop loop;
  eng::GameObject* go = eng::GameObject::Create("counter");
  struct Counter : eng::Behaviour {
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = go->AddComponent<Counter>();
  loop.Run(60);  // settle past the first frames
  c->updates = c->fixed = 0;
  EXPECT_EQ(loop.Run(240), 16);  // four seconds, four a second
  EXPECT_EQ(c->updates, 240);
  EXPECT_NEAR(c->fixed, 200, 1);  // 0.02 s steps over four seconds
  EXPECT_TRUE(loop.app->pacingIdle());
}

TEST(FramePacingTest, InputTweensAndGameCodeBringFullRateAtOnce) {
  PacedLoop loop;
  eng::GameObject* go = eng::GameObject::Create("box");
  loop.Run(60);
  // A click: the frame it arrives and the hold after it are all drawn.
  EXPECT_EQ(loop.Run(30,
                     [](int i) {
                       if (i == 0) eng::Input::InjectMouseButton(0, true);
                       if (i == 1) eng::Input::InjectMouseButton(0, false);
                     }),
            30);
  loop.Run(60);
  // The pointer passing over the window with no button: each move is drawn, nothing is held.
  EXPECT_EQ(loop.Run(30, [](int i) { eng::Input::InjectMouseMove({10.0f + i, 20.0f}); }), 30);
  EXPECT_LE(loop.Run(30,
                     [](int i) {
                       if (i == 0) eng::Input::InjectMouseMove({50.0f, 20.0f});
                     }),
            3);
  // A drag holds the full rate.
  EXPECT_EQ(loop.Run(30,
                     [](int i) {
                       if (i == 0) eng::Input::InjectMouseButton(0, true);
                       if (i < 5) eng::Input::InjectMouseMove({50.0f + i, 20.0f});
                       if (i == 5) eng::Input::InjectMouseButton(0, false);
                     }),
            30);
  loop.Run(60);
  // A tween that moves something.
  eng::Tweens::Move(go, {1, 2, 3}, 1.0f);
  EXPECT_GE(loop.Run(60), 59);  // a new tween starts counting on the next frame
  loop.Run(60);
  // A delayed call waiting is no change on screen.
  eng::Tweens::DelayedCall(10.0f, [] {});
  EXPECT_LE(loop.Run(60), 5);
  // Game code moving something by hand.
  EXPECT_EQ(loop.Run(20, [&](int) { loop.app->KeepFullRate(); }), 20);
}

TEST(FramePacingTest, ChangedTextIsDrawnOnTheNextFrame) {
  PacedLoop loop;
  auto* text = eng::GameObject::Create("label")->AddComponent<eng::Text>();
  text->SetText("1.00A");
  loop.Run(60);
  int drawnAfter = -1;
  loop.Run(10, [&](int i) {
    if (i == 3) text->SetText("1.01A");
    if (i == 4 && drawnAfter < 0) drawnAfter = loop.app->lastFrameDrawn();
  });
  EXPECT_EQ(drawnAfter, 1);
  // The same text again changes nothing.
  EXPECT_LE(loop.Run(10, [&](int) { text->SetText("1.01A"); }), 1);
}

// The still figure of the quit report counts only frames drawn at the idle rate: none while
// something keeps full rate, and some once the loop is still.
TEST(FramePacingTest, StillFigureCountsOnlyStillFrames) {
  PacedLoop loop;
  loop.Run(60, [&](int) { loop.app->KeepFullRate(); });
  EXPECT_EQ(loop.app->stillSeconds(), 0.0);
  EXPECT_EQ(loop.app->stillCpuSeconds(), 0.0);
  loop.Run(120);
  EXPECT_GT(loop.app->stillSeconds(), 0.0);
  EXPECT_GE(loop.app->stillCpuSeconds(), 0.0);
  const double still = loop.app->stillSeconds();
  loop.Run(30, [&](int) { loop.app->KeepFullRate(); });
  EXPECT_EQ(loop.app->stillSeconds(), still);
  EXPECT_GT(eng::Application::PeakResidentMiB(), 1.0);
}

TEST(FramePacingTest, HeadlessAndUnpacedLoopsDrawEveryFrame) {
  PacedLoop off(0.0);
  EXPECT_EQ(off.Run(50), 50);
  eng::AppConfig cfg;  // headless: fixed frame step
  cfg.idleFps = 4.0;
  eng::Application app(cfg);
  ASSERT_TRUE(app.Init());
  int drawn = 0;
  for (int i = 0; i < 50; ++i) {
    app.Step();
    drawn += app.lastFrameDrawn();
  }
  EXPECT_EQ(drawn, 50);
}

}  // namespace
