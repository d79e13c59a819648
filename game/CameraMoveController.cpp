/*
 * Pans and zooms a camera rig from touch input. The touch and zoom handlers only move targetPos
 * and targetZoom; LateUpdate, through Advance, eases the rig and its child camera towards them.
 * Pan speed and pan limits both depend on the camera's current local z. One set of limits applies
 * during a gesture and another when it ends.
 */
#include "game/CameraMoveController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/TouchManager.h"
#include "quests/TutorialManager.h"

namespace {
// A weight of 0 gives the normal limit and 1 the zoomed-in one.
float Blend(float normal, float zoomIn, float w) { return normal + (zoomIn - normal) * w; }
}  // namespace

// Falls to 0 as z reaches zoomLimitMax, so drags and zoom steps get finer there. With limits of 10
// and -30, z = -10 gives 20 / 40 = 0.5.
float CameraMoveController::SpeedFactor(float z) {
  return std::abs(zoomLimitMax - z) / (std::abs(zoomLimitMax) + std::abs(zoomMin));
}

// Is 1 at zoomMax and drops with distance from it.
float CameraMoveController::BlendFactor(float z) {
  return 1.0f - std::abs(zoomMax - z) / (std::abs(zoomMax) + std::abs(zoomMin));
}

float CameraMoveController::CurrentZoom() const {
  return cameraTransform ? cameraTransform->localPosition().z : targetZoom;
}

void CameraMoveController::SetScreenSize(float width, float height) {
  // A size that is not positive falls back to a ratio of 1 to avoid dividing by zero.
  ratioWidth = width > 0 ? referenceWidth / width : 1.0f;
  ratioHeight = height > 0 ? referenceHeight / height : 1.0f;
}

glm::vec3 CameraMoveController::ScreenToPlane(glm::vec2 pos) const {
  // Screen x is negated so the rig moves against the finger; screen y becomes depth.
  return glm::vec3(-pos.x * ratioWidth, 0.0f, -axis_y_offset * pos.y * ratioHeight);
}

void CameraMoveController::Awake() {
  eng::GameObject* me = gameObject();
  if (eng::GameObject* cam = me->FindChild("Main Camera"))
    cameraTransform = &cam->transform();
  else if (me->childCount() > 0)
    cameraTransform = &me->GetChild(0)->transform();
  // Starting the targets at the present pose keeps the first Advance from drifting.
  targetPos = transform().localPosition();
  targetZoom = CurrentZoom();
}

void CameraMoveController::Start() {
  SetScreenSize(static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height));
}

void CameraMoveController::TouchStart(glm::vec2 pos) {
  prevTouchPos = ScreenToPlane(pos);
  currentTouchPos = glm::vec3(0.0f);
  currentTouchTime = 0.0f;
  isTouch = true;
  // Drops whatever glide was left from the last drag.
  targetPos = transform().localPosition();
}

void CameraMoveController::Touching(glm::vec2 pos) {
  currentTouchPos = ScreenToPlane(pos);
  // Movement counts only after the touch has lasted normalTouchTime. prevTouchPos is still updated
  // below, so the pan then starts without a jump.
  if (currentTouchTime >= normalTouchTime) {
    float z = CurrentZoom();
    float k = SpeedFactor(z), w = BlendFactor(z);
    targetPos.x += (currentTouchPos.x - prevTouchPos.x) * moveOffset * k;
    targetPos.z += (currentTouchPos.z - prevTouchPos.z) * moveOffset * k;
    // std::clamp needs the blended minimum not to exceed the maximum, so the limits must keep that
    // order at every zoom.
    targetPos.x = std::clamp(targetPos.x, Blend(cameraLimitMin_X, cameraLimitMin_ZoomIn_X, w),
                             Blend(cameraLimitMax_X, cameraLimitMax_ZoomIn_X, w));
    targetPos.z = std::clamp(targetPos.z, Blend(cameraLimitMin_Z, cameraLimitMin_ZoomIn_Z, w),
                             Blend(cameraLimitMax_Z, cameraLimitMax_ZoomIn_Z, w));
  }
  prevTouchPos = currentTouchPos;
}

void CameraMoveController::ClampRest() {
  float w = BlendFactor(CurrentZoom());
  targetPos.x =
      std::clamp(targetPos.x, Blend(cameraMin_X, cameraMin_ZoomIn_X, w), Blend(cameraMax_X, cameraMax_ZoomIn_X, w));
  targetPos.z =
      std::clamp(targetPos.z, Blend(cameraMin_Z, cameraMin_ZoomIn_Z, w), Blend(cameraMax_Z, cameraMax_ZoomIn_Z, w));
}

void CameraMoveController::TouchEnd() {
  ClampRest();
  isTouch = false;
}

void CameraMoveController::ZoomStart(float distance) {
  prevDistance = distance;
  currentDistance = 0.0f;
  targetZoom = CurrentZoom();
}

void CameraMoveController::Zooming(float distance) {
  // Only the size of the step is worked out here; the comparison below gives its direction.
  float step = ratioHeight * SpeedFactor(CurrentZoom()) * std::abs(distance - prevDistance) * zoomOffset;
  if (distance > prevDistance)
    targetZoom += step;
  else
    targetZoom -= step;
  targetZoom = std::clamp(targetZoom, zoomLimitMin, zoomLimitMax);
  prevDistance = distance;
}

void CameraMoveController::ZoomEnd() {
  // The range at rest replaces the gesture's limits, so the camera eases back if it was pushed
  // past it.
  targetZoom = std::clamp(targetZoom, zoomMin, zoomMax);
  ClampRest();
}

void CameraMoveController::LateUpdate() { Advance(eng::Time::deltaTime); }

void CameraMoveController::Advance(float dt) {
  // Capped at exactly normalTouchTime, which is enough for the >= test in Touching.
  if (isTouch) currentTouchTime = std::min(currentTouchTime + dt, normalTouchTime);
  // The tutorial's gate at Nothing (1), or a camera sequence, holds the rig where it is.
  bool blocked = TutorialManager::Touchable() == 1 || TouchManager::IsCameraSequence();
  eng::Transform& rig = transform();
  // A sequence may have moved the rig after our last look at it: start from where it ended.
  if (!blocked && wasBlocked_) {
    targetPos = rig.localPosition();
    targetZoom = CurrentZoom();
  }
  wasBlocked_ = blocked;
  if (!blocked) {
    // The fraction is held to 1 so a long frame lands on the target and does not overshoot; 0.05
    // seconds at a speed of 10 covers half the distance.
    rig.SetLocalPosition(glm::mix(rig.localPosition(), targetPos, std::min(1.0f, dt * lerpSpeed)));
    if (cameraTransform)
      cameraTransform->SetLocalPosition(glm::mix(cameraTransform->localPosition(), glm::vec3(0.0f, 0.0f, targetZoom),
                                                 std::min(1.0f, dt * zoomLerpSpeed)));
  } else {
    // Touch handlers may still change the targets while blocked; resetting them here discards
    // those changes.
    targetPos = rig.localPosition();
    targetZoom = CurrentZoom();
  }
}
