#pragma once
// Routes the player's fingers (or the mouse) on the map: drags and pinches go to the camera
// rig, a short tap opens what lies under the finger (a village, a special building, the
// pyramid) or pays the tap reward. Everything it consults (the game start, the camera
// sequences, the tutorial's gate, screenshot mode, the interface under the pointer) is asked
// at the moment of the touch, so the order in which the scene's objects wake does not matter.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class GameObject;
}
class CameraMoveController;

class TouchManager : public eng::SingletonBehaviour<TouchManager> {
 public:
  static constexpr int kTouchablePyramid = 5;
  static constexpr int kTouchablePigeon = 9;
  // One wheel notch counts as this many pixels of pinch.
  static constexpr float kWheelNotchPixels = 40.0f;

  // The camera rig's controller (the scene's CameraMoveController).
  static CameraMoveController* cameraMoveCont();
  int touchId = -1;
  bool isTouch = false;
  bool isZoom = false;
  bool isWorldUITouched = false;
  glm::vec3 touchStartPos{0.0f};
  float shortTouchDistance = 50.0f;
  int pointerId = -1;
  bool isOtherUIOpen() const { return isOtherUIOpen_; }
  void SetIsOtherUIOpen(bool open) { isOtherUIOpen_ = open; }
  glm::vec2 _screenSize{1280.0f, 720.0f};

  // One frame of input.
  struct FrameInput {
    bool touchSupported = false;
    std::vector<eng::Touch> touches;
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    glm::vec2 mousePosition{0.0f};
    float wheel = 0.0f;  // notches this frame, > 0 away from the user
  };
  void Route(const FrameInput& input);
  // The touch-end rule for a finger lifted at pos (drag, tap on an object, or the tap reward).
  void TouchEndAt(glm::vec2 pos);

  // The state the touch waits for, as asked at each touch: the game has started (always, in a
  // world without a game manager), no camera sequence plays.
  static bool IsGameStart();
  static bool IsCameraSequence();

  void Awake() override;
  void Update() override;

 protected:
  // What lies under a screen point on the "Tile" layer: a ray from the main camera, up to 200 units.
  virtual eng::GameObject* PickAt(glm::vec2 pos) const;
  // The interface under the pointer, and whether the element it holds pressed is a world-space
  // one (a map icon), as the engine's event system answers them.
  virtual bool Over(glm::vec2 pos) const;
  virtual bool IsSelectedWorldUI() const;

 private:
  void RouteTouches(const std::vector<eng::Touch>& touches);
  void RouteMouse(const FrameInput& input);
  void Began(int id, glm::vec2 pos);
  bool isOtherUIOpen_ = false;
  float wheelDistance_ = 0.0f;
};
