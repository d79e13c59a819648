#pragma once
// A surface interface elements are drawn on. A screen canvas lays its elements out in
// reference pixels and scales them to the window: the scale blends (in log space) between
// fitting the width and fitting the height, so any phone or window shape gets a sensible
// layout. A world canvas sits in the 3D scene (icons over objects of the map) and is drawn
// with the world camera, optionally turned to face it.
//
// Canvases nest: a panel may carry its own canvas, and disabling it hides the panel's subtree.
#include <glm/glm.hpp>

#include <vector>

#include "engine/Behaviour.h"

namespace eng {

class Canvas final : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // 0 fits the width, 1 the height, values between blend the two.
  float matchWidthOrHeight = 0.5f;
  // Root canvases draw (and take touches) in ascending order; higher is on top.
  int sortingOrder = 0;
  // World canvases: size in canvas units, and whether to turn towards the camera.
  glm::vec2 worldSize{100.0f, 100.0f};
  bool faceCamera = true;

  // Canvas units to pixels (screen canvases).
  float scaleFactor() const;
  // Size of the root rectangle in canvas units.
  glm::vec2 CanvasSize() const;
  // From the root rectangle's corner frame to drawing space.
  glm::mat4 RootMatrix() const;
  // The screen's safe area (no notch, no rounded corner) as anchor fractions of the canvas:
  // (min x, min y, max x, max y). A rectangle given these anchors keeps inside it.
  static glm::vec4 SafeAreaAnchors();
  // True when no ancestor carries a canvas.
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is a root).
  Canvas* rootCanvas();

  // Every canvas alive, in creation order.
  static const std::vector<Canvas*>& All();
  // The camera world canvases are seen through: the main camera, unless one is set by hand
  // (tests, tools); ClearWorldCamera goes back to the main camera.
  static void SetWorldCamera(const glm::mat4& view, const glm::mat4& projection);
  static void ClearWorldCamera();
  static glm::mat4 WorldView();
  static glm::mat4 WorldProjection();
};

}  // namespace eng
