#pragma once
// The rectangle of an interface element inside its parent's rectangle. Anchors and pivot are
// fractions of the parent's size; the anchored position (the offset of the pivot from the
// anchor point) is the object's transform().localPosition, so the ordinary move and scale
// tweens animate interface elements too. Units are canvas units (reference pixels).
#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace eng {

struct UIRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

class RectTransform final : public Behaviour {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  // Size beyond the anchors' span: the full size when both anchors are equal.
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  // Stretches to fill the parent with the given margins (left, bottom, right, top).
  void Stretch(glm::vec4 margins = glm::vec4(0.0f));

  // The parent's rectangle component (null at a canvas root).
  RectTransform* parentRect() const;
  // Own rectangle in its own frame (origin at the pivot).
  UIRect LocalRect() const;
  // Size in canvas units.
  glm::vec2 size() const { return LocalRect().size(); }
  // Position of the pivot in the parent's frame.
  glm::vec2 PivotInParent() const;
  // From this element's frame to the canvas's drawing space (pixels for screen canvases,
  // world units for world canvases).
  glm::mat4 ToCanvasSpace() const;
  // Frame matrix relative to the parent frame.
  glm::mat4 LocalFrame() const;
};

}  // namespace eng
