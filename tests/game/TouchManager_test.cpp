#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "game/CameraMoveController.h"
#include "game/TouchManager.h"

namespace {

using Kind = TouchManager::TapTarget::Kind;

struct Fixture {
  eng::Application app{eng::AppConfig{}};
  TouchManager* touch = nullptr;
  CameraMoveController* cam = nullptr;
  eng::GameObject* thing = nullptr;
  TouchManager::TapTarget target;
  int rewards = 0, opened = 0, touchable = 0;
  bool sequence = false;

  Fixture() {
    app.Init();
    auto* rig = eng::GameObject::Create("CameraRig");
    eng::GameObject::Create("Main Camera", rig);
    cam = rig->AddComponent<CameraMoveController>();
    cam->SetScreenSize(1280, 720);
    thing = eng::GameObject::Create("Plot");
    touch = eng::GameObject::Create("TouchManager")->AddComponent<TouchManager>();
    touch->cameraMoveCont = cam;
    touch->hooks.isGameStart = [] { return true; };
    touch->hooks.isCameraSequence = [this] { return sequence; };
    touch->hooks.tutorialTouchable = [this] { return touchable; };
    touch->hooks.tapReward = [this](glm::vec2) { ++rewards; };
    touch->hooks.pick = [this](glm::vec2) { return target.kind == Kind::Other && !hitOther ? nullptr : thing; };
    touch->hooks.describe = [this](eng::GameObject*) {
      auto t = target;
      t.openUI = [this] { ++opened; };
      return t;
    };
  }
  bool hitOther = false;

  void Tap(glm::vec2 from, glm::vec2 to) {
    TouchManager::FrameInput in;
    in.touchSupported = true;
    in.touches = {eng::Touch{1, from, {}, eng::TouchPhase::Began}};
    touch->Route(in);
    in.touches = {eng::Touch{1, to, {}, eng::TouchPhase::Moved}};
    touch->Route(in);
    in.touches = {eng::Touch{1, to, {}, eng::TouchPhase::Ended}};
    touch->Route(in);
  }
};

TEST(TouchManager, FortyNinePixelsIsATapFiftyOneIsADrag) {
  Fixture f;
  f.Tap({100, 100}, {149, 100});
  EXPECT_EQ(f.rewards, 1);
  f.Tap({100, 100}, {151, 100});
  EXPECT_EQ(f.rewards, 1);
}

TEST(TouchManager, WhatATapOpensOrPays) {
  struct Case {
    Kind kind;
    int state;
    bool buildDirect, buildable;
    int touchable;
    int opened, rewards;
  } cases[] = {
      {Kind::Village, 0, false, true, 0, 0, 1},          // locked village: the tap reward
      {Kind::Village, 2, false, true, 0, 1, 0},          // built village opens its window
      {Kind::Village, 2, true, true, 0, 0, 1},           // village being built: the tap reward
      {Kind::Village, 1, false, false, 0, 0, 0},         // buildable but not offered yet: nothing
      {Kind::Village, 2, false, true, 9, 0, 0},          // tutorial restricts: nothing
      {Kind::SpecialBuilding, 0, false, true, 0, 0, 1},  // locked building: the tap reward
      {Kind::SpecialBuilding, 1, false, true, 9, 1, 0},  // the pigeon-house step of the tutorial
      {Kind::SpecialBuilding, 2, false, true, 5, 0, 0},
      {Kind::Pyramid, 0, false, true, 0, 1, 0},          // the pyramid never pays
      {Kind::Pyramid, 0, false, true, 5, 1, 0},
      {Kind::Pyramid, 0, false, true, 9, 0, 0},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.target.kind = c.kind;
    f.target.state = c.state;
    f.target.isBuildDirect = c.buildDirect;
    f.target.isBuildable = c.buildable;
    f.touchable = c.touchable;
    f.Tap({300, 300}, {300, 300});
    EXPECT_EQ(f.opened, c.opened) << static_cast<int>(c.kind) << " state " << c.state << " gate " << c.touchable;
    EXPECT_EQ(f.rewards, c.rewards) << static_cast<int>(c.kind) << " state " << c.state << " gate " << c.touchable;
  }
  Fixture other;
  other.hitOther = true;
  other.Tap({300, 300}, {300, 300});
  EXPECT_EQ(other.rewards, 0);
}

TEST(TouchManager, DuringACameraSequenceTapsAndDragsDoNothing) {
  Fixture f;
  f.sequence = true;
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.rewards, 0);
  EXPECT_FALSE(f.cam->isTouch);
  f.Tap({100, 100}, {900, 100});
  EXPECT_FLOAT_EQ(f.cam->targetPos.x, 0.0f);
}

TEST(TouchManager, TwoFingersZoomAndDropTheDrag) {
  Fixture f;
  TouchManager::FrameInput in;
  in.touchSupported = true;
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Stationary}, eng::Touch{2, {200, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  EXPECT_TRUE(f.touch->isZoom);
  EXPECT_FALSE(f.touch->isTouch);
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Moved}, eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Moved}};
  f.touch->Route(in);
  EXPECT_GT(f.cam->targetZoom, 0.0f);  // fingers apart: closer
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Ended}, eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Moved}};
  f.touch->Route(in);
  EXPECT_FALSE(f.touch->isZoom);
  in.touches.clear();
  f.touch->Route(in);
  EXPECT_EQ(f.rewards, 0);
}

TEST(TouchManager, ATouchOnAMapIconDroppedByAPinchDoesNotBlindTheNextTap) {
  Fixture f;
  f.target.kind = Kind::Village;
  f.target.state = 2;
  f.touch->hooks.isPointerOverUI = [](glm::vec2 p) { return p.x < 50; };
  f.touch->hooks.isSelectedWorldUI = [] { return true; };
  TouchManager::FrameInput in;
  in.touchSupported = true;
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  EXPECT_TRUE(f.touch->isWorldUITouched);
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Stationary}, eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Ended}, eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Ended}};
  f.touch->Route(in);
  in.touches.clear();
  f.touch->Route(in);
  f.Tap({300, 300}, {300, 300});  // a built village: its window, not the tap reward
  EXPECT_EQ(f.opened, 1);
  EXPECT_EQ(f.rewards, 0);
}

TEST(TouchManager, MouseWheelZoomsAndTheButtonTaps) {
  Fixture f;
  TouchManager::FrameInput in;
  in.wheel = 1.0f;
  f.touch->Route(in);
  f.touch->Route(in);
  EXPECT_TRUE(f.touch->isZoom);
  float zoomed = f.cam->targetZoom;
  EXPECT_GT(zoomed, 5.0f);
  in.wheel = 0.0f;
  f.touch->Route(in);
  EXPECT_FALSE(f.touch->isZoom);
  in.mouseDown = true;
  in.mousePosition = {50, 50};
  f.touch->Route(in);
  in.mouseDown = false;
  in.mouseUp = true;
  f.touch->Route(in);
  EXPECT_EQ(f.rewards, 1);
}

}  // namespace
