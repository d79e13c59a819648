#pragma once
// Routes the player's fingers (or the mouse) on the map: drags and pinches go to the camera
// rig, a short tap opens what lies under the finger (a village, a special building, the
// pyramid) or pays the tap reward. The buildings, the pyramid, the interface and the tutorial
// are reached through hooks their own layers install.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Input.h"

namespace eng {
class GameObject;
}
class CameraMoveController;

class TouchManager : public eng::Behaviour {
 public:
  static TouchManager* Instance;

  // What a tap hit, as the world layer describes it.
  struct TapTarget {
    enum class Kind { Other, SpecialBuilding, Pyramid, Village };
    Kind kind = Kind::Other;
    int state = 0;             // Building_Direction: Lock 0, Buildable 1, Build_Complete 2
    bool isBuildDirect = false;  // its build sequence is playing
    bool isBuildable = true;     // a buildable plot may already be built (its hammer is offered)
    std::function<void()> openUI;
  };

  struct Hooks {
    std::function<bool()> isGameStart;            // GameManager.isGameStart
    std::function<bool()> isCameraSequence;       // TitleCameraMover.isDirect
    std::function<int()> tutorialTouchable;       // TutorialManager.touchable (0 None)
    std::function<bool(glm::vec2)> isPointerOverUI;
    std::function<bool()> isSelectedWorldUI;      // the selected interface element is a world-space one
    std::function<bool()> isScreenshotMode;       // CaptureUIController.isCapture
    std::function<void(glm::vec2)> tapReward;     // TapRewardManager (the plain tap)
    // What lies under a screen point on the "Tile" layer (default: a camera ray up to 200 units).
    std::function<eng::GameObject*(glm::vec2)> pick;
    // The world layer's view of a hit object (its controller found on it or a parent).
    std::function<TapTarget(eng::GameObject*)> describe;
  };
  Hooks hooks;

  static constexpr int kTouchablePyramid = 5;
  static constexpr int kTouchablePigeon = 9;
  // One wheel notch counts as this many pixels of pinch.
  static constexpr float kWheelNotchPixels = 40.0f;

  CameraMoveController* cameraMoveCont = nullptr;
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

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RouteTouches(const std::vector<eng::Touch>& touches);
  void RouteMouse(const FrameInput& input);
  void Began(int id, glm::vec2 pos);
  int touchable() const { return hooks.tutorialTouchable ? hooks.tutorialTouchable() : 0; }
  bool isOtherUIOpen_ = false;
  float wheelDistance_ = 0.0f;
};
