/*
 * Checks the easing curves at known points, then runs tweens through eng::Application with chosen
 * step lengths, so that each value can be worked out by hand. A tween moves only when app.Step
 * runs and ends by finishing, by Kill or with its object. The step right after its creation adds
 * no time, so the tests take one step before they start to measure.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Ease.h"
#include "engine/Fadeable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tweens.h"

namespace {

TEST(EaseTest, CurvesHitTheirKnownPoints) {
  struct Row {
    eng::Ease ease;
    float t, value;
  };
  // The middle values follow from the formulas. InBack at 0.5 gives 0.3377 - 0.4254 = -0.0877, and
  // OutBack mirrors it at 1.0877. OutQuad gives 1 - 0.5 * 0.5 = 0.75.
  const Row rows[] = {
      {eng::Ease::Linear, 0.25f, 0.25f},
      {eng::Ease::InSine, 0.5f, 1.0f - 0.70710678f},
      {eng::Ease::OutSine, 0.5f, 0.70710678f},
      {eng::Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // dips below zero
      {eng::Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {eng::Ease::OutQuad, 0.5f, 0.75f},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(eng::EaseValue(r.ease, r.t), r.value, 1e-5) << static_cast<int>(r.ease);
    // Both ends are compared exactly, because a finished tween has to land on its target without a
    // rounding error.
    EXPECT_EQ(eng::EaseValue(r.ease, 0.0f), 0.0f);
    EXPECT_EQ(eng::EaseValue(r.ease, 1.0f), 1.0f);
  }
  EXPECT_LT(eng::EaseValue(eng::Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(eng::EaseValue(eng::Ease::OutBack, 0.8f), 1.0f);
}

// Gives Tweens::Fade an eng::Fadeable to find on the object and a plain number to write to.
struct Alpha : eng::Behaviour, eng::Fadeable {
  float alpha = 1.0f;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetConsole(false); }
  eng::Application app;
};

TEST_F(TweenTest, EndValuesAndCompletion) {
  auto* go = eng::GameObject::Create("Popup");
  auto* fade = go->AddComponent<Alpha>();
  go->transform().SetLocalScale(glm::vec3(0.0f));
  int done = 0;
  eng::Tweens::Scale(go, 1.0f, 0.25f)->SetEase(eng::Ease::OutBack).OnComplete([&] { ++done; });
  eng::Tweens::MoveLocal(go, {0, 66, 0}, 0.3f)->SetEase(eng::Ease::InBack);
  eng::Tweens::Rotate(go, {0, 90, 0}, 0.2f)->SetEase(eng::Ease::Linear);
  eng::Tweens::Fade(go, 0.0f, 0.15f)->SetEase(eng::Ease::Linear);
  app.Step(0.1);  // the frame they were made in does not count
  EXPECT_EQ(go->transform().localScale().x, 0.0f);
  app.Step(0.075);
  // 0.075 of 0.15 seconds is half of a linear fade from 1 to 0.
  EXPECT_NEAR(fade->alpha, 0.5f, 1e-5);
  bool overshot = false;
  // Thirty steps of 0.01 bring the counted time to 0.375 seconds, past the longest tween at 0.3.
  // The steps are short so that at least one falls in the overshoot.
  for (int i = 0; i < 30; ++i) {
    app.Step(0.01);
    overshot |= go->transform().localScale().x > 1.0f;
  }
  EXPECT_TRUE(overshot);  // ease-out-back passes its target before settling
  EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->transform().localPosition(), glm::vec3(0, 66, 0));
  EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(eng::Tweens::IsTweening(go));
}

TEST_F(TweenTest, RealtimeIgnoresTimeScaleAndDelayedCalls) {
  auto* go = eng::GameObject::Create("A");
  // Scaled time now stands still, so whatever moves below runs on real time.
  eng::Time::timeScale = 0.0f;
  eng::Tweens::MoveLocal(go, {10, 0, 0}, 1.0f)->SetEase(eng::Ease::Linear).SetRealtime();
  int scaledCalls = 0, realCalls = 0;
  eng::Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
  eng::Tweens::DelayedCall(
      0.5f, [&] { ++realCalls; }, true);
  app.Step(0.25);
  app.Step(0.25);
  // Only the second step counts: 0.25 of one second on the way to 10 is 2.5.
  EXPECT_NEAR(go->transform().localPosition().x, 2.5f, 1e-4);
  app.Step(0.25);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
  // Lets the scaled call run its 0.5 seconds in the two steps below, and also restores a global
  // that later tests share.
  eng::Time::timeScale = 1.0f;
  app.Step(0.25);
  app.Step(0.25);
  EXPECT_EQ(scaledCalls, 1);
  // Real time has counted four steps of 0.25, which is the full second.
  EXPECT_NEAR(go->transform().localPosition().x, 10.0f, 1e-4);
}

TEST_F(TweenTest, KillByObjectAndOnDestroy) {
  auto* a = eng::GameObject::Create("A");
  auto* b = eng::GameObject::Create("B");
  int completed = 0;
  eng::Tweens::MoveLocal(a, {1, 0, 0}, 1.0f)->OnComplete([&] { ++completed; });
  eng::Tweens::Scale(a, 3.0f, 1.0f);
  eng::Tweens::MoveLocal(b, {5, 0, 0}, 1.0f)->OnComplete([&] { ++completed; });
  app.Step(0.1);
  app.Step(0.1);
  // Both tweens on a are counted, the move and the scale. Without the second argument they stop
  // where they are and no callback runs.
  EXPECT_EQ(eng::Tweens::Kill(a), 2);
  const glm::vec3 stopped = a->transform().localPosition();
  app.Step(0.5);
  EXPECT_EQ(a->transform().localPosition(), stopped);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(eng::Tweens::Kill(b, true), 1);  // complete: jump to the end and call back
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(5, 0, 0));
  EXPECT_EQ(completed, 1);

  eng::Tweens::MoveLocal(a, {9, 0, 0}, 1.0f)->OnComplete([&] { ++completed; });
  eng::GameObject::Destroy(a);
  app.Step(0.1);
  EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
  // Two seconds pass, twice the length of the tween, so a callback that survived its object would
  // have run by now.
  for (int i = 0; i < 20; ++i) app.Step(0.1);
  EXPECT_EQ(completed, 1);
}

}  // namespace
