/*
 * Drives a dog model's pose through animator flags and samples a JSON movement clip at chosen
 * times. The first test advances the animator by hand and compares bone rotations with the rest
 * pose; the second needs no application and reads positions straight from the parsed clip.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/TransformClip.h"

namespace {

TEST(FigureAnimator, FlagsChooseThePose) {
  eng::Application app(eng::AppConfig{});
  ASSERT_TRUE(app.Init());
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::GameObject* dog = eng::SceneLoader::Instantiate("Models/Animals/Dog_GreatDane.glb");
  ASSERT_NE(dog, nullptr);
  auto* anim = dog->AddComponent<eng::FigureAnimator>();
  eng::Transform* leg = &dog->FindChild("Body/Leg_FL")->transform();
  eng::Transform* head = &dog->FindChild("Body/Head")->transform();
  // Taken before the first Advance, so later angles measure how far the leg has turned from its
  // unanimated pose, in radians.
  glm::quat rest = leg->localRotation();
  anim->Advance(0.2f);  // idle: legs stay put
  EXPECT_LT(glm::angle(rest * glm::inverse(leg->localRotation())), 1e-3f);
  anim->SetBool("isWalk", true);
  // A swinging leg passes back through rest, so the largest angle over 30 steps of 0.02 s (0.6 s)
  // is kept instead of the last.
  float most = 0.0f;
  for (int i = 0; i < 30; ++i) {
    anim->Advance(0.02f);
    most = std::max(most, glm::angle(rest * glm::inverse(leg->localRotation())));
  }
  EXPECT_GT(most, 0.3f);
  // Clears isWalk, so that isEat alone picks the pose.
  anim->ResetFlags();
  anim->SetBool("isEat", true);
  anim->Advance(0.02f);
  EXPECT_GT(head->localEulerAngles().x, 20.0f);  // head down to the grass
  EXPECT_LT(head->localEulerAngles().x, 60.0f);
}

TEST(TransformClip, PositionsEaseBetweenKeysAndClampAtTheEnds) {
  auto clip = eng::TransformClip::FromJson(nlohmann::json::parse(
      R"({"name":"Ship_Arrived","length":10,"position":[[0,0,0,0],[10,10,0,0]],"event":"ShipArrived"})"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->event, "ShipArrived");
  EXPECT_FLOAT_EQ(clip->PositionAt(-1).x, 0.0f);
  EXPECT_FLOAT_EQ(clip->PositionAt(5).x, 5.0f);
  // Linear motion would give exactly 2 here.
  EXPECT_LT(clip->PositionAt(2).x, 2.0f);  // slow start
  EXPECT_FLOAT_EQ(clip->PositionAt(12).x, 10.0f);
  EXPECT_NEAR(*clip->HeadingAt(5), 90.0f, 1e-3f);
  // A key with only two numbers is refused.
  EXPECT_FALSE(eng::TransformClip::FromJson(nlohmann::json::parse(R"({"position":[[0,1]]})")));
}

}  // namespace
