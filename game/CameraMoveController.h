#pragma once
// The camera rig the player drags with one finger and zooms by pinching. The rig moves in its
// parent's frame (x across the map, z into it); its child camera's local z is the zoom (larger
// is closer). While a finger is down the view may stray into a wide box; on release it glides
// back into a narrower one. Both boxes widen as the player zooms in.
#include <glm/glm.hpp>

#include "engine/SingletonBehaviour.h"

namespace eng {
class Transform;
}

class CameraMoveController : public eng::SingletonBehaviour<CameraMoveController> {
 public:
  // Camera bounds, in the rig's frame.
  static constexpr float zoomDefault = 0.0f;
  static constexpr float zoomMin = -10.0f;
  static constexpr float zoomMax = 40.0f;
  static constexpr float zoomLimitMin = -20.0f;
  static constexpr float zoomLimitMax = 50.0f;
  static constexpr float cameraMin_X = -5.0f, cameraMax_X = 3.0f;
  static constexpr float cameraMin_Z = -55.0f, cameraMax_Z = -45.0f;
  static constexpr float cameraMin_ZoomIn_X = -20.0f, cameraMax_ZoomIn_X = 15.0f;
  static constexpr float cameraMin_ZoomIn_Z = -65.0f, cameraMax_ZoomIn_Z = -35.0f;
  static constexpr float cameraLimitMin_X = -10.0f, cameraLimitMax_X = 8.0f;
  static constexpr float cameraLimitMin_Z = -60.0f, cameraLimitMax_Z = -40.0f;
  static constexpr float cameraLimitMin_ZoomIn_X = -25.0f, cameraLimitMax_ZoomIn_X = 20.0f;
  static constexpr float cameraLimitMin_ZoomIn_Z = -70.0f, cameraLimitMax_ZoomIn_Z = -30.0f;

  static constexpr float normalTouchTime = 0.08f;
  static constexpr float moveOffset = 0.05f;
  static constexpr float zoomOffset = 0.12f;
  static constexpr float lerpSpeed = 12.0f;
  static constexpr float zoomLerpSpeed = 6.0f;
  static constexpr float axis_y_offset = 1.2f;

  glm::vec3 currentTouchPos{0.0f};
  glm::vec3 prevTouchPos{0.0f};
  glm::vec3 targetPos{0.0f};
  float targetZoom = 0.0f;
  float currentTouchTime = 0.0f;
  bool isTouch = false;
  float currentDistance = 0.0f;
  float prevDistance = 0.0f;
  float referenceWidth = 1280.0f;
  float referenceHeight = 720.0f;
  float ratioWidth = 1.0f;
  float ratioHeight = 1.0f;

  // The main camera (the rig's child); found at Awake by name "Main Camera", else the first child.
  eng::Transform* cameraTransform = nullptr;

  void TouchStart(glm::vec2 pos);
  void Touching(glm::vec2 pos);
  void TouchEnd();
  void ZoomStart(float distance);
  void Zooming(float distance);
  void ZoomEnd();

  // Screen point (pixels, origin bottom-left) on the rig plane.
  glm::vec3 ScreenToPlane(glm::vec2 pos) const;
  // Drag speed and box blend for a zoom z.
  static float SpeedFactor(float z);
  static float BlendFactor(float z);
  float CurrentZoom() const;
  void SetScreenSize(float width, float height);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // The end-of-frame step for a frame of dt seconds (LateUpdate passes the frame time).
  void Advance(float dt);

 private:
  void ClampRest();
  bool wasBlocked_ = false;
};
