/*
 * Feeds hand-made input frames to the touch router and checks what each gesture leads to: a window
 * opened, the tap reward paid, the camera moved, or nothing. A Fixture sets up the application,
 * the player record, the camera rig and the managers; Place then puts a plot under the finger, and
 * Tap or a FrameInput built in the test goes through Route. The router remembers the gesture
 * between frames, so frames must come in order, from the finger landing to its lifting. Results
 * are read back from the reward count, the windows' singletons and the camera's targets.
 */
#include <gtest/gtest.h>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "game/CameraMoveController.h"
#include "game/TapRewardManager.h"
#include "game/TitleCameraMover.h"
#include "game/TouchManager.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

namespace {

// The touch router with its ray and its interface queries replaced: whatever the test puts
// under the finger is hit, and map icons stand left of uiEdge.
class PickedTouch : public TouchManager {
 public:
  eng::GameObject* underFinger = nullptr;
  // At -1 no point on the screen is left of the edge, so nothing counts as an icon until a test
  // raises it. With 50, a touch at x = 10 is on an icon and one at x = 300 is on the map.
  float uiEdge = -1.0f;

 protected:
  eng::GameObject* PickAt(glm::vec2) const override { return underFinger; }
  bool Over(glm::vec2 p) const override { return p.x < uiEdge; }
  bool IsSelectedWorldUI() const override { return true; }
};

// Other is a plot with a mesh but no controller, so the ray hits something that neither opens nor
// pays. Nothing means no hit at all, which is open ground and does pay.
enum class Kind { Nothing, Other, SpecialBuilding, Pyramid, Village };

struct Fixture {
  // Declared first, so it is built before the other members and destroyed after them.
  eng::Application app{eng::AppConfig{}};
  PickedTouch* touch = nullptr;
  CameraMoveController* cam = nullptr;
  TitleCameraMover* mover = nullptr;
  TutorialManager* tutorial = nullptr;
  TapRewardManager* reward = nullptr;
  // Counts changes of the solar balance, not the amount paid.
  int rewards = 0;
  eng::Event<>::Subscription paid;

  Fixture() {
    app.Init();
    UserData::Initialize();
    auto* rig = eng::GameObject::Create("CameraRig");
    eng::GameObject::Create("Main Camera", rig);
    cam = rig->AddComponent<CameraMoveController>();
    mover = rig->AddComponent<TitleCameraMover>();
    cam->SetScreenSize(1280, 720);
    touch = eng::GameObject::Create("TouchManager")->AddComponent<PickedTouch>();
    tutorial = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    reward = eng::GameObject::Create("TapReward")->AddComponent<TapRewardManager>();
    // Set by hand because a new record has no building that earns tap rewards; without it no tap
    // would pay and the counts below would prove nothing.
    reward->isTapReward = true;
    paid = UserData::events.currentSolarChanged.Subscribe([this] { ++rewards; });
    // Opened reads all three Instances without a null check, so each window must exist even in a
    // test that opens none.
    for (const char* panel : {"SpecialBuild", "VillageBuild", "PyramidUpgrade"}) {
      auto* g = eng::GameObject::Create(panel);
      if (std::string(panel) == "SpecialBuild") g->AddComponent<SpecialBuildUIController>();
      if (std::string(panel) == "VillageBuild") g->AddComponent<VillageBuildUIController>();
      if (std::string(panel) == "PyramidUpgrade") g->AddComponent<PyramidUpgradeUIController>();
    }
  }

  // Puts a plot of this kind under the finger; the hit is a child part, as a ray hits a mesh.
  eng::GameObject* Place(Kind kind, Building_Direction state = Building_Direction::Lock, bool buildDirect = false,
                         bool buildable = true) {
    if (kind == Kind::Nothing) {
      touch->underFinger = nullptr;
      return nullptr;
    }
    auto* plot = eng::GameObject::Create("Plot");
    touch->underFinger = eng::GameObject::Create("Mesh", plot);
    if (kind == Kind::SpecialBuilding) {
      auto* b = plot->AddComponent<BuildingController>();
      b->state = state;
      b->isBuildDirect = buildDirect;
      b->isBuildable = buildable;
    } else if (kind == Kind::Village) {
      auto* v = plot->AddComponent<VillageController>();
      v->state = state;
      v->isBuildDirect = buildDirect;
      v->isBuildable = buildable;
    } else if (kind == Kind::Pyramid) {
      plot->AddComponent<PyramidController>();
    }
    return plot;
  }

  // How many windows have opened: a building's or a village's (for that plot), the pyramid's.
  int Opened() const {
    // Goes by the selection each window holds, so it tells that a window was opened for a plot,
    // not how many times.
    return (SpecialBuildUIController::Instance->selectBuilding ? 1 : 0) +
           (VillageBuildUIController::Instance->selectVillage ? 1 : 0) +
           (PyramidUpgradeUIController::Instance->isShown ? 1 : 0);
  }

  // Plays one finger over three frames. It lands at from, and both the move and the lift are at
  // to, so the distance the router sees is the one between the two points; equal points make a
  // still tap.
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
  // The same fixture is used again, so a count that stays at 1 means the 51-pixel move added
  // nothing to the first tap's reward.
  f.Tap({100, 100}, {151, 100});
  EXPECT_EQ(f.rewards, 1);
}

TEST(TouchManager, WhatATapOpensOrPays) {
  using D = Building_Direction;
  struct Case {
    Kind kind;
    D state;
    bool buildDirect, buildable;
    // The tutorial's gate. In the rows below 0 holds nothing back, 9 lets a special building
    // through but stops villages and the pyramid, and 5 lets the pyramid through but stops special
    // buildings.
    int touchable;
    int opened, rewards;
  } cases[] = {
      {Kind::Village, D::Lock, false, true, 0, 0, 1},               // locked village: the tap reward
      {Kind::Village, D::Build_Complete, false, true, 0, 1, 0},     // built village opens its window
      {Kind::Village, D::Build_Complete, true, true, 0, 0, 1},      // village being built: the tap reward
      {Kind::Village, D::Buildable, false, false, 0, 0, 0},         // buildable but not offered yet: nothing
      {Kind::Village, D::Build_Complete, false, true, 9, 0, 0},     // tutorial restricts: nothing
      {Kind::SpecialBuilding, D::Lock, false, true, 0, 0, 1},       // locked building: the tap reward
      {Kind::SpecialBuilding, D::Buildable, false, true, 9, 1, 0},  // the pigeon-house step of the tutorial
      {Kind::SpecialBuilding, D::Build_Complete, false, true, 5, 0, 0},
      {Kind::Pyramid, D::Lock, false, true, 0, 1, 0},  // the pyramid never pays
      {Kind::Pyramid, D::Lock, false, true, 5, 1, 0},
      {Kind::Pyramid, D::Lock, false, true, 9, 0, 0},
      {Kind::Other, D::Lock, false, true, 0, 0, 0},    // something else on the layer: nothing
      {Kind::Nothing, D::Lock, false, true, 0, 0, 1},  // open ground: the tap reward
  };
  for (const auto& c : cases) {
    // A new fixture for each row, since a selected plot or a counted reward from one row would
    // spoil the next row's figures.
    Fixture f;
    eng::GameObject* plot = f.Place(c.kind, c.state, c.buildDirect, c.buildable);
    f.tutorial->touchable = c.touchable;
    f.Tap({300, 300}, {300, 300});
    EXPECT_EQ(f.Opened(), c.opened) << static_cast<int>(c.kind) << " state " << int(c.state) << " gate " << c.touchable;
    EXPECT_EQ(f.rewards, c.rewards) << static_cast<int>(c.kind) << " state " << int(c.state) << " gate " << c.touchable;
    // The ray hit the child mesh, so this shows that the router climbed to the controller on the
    // parent plot and handed that one to the window.
    if (c.kind == Kind::Village && c.opened)
      EXPECT_EQ(VillageBuildUIController::Instance->selectVillage, plot->GetComponent<VillageController>());
  }
}

TEST(TouchManager, ATapPaysOnlyWhenABuildingEarnsTapRewards) {
  Fixture f;
  EgyptState table;
  ASSERT_TRUE(table.Parsing(SANDREACH_DATA_DIR));
  // Undoes what the Fixture switched on, so that only TapRewardCalculator can make taps pay here.
  f.reward->isTapReward = false;
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.rewards, 0);
  // One built special building but the Hotel makes taps pay its level's reward.
  auto& p = UserData::GetPlayerData();
  p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Build_Complete;
  f.reward->TapRewardCalculator();
  EXPECT_FALSE(f.reward->IsTapReward());
  p.specialBuildingState[SpecialBuildingType::Store].state = Building_Direction::Build_Complete;
  f.reward->TapRewardCalculator();
  EXPECT_TRUE(f.reward->IsTapReward());
  EXPECT_EQ(f.reward->GetTapRewardPrice(), Functions::TapReward(1));
  f.Tap({100, 100}, {100, 100});
  // The whole balance equals one reward, so the earlier unpaid tap left no solar behind.
  EXPECT_EQ(UserData::GetPlayerData().CurrentSolar(), Functions::TapReward(1));
}

TEST(TouchManager, DuringACameraSequenceTapsAndDragsDoNothing) {
  Fixture f;
  f.mover->GetPyramidUpgradeDirect();
  ASSERT_TRUE(f.mover->isDirect());
  f.Tap({100, 100}, {100, 100});
  EXPECT_EQ(f.rewards, 0);
  EXPECT_FALSE(f.cam->isTouch);
  // A move of 800 pixels is far past the tap limit, so only the running sequence keeps the
  // camera's target at zero.
  f.Tap({100, 100}, {900, 100});
  EXPECT_FLOAT_EQ(f.cam->targetPos.x, 0.0f);
}

TEST(TouchManager, TwoFingersZoomAndDropTheDrag) {
  Fixture f;
  TouchManager::FrameInput in;
  in.touchSupported = true;
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  // The second finger lands while the first is still down: the pending touch is dropped and the
  // zoom takes over.
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Stationary},
                eng::Touch{2, {200, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  EXPECT_TRUE(f.touch->isZoom);
  EXPECT_FALSE(f.touch->isTouch);
  // The gap between the fingers grows from 100 to 200 pixels, which must raise the zoom target.
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Moved},
                eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Moved}};
  f.touch->Route(in);
  EXPECT_GT(f.cam->targetZoom, 0.0f);  // fingers apart: closer
  // One finger lifting is enough to end the zoom. The other is still down, and neither its stay
  // nor its going may be taken for a tap, so the reward count must end at 0.
  in.touches = {eng::Touch{1, {100, 100}, {}, eng::TouchPhase::Ended},
                eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Moved}};
  f.touch->Route(in);
  EXPECT_FALSE(f.touch->isZoom);
  in.touches.clear();
  f.touch->Route(in);
  EXPECT_EQ(f.rewards, 0);
}

TEST(TouchManager, ATouchOnAMapIconDroppedByAPinchDoesNotBlindTheNextTap) {
  Fixture f;
  f.Place(Kind::Village, Building_Direction::Build_Complete);
  f.touch->uiEdge = 50;
  TouchManager::FrameInput in;
  in.touchSupported = true;
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  EXPECT_TRUE(f.touch->isWorldUITouched);
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Stationary},
                eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Began}};
  f.touch->Route(in);
  // Both fingers lift in one frame. The mark left by the icon touch has to be gone after this, or
  // the next tap would still be treated as one on an icon and the village would not open.
  in.touches = {eng::Touch{1, {10, 100}, {}, eng::TouchPhase::Ended},
                eng::Touch{2, {300, 100}, {}, eng::TouchPhase::Ended}};
  f.touch->Route(in);
  in.touches.clear();
  f.touch->Route(in);
  f.Tap({300, 300}, {300, 300});  // a built village: its window, not the tap reward
  EXPECT_EQ(f.Opened(), 1);
  EXPECT_EQ(f.rewards, 0);
}

TEST(TouchManager, ATapOnAMapIconNeverPays) {
  Fixture f;
  f.touch->uiEdge = 50;
  // Two pixels of movement is well within a tap, so it is the icon alone that stops the reward;
  // the same fixture pays for the tap at x = 300.
  f.Tap({10, 100}, {12, 100});
  EXPECT_EQ(f.rewards, 0);
  f.Tap({300, 100}, {300, 100});
  EXPECT_EQ(f.rewards, 1);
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
  // A frame with the wheel at rest ends the zoom before the button goes down.
  in.wheel = 0.0f;
  f.touch->Route(in);
  EXPECT_FALSE(f.touch->isZoom);
  in.mouseDown = true;
  in.mousePosition = {50, 50};
  f.touch->Route(in);
  in.mouseDown = false;
  in.mouseUp = true;
  // The button is released where it was pressed, so the distance is zero and this is a tap on open
  // ground.
  f.touch->Route(in);
  EXPECT_EQ(f.rewards, 1);
}

}  // namespace
