#pragma once
// Touches, mouse and keys as seen during the current frame. Screen positions are pixels with
// the origin at the bottom-left corner (y up). The back end (or a test) feeds events with the
// Inject functions; they take effect at the start of the next frame, and a press and release
// that arrive in the same frame are shown on two frames so no tap is lost.
#include <glm/glm.hpp>

#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Unknown = 0,
  Escape,  // also the device's back button
  Return,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

class Input {
 public:
  // True on devices with a touch screen (touch rules); false uses the mouse rules.
  static bool touchSupported();
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // Wheel movement this frame (y > 0: away from the user).
  static glm::vec2 mouseScrollDelta();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // The back button (Escape on desktop) went down this frame.
  static bool BackPressed() { return GetKeyDown(Key::Escape); }

  // Feeding events (back end and tests). Phase is Began, Moved, Ended or Canceled.
  static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
  static void InjectMouseButton(int button, bool down);
  static void InjectMouseMove(glm::vec2 position);
  static void InjectMouseWheel(glm::vec2 delta);
  static void InjectKey(Key key, bool down);
  static void SetTouchSupported(bool supported);
};

}  // namespace eng
