/*
 * Moves the content by its anchored position, with each move going through SetOffset, which clamps
 * it to Range and reports real changes. Between BeginDrag and EndDrag, Drag moves the content at
 * once and sums the deltas; LateUpdate turns that sum into a speed and, after release, glides on
 * it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The content is expected to hang from the viewport's top-left corner (anchors and pivot at
// (0, 1)), as lists are laid out: moving it up shows later rows, moving it left later columns.

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::Range() const {
  RectTransform* view = viewRect();
  if (!content || !view) return glm::vec2(0.0f);
  glm::vec2 r = content->size() - view->size();
  return glm::max(r, glm::vec2(0.0f));
}

glm::vec2 ScrollRect::Offset() const { return content ? content->anchoredPosition() : glm::vec2(0.0f); }

void ScrollRect::SetOffset(glm::vec2 o) {
  if (!content) return;
  glm::vec2 range = Range();
  o.x = std::clamp(o.x, -range.x, 0.0f);
  o.y = std::clamp(o.y, 0.0f, range.y);
  if (o != content->anchoredPosition()) {
    content->SetAnchoredPosition(o);
    onValueChanged.Invoke();
  }
}

// With a range of 300 and an offset of 75, y is 1 - 75/300 = 0.75. Content that fits has no range
// to divide by and reports the left and top edges.
glm::vec2 ScrollRect::normalizedPosition() const {
  glm::vec2 range = Range(), o = Offset();
  float x = range.x > 0.0f ? -o.x / range.x : 0.0f;
  float y = range.y > 0.0f ? 1.0f - o.y / range.y : 1.0f;
  return {x, y};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  glm::vec2 range = Range();
  SetOffset({-std::clamp(p.x, 0.0f, 1.0f) * range.x, (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * range.y});
  StopMovement();
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

void ScrollRect::SetContentSize(glm::vec2 size) {
  if (!content) return;
  // LocalRect adds the anchors' span to sizeDelta, so the span is taken off here: anchors 0 to 1
  // in a parent 400 wide need a sizeDelta of 0 for a width of 400.
  content->sizeDelta = size - (content->anchorMax - content->anchorMin) *
                                  (content->parentRect() ? content->parentRect()->size() : glm::vec2(0.0f));
  // Clamps again, since shorter content may leave the old offset out of range.
  SetOffset(Offset());
}

void ScrollRect::BeginDrag() {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::Drag(glm::vec2 delta) {
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  SetOffset(Offset() + delta);
  dragAccum_ += delta;
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::LateUpdate() {
  float dt = Time::unscaledDeltaTime;
  // Averaging halves the speed on each frame without movement, so holding still before release
  // ends the glide.
  if (dragging_) {
    // Speed of the last frame's drag, for the glide after release.
    if (dt > 0.0f) velocity_ = glm::mix(velocity_, dragAccum_ / dt, 0.5f);
    dragAccum_ = glm::vec2(0.0f);
    return;
  }
  dragAccum_ = glm::vec2(0.0f);
  if (!inertia || dt <= 0.0f || glm::length(velocity_) < 1.0f) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  // The power of dt makes the slowdown independent of the frame rate: two steps of 0.5 s keep the
  // same fraction as one of 1 s.
  velocity_ *= std::pow(decelerationRate, dt);
  glm::vec2 before = Offset();
  SetOffset(before + velocity_ * dt);
  glm::vec2 after = Offset();
  // Stop on an axis that hit its end.
  if (std::abs(after.x - before.x) < 1e-4f) velocity_.x = 0.0f;
  if (std::abs(after.y - before.y) < 1e-4f) velocity_.y = 0.0f;
}

}  // namespace eng
