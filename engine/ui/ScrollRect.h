#pragma once
// A scrolling view: a content rectangle moved inside a viewport that clips it. Drags move the
// content (vertical, horizontal or both), with a little inertia after release; the content
// never leaves the viewport's bounds.
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

class ScrollRect final : public Behaviour {
 public:
  RectTransform* content = nullptr;
  // Clipping rectangle; its own rectangle when null.
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Fraction of the speed kept per second after release.
  float decelerationRate = 0.135f;
  UIEvent onValueChanged;

  RectTransform* viewRect() const;
  // 0..1 on each axis: x 0 = left edge, y 1 = top edge (as lists start at the top).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  void SetVerticalNormalizedPosition(float y);
  void SetHorizontalNormalizedPosition(float x);
  void ScrollToTop() { SetVerticalNormalizedPosition(1.0f); }
  // Content size in canvas units (rows × row height, for example).
  void SetContentSize(glm::vec2 size);
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  glm::vec2 velocity() const { return velocity_; }

  // Called by the event system, in canvas units of the content's parent.
  void BeginDrag();
  void Drag(glm::vec2 delta);
  void EndDrag();
  bool isDragging() const { return dragging_; }

  void LateUpdate() override;

 private:
  // How far the content may move on each axis (0 when it fits).
  glm::vec2 Range() const;
  glm::vec2 Offset() const;  // content offset from its resting (top-left) place
  void SetOffset(glm::vec2 o);
  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};
  glm::vec2 dragAccum_{0.0f};
};

}  // namespace eng
