/*
 * Checks how injected input becomes per-frame state. Events are injected between frames,
 * app.Step() takes them in, and the queries then describe that frame until the next Step. Touches,
 * buttons, keys and the wheel all follow this cycle, so each expectation depends on how many steps
 * came before it.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"

namespace {

TEST(InputTest, TouchPhasesAcrossFrames) {
  eng::Application app;
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, {100, 200});
  app.Step();
  ASSERT_EQ(eng::Input::touchCount(), 1);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Began);
  app.Step();
  // No event came for this finger since the last frame, so a held touch turns Stationary by
  // itself.
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
  eng::Input::InjectTouch(0, eng::TouchPhase::Moved, {110, 200});
  eng::Input::InjectTouch(1, eng::TouchPhase::Began, {400, 300});  // a second finger: pinch
  app.Step();
  ASSERT_EQ(eng::Input::touchCount(), 2);
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Moved);
  // The delta is the movement since the previous frame: 110 - 100 = 10 in x.
  EXPECT_EQ(eng::Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
  EXPECT_EQ(eng::Input::GetTouch(1).fingerId, 1);
  eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {110, 200});
  app.Step();
  // An ended touch stays listed for one frame so that its end can be seen.
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  app.Step();
  ASSERT_EQ(eng::Input::touchCount(), 1);
  // GetTouch takes a position in the list, not a finger id: with finger 0 removed, finger 1 moves
  // down to index 0.
  EXPECT_EQ(eng::Input::GetTouch(0).fingerId, 1);
}

TEST(InputTest, QuickTapsAndClicksAreNotLost) {
  eng::Application app;
  // Down and up in one frame: the press shows on this frame, the release on the next.
  eng::Input::InjectTouch(3, eng::TouchPhase::Began, {5, 5});
  eng::Input::InjectTouch(3, eng::TouchPhase::Ended, {5, 5});
  eng::Input::InjectMouseMove({20, 30});
  eng::Input::InjectMouseButton(0, true);
  eng::Input::InjectMouseButton(0, false);
  eng::Input::InjectKey(eng::Key::Escape, true);
  eng::Input::InjectKey(eng::Key::Escape, false);
  app.Step();
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Began);
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  EXPECT_FALSE(eng::Input::GetMouseButtonUp(0));
  // Escape doubles as the back action, reported only on the frame of the press.
  EXPECT_TRUE(eng::Input::BackPressed());
  EXPECT_EQ(eng::Input::mousePosition(), glm::vec2(20, 30));
  app.Step();
  EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
  EXPECT_FALSE(eng::Input::GetMouseButton(0));
  EXPECT_FALSE(eng::Input::BackPressed());
  EXPECT_TRUE(eng::Input::GetKeyUp(eng::Key::Escape));
  app.Step();
  // The tap took two frames to play out, and the third drops it.
  EXPECT_EQ(eng::Input::touchCount(), 0);
  EXPECT_FALSE(eng::Input::GetMouseButtonUp(0));

  eng::Input::InjectMouseWheel({0, 1});
  eng::Input::InjectMouseWheel({0, 1});
  app.Step();
  // Wheel movements within one frame add up, and the next frame starts from zero again.
  EXPECT_EQ(eng::Input::mouseScrollDelta(), glm::vec2(0, 2));
  app.Step();
  EXPECT_EQ(eng::Input::mouseScrollDelta(), glm::vec2(0, 0));
}

}  // namespace
