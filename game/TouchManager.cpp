#include "game/TouchManager.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/render/SceneLoader.h"
#include "game/CameraMoveController.h"

TouchManager* TouchManager::Instance = nullptr;

namespace {
bool Over(const TouchManager::Hooks& h, glm::vec2 p) { return h.isPointerOverUI && h.isPointerOverUI(p); }
}  // namespace

void TouchManager::Awake() {
  Instance = this;
  _screenSize = glm::vec2(static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height));
  if (!hooks.pick) {
    hooks.pick = [](glm::vec2 p) -> eng::GameObject* {
      eng::Camera* cam = eng::Camera::main();
      if (!cam) return nullptr;
      auto hit = eng::Physics::Raycast(cam->ScreenPointToRay(p, eng::Screen::width, eng::Screen::height), 200.0f,
                                       eng::SceneLoader::LayerMask("Tile"));
      return hit ? hit->gameObject : nullptr;
    };
  }
}

void TouchManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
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
  if (!hooks.isGameStart || !hooks.isGameStart()) return;
  if (hooks.isCameraSequence && hooks.isCameraSequence()) return;
  if (input.touchSupported)
    RouteTouches(input.touches);
  else
    RouteMouse(input);
}

void TouchManager::Began(int id, glm::vec2 pos) {
  if (isTouch) return;
  bool onWorldUI = false;
  if (Over(hooks, pos)) {
    if (!(hooks.isSelectedWorldUI && hooks.isSelectedWorldUI())) return;
    onWorldUI = true;
  }
  // A touch dropped by a pinch never reached its end; its mark must not blind this one's tap.
  isWorldUITouched = onWorldUI;
  isTouch = true;
  touchId = id;
  touchStartPos = glm::vec3(pos, 0.0f);
  if (cameraMoveCont) cameraMoveCont->TouchStart(pos);
}

void TouchManager::RouteTouches(const std::vector<eng::Touch>& touches) {
  if (touches.size() == 2) {
    const eng::Touch &a = touches[0], &b = touches[1];
    if (Over(hooks, a.position) || Over(hooks, b.position)) return;
    float d = glm::distance(a.position, b.position);
    if (!isZoom) {
      isZoom = true;
      isTouch = false;  // the one-finger drag is dropped, not ended
      if (cameraMoveCont) cameraMoveCont->ZoomStart(d);
    } else {
      if (cameraMoveCont) cameraMoveCont->Zooming(d);
      auto ended = [](const eng::Touch& t) { return t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled; };
      if (ended(a) || ended(b)) {
        isZoom = false;
        if (cameraMoveCont) cameraMoveCont->ZoomEnd();
      }
    }
    return;
  }
  if (touches.size() == 1) {
    const eng::Touch& t = touches[0];
    switch (t.phase) {
      case eng::TouchPhase::Began: Began(t.fingerId, t.position); break;
      case eng::TouchPhase::Moved:
        if (isTouch && t.fingerId == touchId && cameraMoveCont) cameraMoveCont->Touching(t.position);
        break;
      case eng::TouchPhase::Stationary: break;
      case eng::TouchPhase::Ended:
      case eng::TouchPhase::Canceled:
        if (isTouch && t.fingerId == touchId) {
          isTouch = false;
          TouchEndAt(t.position);
          isWorldUITouched = false;
        }
        break;
    }
    return;
  }
  if (isZoom) {
    isZoom = false;
    if (cameraMoveCont) cameraMoveCont->ZoomEnd();
  }
  if (isTouch) {
    isTouch = false;
    if (cameraMoveCont) cameraMoveCont->TouchEnd();
  }
}

void TouchManager::RouteMouse(const FrameInput& in) {
  // The wheel plays a pinch: each notch moves the "finger distance" by a fixed number of pixels.
  if (in.wheel != 0.0f) {
    if (!isZoom) {
      isZoom = true;
      wheelDistance_ = 0.0f;
      if (cameraMoveCont) cameraMoveCont->ZoomStart(wheelDistance_);
    }
    wheelDistance_ += (in.wheel > 0 ? 1.0f : -1.0f) * kWheelNotchPixels;
    if (cameraMoveCont) cameraMoveCont->Zooming(wheelDistance_);
  } else if (isZoom) {
    isZoom = false;
    if (cameraMoveCont) cameraMoveCont->ZoomEnd();
  }
  if (in.mouseDown) {
    Began(pointerId, in.mousePosition);
  } else if (in.mouseUp) {
    if (isTouch) {
      isTouch = false;
      TouchEndAt(in.mousePosition);
      isWorldUITouched = false;
    }
  } else if (in.mouseHeld && isTouch && cameraMoveCont) {
    cameraMoveCont->Touching(in.mousePosition);
  }
}

void TouchManager::TouchEndAt(glm::vec2 pos) {
  if (cameraMoveCont) cameraMoveCont->TouchEnd();
  if (glm::distance(glm::vec2(touchStartPos), pos) > shortTouchDistance) return;  // a drag
  eng::GameObject* hit = nullptr;
  if (!isWorldUITouched && !Over(hooks, pos) && hooks.pick) hit = hooks.pick(pos);
  if (hooks.isScreenshotMode && hooks.isScreenshotMode()) return;
  if (hit) {
    TapTarget t = hooks.describe ? hooks.describe(hit) : TapTarget{};
    int gate = touchable();
    switch (t.kind) {
      case TapTarget::Kind::SpecialBuilding:
        if (gate != 0 && gate != kTouchablePigeon) return;
        if (t.state != 0 && !t.isBuildDirect) {
          if (!(t.state == 1 && !t.isBuildable) && t.openUI) t.openUI();
          return;
        }
        break;  // locked or being built: the tap reward
      case TapTarget::Kind::Pyramid:
        if (gate != 0 && gate != kTouchablePyramid) return;
        if (t.openUI) t.openUI();
        return;
      case TapTarget::Kind::Village:
        if (gate != 0) return;
        if (t.state != 0 && !t.isBuildDirect) {
          if (!(t.state == 1 && !t.isBuildable) && t.openUI) t.openUI();
          return;
        }
        break;
      case TapTarget::Kind::Other: return;
    }
  }
  if (hooks.tapReward) hooks.tapReward(pos);
}
