/*
 * Checks how drags, pinches and time steps move the camera rig. Gestures are judged by targetPos
 * and targetZoom; Advance then glides the transforms part of the way there, or resets the targets
 * to the transforms while a camera sequence or the tutorial holds control. The application is
 * never stepped, so time passes only through Advance.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "game/CameraMoveController.h"
#include "game/TitleCameraMover.h"
#include "quests/TutorialManager.h"

namespace {

struct Rig {
  eng::Application app{eng::AppConfig{}};
  eng::GameObject* rig = nullptr;
  eng::GameObject* camera = nullptr;
  CameraMoveController* cont = nullptr;

  explicit Rig(float zoom) {
    app.Init();
    rig = eng::GameObject::Create("CameraRig");
    // The transforms are placed before the controller is added, because the tests expect
    // targetPos.x to start at -1.
    rig->transform().SetLocalPosition({-1, 43, -50});
    camera = eng::GameObject::Create("Main Camera", rig);
    camera->transform().SetLocalPosition({0, 0, zoom});
    cont = rig->AddComponent<CameraMoveController>();
    cont->SetScreenSize(1280, 720);
  }
  // A drag of dx pixels to the right, held long enough to move.
  void Drag(float dx, float dy = 0.0f) {
    cont->TouchStart({640, 360});
    cont->Advance(0.1f);
    cont->Touching({640 + dx, 360 + dy});
  }
};

TEST(CameraMoveController, SpeedFactorAtBothZoomEnds) {
  EXPECT_FLOAT_EQ(CameraMoveController::SpeedFactor(-10.0f), 1.0f);
  EXPECT_FLOAT_EQ(CameraMoveController::SpeedFactor(40.0f), 1.0f / 6.0f);
  EXPECT_FLOAT_EQ(CameraMoveController::BlendFactor(-10.0f), 0.0f);
  EXPECT_FLOAT_EQ(CameraMoveController::BlendFactor(40.0f), 1.0f);
}

TEST(CameraMoveController, DragMovesByTheSpeedFactor) {
  // At zoom -10 the 20 pixels give 20 * 0.05 = 1 unit, so x goes from -1 to 0; at zoom 40 the
  // factor 1/6 leaves x near -0.833.
  for (float zoom : {-10.0f, 40.0f}) {
    Rig r(zoom);
    r.Drag(-20.0f);  // finger left: the view moves right
    float k = CameraMoveController::SpeedFactor(zoom);
    EXPECT_NEAR(r.cont->targetPos.x, -1.0f + 20.0f * 0.05f * k, 1e-4f) << "zoom " << zoom;
  }
}

TEST(CameraMoveController, AYoungTouchDoesNotMoveYet) {
  Rig r(0.0f);
  r.cont->TouchStart({640, 360});
  r.cont->Advance(0.05f);
  r.cont->Touching({500, 360});
  EXPECT_FLOAT_EQ(r.cont->targetPos.x, -1.0f);
}

TEST(CameraMoveController, DragPastTheEdgeSpringsBackOnRelease) {
  struct Case {
    // The limits bound the target while the finger is down; the rest values are the narrower range
    // TouchEnd pulls it into, such as 8 back to 3 at zoom -10.
    float zoom, limitMin, limitMax, restMin, restMax;
  } cases[] = {{-10.0f, -10.0f, 8.0f, -5.0f, 3.0f}, {40.0f, -25.0f, 20.0f, -20.0f, 15.0f}};
  for (const auto& c : cases) {
    Rig far(c.zoom);
    far.Drag(-100000.0f);
    EXPECT_FLOAT_EQ(far.cont->targetPos.x, c.limitMax) << "zoom " << c.zoom;
    far.cont->TouchEnd();
    EXPECT_FLOAT_EQ(far.cont->targetPos.x, c.restMax);
    Rig near(c.zoom);
    near.Drag(100000.0f);
    EXPECT_FLOAT_EQ(near.cont->targetPos.x, c.limitMin);
    near.cont->TouchEnd();
    EXPECT_FLOAT_EQ(near.cont->targetPos.x, c.restMin);
  }
}

TEST(CameraMoveController, PinchLimitsAndSettling) {
  Rig r(0.0f);
  r.cont->ZoomStart(100.0f);
  // The spread grows to 10100, far more than needed, so the target stops at 50 until ZoomEnd
  // settles it at 40.
  for (int i = 0; i < 50; ++i) r.cont->Zooming(100.0f + 200.0f * (i + 1));
  EXPECT_FLOAT_EQ(r.cont->targetZoom, 50.0f);
  r.cont->ZoomEnd();
  EXPECT_FLOAT_EQ(r.cont->targetZoom, 40.0f);
  r.cont->ZoomStart(5000.0f);
  for (int i = 0; i < 50; ++i) r.cont->Zooming(5000.0f - 100.0f * (i + 1));
  EXPECT_FLOAT_EQ(r.cont->targetZoom, -20.0f);
  r.cont->ZoomEnd();
  EXPECT_FLOAT_EQ(r.cont->targetZoom, -10.0f);
}

TEST(CameraMoveController, RigAndCameraGlideTowardTheirTargets) {
  Rig r(0.0f);
  r.cont->targetPos = {2, 43, -50};
  r.cont->targetZoom = 10.0f;
  r.cont->Advance(0.05f);  // fractions 0.6 and 0.3
  EXPECT_NEAR(r.rig->transform().localPosition().x, -1.0f + 3.0f * 0.6f, 1e-4f);
  EXPECT_NEAR(r.camera->transform().localPosition().z, 3.0f, 1e-4f);
  // During a camera sequence the targets follow the rig instead.
  auto* mover = r.rig->AddComponent<TitleCameraMover>();
  mover->GetPyramidUpgradeDirect();
  ASSERT_TRUE(mover->isDirect());
  // The rig stands at 0.8 and the camera at 3, so the unfinished targets 2 and 10 are dropped and
  // cannot pull the view afterwards.
  r.cont->Advance(0.05f);
  EXPECT_NEAR(r.cont->targetPos.x, -1.0f + 3.0f * 0.6f, 1e-4f);
  EXPECT_NEAR(r.cont->targetZoom, 3.0f, 1e-4f);
}

TEST(CameraMoveController, TheTutorialsNothingGateHoldsTheRig) {
  Rig r(0.0f);
  auto* tutorial = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  tutorial->touchable = 1;  // Nothing
  r.cont->targetPos = {2, 43, -50};
  r.cont->Advance(0.05f);
  EXPECT_NEAR(r.rig->transform().localPosition().x, -1.0f, 1e-4f);
  // The target returns to -1 too: the move to 2 is discarded, not postponed until the gate opens.
  EXPECT_NEAR(r.cont->targetPos.x, -1.0f, 1e-4f);
  tutorial->touchable = 0;
  r.cont->Advance(0.05f);  // the first free frame starts from where the rig stands
  r.cont->targetPos = {2, 43, -50};
  r.cont->Advance(0.05f);
  EXPECT_NEAR(r.rig->transform().localPosition().x, -1.0f + 3.0f * 0.6f, 1e-4f);
}

}  // namespace
