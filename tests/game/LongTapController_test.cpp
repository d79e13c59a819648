/*
 * Drives a long-tap button frame by frame in a headless application and records when its callbacks
 * fire. An enabled button taps at once on press, again after a hold, and then repeats at a shorter
 * interval until release. A disabled one never taps but still reports press and release, each
 * once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/LongTapController.h"

namespace {

TEST(LongTapController, HoldingOneSecondActsAtOnceThenAtSixAndEightyEightTenths) {
  eng::AppConfig cfg;
  cfg.frameStep = 0.01;
  eng::Application app(cfg);
  app.Init();
  auto* button = eng::GameObject::Create("Button")->AddComponent<LongTapController>();
  std::vector<double> at;
  double t0 = 0;
  // Captures t0 by reference, so resetting it just before the press makes the recorded times count
  // from that press.
  button->OnTapAction([&] { at.push_back(eng::Time::time - t0); });
  app.Step();
  t0 = eng::Time::time;
  button->OnPointerDown();
  while (eng::Time::time - t0 < 1.0 - 1e-9) app.Step();
  button->OnPointerUp();
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.0, 1e-9);
  // One 10 ms frame of slack each: the hold and the waits end on frame boundaries.
  EXPECT_NEAR(at[1], 0.6, 0.011);
  // Taps fall near 0, 0.6 and 0.88 s, giving three within the one-second hold.
  EXPECT_NEAR(at[2] - at[1], 0.28, 0.011);
  EXPECT_FALSE(button->isRepeating());
  for (int i = 0; i < 100; ++i) app.Step();
  EXPECT_EQ(at.size(), 3u);
}

TEST(LongTapController, ADisabledButtonReportsPressAndRelease) {
  eng::Application app(eng::AppConfig{});
  app.Init();
  auto* button = eng::GameObject::Create("Button")->AddComponent<LongTapController>();
  int taps = 0, downs = 0, ups = 0;
  button->OnTapAction([&] { ++taps; });
  button->OnDisablePointerDownAction([&] { ++downs; });
  button->OnDisablePointerUpAction([&] { ++ups; });
  button->SetIsActionable(false);
  button->OnPointerDown();
  for (int i = 0; i < 120; ++i) app.Step();
  // Leaving the button counts as the release.
  button->OnPointerExit();
  button->OnPointerUp();  // already released: nothing more
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

}  // namespace
