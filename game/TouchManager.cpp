/*
 * Turns each frame's input into camera drags, zooms and taps. Update packs the input into a
 * FrameInput, and Route drops it before the game starts or during a camera sequence, then picks
 * the touch or the mouse path. Both paths open a touch through Began and close a normal lift
 * through TouchEndAt, so finger and mouse obey the same tap rules. isTouch and isZoom carry the
 * open drag and zoom from one frame to the next.
 */
#include "game/TouchManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/render/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/CameraMoveController.h"
#include "game/GameManager.h"
#include "game/TapRewardManager.h"
#include "game/TitleCameraMover.h"
#include "quests/TutorialManager.h"
#include "ui/CaptureUIController.h"
#include "ui/UIFxController.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

void TouchManager::Awake() {
  _screenSize = glm::vec2(static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height));
}

CameraMoveController* TouchManager::cameraMoveCont() { return CameraMoveController::Instance; }

bool TouchManager::IsGameStart() { return !GameManager::Instance || GameManager::Instance->isGameStart; }

bool TouchManager::IsCameraSequence() {
  const TitleCameraMover* mover = TitleCameraMover::Instance;
  return mover && (mover->isDirect() || mover->isAnimalDirect());
}

// A finger on a window or a button belongs to the interface, not to the map.
bool TouchManager::Over(glm::vec2 p) const { return eng::EventSystem::IsPointerOverUI(p); }

// The element the interface holds pressed lies on a world-space canvas (a map icon).
bool TouchManager::IsSelectedWorldUI() const {
  eng::EventSystem* events = eng::EventSystem::Instance;
  eng::GameObject* pressed = events ? events->pressedObject() : nullptr;
  eng::Canvas* canvas = pressed ? pressed->GetComponentInParent<eng::Canvas>() : nullptr;
  return canvas && canvas->renderMode == eng::Canvas::RenderMode::WorldSpace;
}

eng::GameObject* TouchManager::PickAt(glm::vec2 p) const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  auto hit = eng::Physics::Raycast(cam->ScreenPointToRay(p, eng::Screen::width, eng::Screen::height), 200.0f,
                                   eng::SceneLoader::LayerMask("Tile"));
  return hit ? hit->gameObject : nullptr;
}

void TouchManager::Update() {
  FrameInput in;
  in.touchSupported = eng::Input::touchSupported();
  in.touches = eng::Input::touches();
  in.mouseDown = eng::Input::GetMouseButtonDown(0);
  in.mouseHeld = eng::Input::GetMouseButton(0);
  in.mouseUp = eng::Input::GetMouseButtonUp(0);
  in.mousePosition = eng::Input::mousePosition();
  in.wheel = eng::Input::mouseScrollDelta().y;
  Route(in);
}

void TouchManager::Route(const FrameInput& input) {
  if (!IsGameStart() || IsCameraSequence()) return;
  if (input.touchSupported)
    RouteTouches(input.touches);
  else
    RouteMouse(input);
}

// A touch on a window or button is refused, but one on a map icon is accepted and marked. The
// camera can then be dragged from an icon, while the mark keeps TouchEndAt from treating the lift
// as a tap on the map.
void TouchManager::Began(int id, glm::vec2 pos) {
  if (isTouch) return;
  bool onWorldUI = false;
  if (Over(pos)) {
    if (!IsSelectedWorldUI()) return;
    onWorldUI = true;
  }
  // A touch dropped by a pinch never reached its end; its mark must not blind this one's tap.
  isWorldUITouched = onWorldUI;
  isTouch = true;
  touchId = id;
  touchStartPos = glm::vec3(pos, 0.0f);
  if (CameraMoveController* cam = cameraMoveCont()) cam->TouchStart(pos);
}

void TouchManager::RouteTouches(const std::vector<eng::Touch>& touches) {
  if (touches.size() == 2) {
    const eng::Touch &a = touches[0], &b = touches[1];
    if (Over(a.position) || Over(b.position)) return;
    float d = glm::distance(a.position, b.position);
    // The first two-finger frame hands its distance to ZoomStart; the frames after it go to
    // Zooming.
    if (!isZoom) {
      isZoom = true;
      isTouch = false;  // the one-finger drag is dropped, not ended
      if (CameraMoveController* cam = cameraMoveCont()) cam->ZoomStart(d);
    } else {
      if (CameraMoveController* cam = cameraMoveCont()) cam->Zooming(d);
      auto ended = [](const eng::Touch& t) {
        return t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
      };
      if (ended(a) || ended(b)) {
        isZoom = false;
        if (CameraMoveController* cam = cameraMoveCont()) cam->ZoomEnd();
      }
    }
    return;
  }
  if (touches.size() == 1) {
    const eng::Touch& t = touches[0];
    switch (t.phase) {
      case eng::TouchPhase::Began: Began(t.fingerId, t.position); break;
      case eng::TouchPhase::Moved:
        // After a pinch, the finger still down reports Moved while isTouch is false, so it does
        // not drag the camera until a new touch begins.
        if (CameraMoveController* cam = cameraMoveCont(); cam && isTouch && t.fingerId == touchId)
          cam->Touching(t.position);
        break;
      case eng::TouchPhase::Stationary: break;
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Canceled:
        if (isTouch && t.fingerId == touchId) {
          isTouch = false;
          TouchEndAt(t.position);
          // Cleared after TouchEndAt, which still reads the mark to hold back the tap.
          isWorldUITouched = false;
        }
        break;
    }
    return;
  }
  // Reached with no fingers or with more than two. An open pinch or drag is closed here without
  // TouchEndAt: there is no lift position to judge, so nothing opens and nothing is paid.
  if (isZoom) {
    isZoom = false;
    if (CameraMoveController* cam = cameraMoveCont()) cam->ZoomEnd();
  }
  if (isTouch) {
    isTouch = false;
    if (CameraMoveController* cam = cameraMoveCont()) cam->TouchEnd();
  }
}

void TouchManager::RouteMouse(const FrameInput& in) {
  // The wheel plays a pinch: each notch moves the "finger distance" by a fixed number of pixels.
  if (in.wheel != 0.0f) {
    if (!isZoom) {
      isZoom = true;
      wheelDistance_ = 0.0f;
      if (CameraMoveController* cam = cameraMoveCont()) cam->ZoomStart(wheelDistance_);
    }
    // Only the direction of the wheel counts, not its size. Three frames of scrolling away from
    // the user give 40, 80 and 120, and the first frame without wheel movement ends the zoom.
    // Scrolling the other way takes the distance below zero.
    wheelDistance_ += (in.wheel > 0 ? 1.0f : -1.0f) * kWheelNotchPixels;
    if (CameraMoveController* cam = cameraMoveCont()) cam->Zooming(wheelDistance_);
  } else if (isZoom) {
    isZoom = false;
    if (CameraMoveController* cam = cameraMoveCont()) cam->ZoomEnd();
  }
  if (in.mouseDown) {
    Began(pointerId, in.mousePosition);
  } else if (in.mouseUp) {
    if (isTouch) {
      isTouch = false;
      TouchEndAt(in.mousePosition);
      isWorldUITouched = false;
    }
  } else if (CameraMoveController* cam = cameraMoveCont(); cam && in.mouseHeld && isTouch) {
    cam->Touching(in.mousePosition);
  }
}

void TouchManager::TouchEndAt(glm::vec2 pos) {
  // Comes before every early return, so the camera's drag is closed whatever the tap turns out to
  // be.
  if (CameraMoveController* cam = cameraMoveCont()) cam->TouchEnd();
  // From (100, 100), a lift at (130, 140) is exactly 50 away and still a tap; (130, 141) is about
  // 50.8 away and a drag.
  if (glm::distance(glm::vec2(touchStartPos), pos) > shortTouchDistance) return;  // a drag
  eng::GameObject* hit = nullptr;
  if (!isWorldUITouched && !Over(pos)) hit = PickAt(pos);
  // In screenshot mode the camera still follows the finger, but taps do nothing.
  if (CaptureUIController::IsCapture()) return;
  if (hit) {
    // The gate is asked only when something was hit. Zero lets every target through; otherwise a
    // special building needs kTouchablePigeon, the pyramid needs kTouchablePyramid, and villages
    // stay closed. A tap that hits nothing goes on to the tap reward whatever the gate says.
    const int gate = TutorialManager::Touchable();
    if (auto* building = hit->GetComponentInParent<BuildingController>()) {
      if (gate != 0 && gate != kTouchablePigeon) return;
      if (building->state != Building_Direction::Lock && !building->isBuildDirect) {
        // A site in the Buildable state whose isBuildable is false opens no window, yet the tap
        // ends here and pays nothing.
        const bool offered = !(building->state == Building_Direction::Buildable && !building->isBuildable);
        if (offered && SpecialBuildUIController::Instance) SpecialBuildUIController::Instance->OpenUI(building);
        return;
      }
      // locked or being built: the tap reward
    } else if (hit->GetComponentInParent<PyramidController>()) {
      if (gate != 0 && gate != kTouchablePyramid) return;
      if (PyramidUpgradeUIController::Instance) PyramidUpgradeUIController::Instance->OpenUI();
      return;
    } else if (auto* village = hit->GetComponentInParent<VillageController>()) {
      if (gate != 0) return;
      // A locked village, or one being built, falls through to the tap reward just as a special
      // building does.
      if (village->state != Building_Direction::Lock && !village->isBuildDirect) {
        const bool offered = !(village->state == Building_Direction::Buildable && !village->isBuildable);
        if (offered && VillageBuildUIController::Instance) VillageBuildUIController::Instance->OpenUI(village);
        return;
      }
    } else {
      // A tile that belongs to none of the three kinds swallows the tap, with no ring and no
      // reward.
      return;
    }
  }
  // The plain tap pays the tap reward, placed on the interface's 1280 x 720 canvas.
  if (isWorldUITouched) return;  // a map icon's touch never pays
  // On a 1920 x 1080 screen a tap at (960, 270) lands at (640, 180). The lower bound of 1 avoids
  // dividing by a zero screen size.
  const glm::vec3 at(pos.x * 1280.0f / std::max(1.0f, _screenSize.x), pos.y * 720.0f / std::max(1.0f, _screenSize.y),
                     0.0f);
  // Every plain tap answers with a ring of light, also before any building earns tap rewards.
  if (UIFxController::Instance) UIFxController::Instance->GetTapRing(glm::vec2(at));
  TapRewardManager* reward = TapRewardManager::Instance;
  if (!reward || !reward->IsTapReward()) return;
  reward->GetTapReward(at);
}
