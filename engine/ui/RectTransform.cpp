#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
  glm::vec3 cur = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::Stretch(glm::vec4 m) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(m.x + m.z), -(m.y + m.w)};
  SetAnchoredPosition({(m.x - m.z) * 0.5f, (m.y - m.w) * 0.5f});
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

namespace {
// The rectangle a root element sits in: its canvas's size, in its own frame from the corner.
UIRect RootParentRect(const RectTransform& rt) {
  Canvas* canvas = rt.gameObject()->GetComponent<Canvas>();
  glm::vec2 size = canvas ? canvas->CanvasSize() : glm::vec2(0.0f);
  return {glm::vec2(0.0f), size};
}
}  // namespace

glm::vec2 RectTransform::PivotInParent() const {
  RectTransform* parent = parentRect();
  if (!parent) {
    // A canvas root is placed so that its rectangle covers the canvas, corner at the origin.
    UIRect r = RootParentRect(*this);
    glm::vec2 amin = r.min + anchorMin * r.size();
    glm::vec2 amax = r.min + anchorMax * r.size();
    return glm::mix(amin, amax, pivot) + anchoredPosition();
  }
  UIRect pr = parent->LocalRect();
  glm::vec2 amin = pr.min + anchorMin * pr.size();
  glm::vec2 amax = pr.min + anchorMax * pr.size();
  return glm::mix(amin, amax, pivot) + anchoredPosition();
}

UIRect RectTransform::LocalRect() const {
  glm::vec2 parentSize;
  if (RectTransform* parent = parentRect()) {
    parentSize = parent->LocalRect().size();
  } else {
    parentSize = RootParentRect(*this).size();
    // A root canvas always covers its whole canvas.
    if (gameObject()->GetComponent<Canvas>()) return {-pivot * parentSize, (glm::vec2(1.0f) - pivot) * parentSize};
  }
  glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

glm::mat4 RectTransform::LocalFrame() const {
  glm::vec2 p = PivotInParent();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p, 0.0f));
  m *= glm::mat4_cast(transform().localRotation());
  return glm::scale(m, transform().localScale());
}

glm::mat4 RectTransform::ToCanvasSpace() const {
  if (RectTransform* parent = parentRect()) return parent->ToCanvasSpace() * LocalFrame();
  // At the root the canvas decides where canvas space starts (screen pixels or the world).
  Canvas* canvas = gameObject()->GetComponent<Canvas>();
  glm::mat4 base = canvas ? canvas->RootMatrix() : glm::mat4(1.0f);
  if (canvas) {
    // The root rectangle is the canvas itself: no offset, no own scale.
    UIRect r = LocalRect();
    return base * glm::translate(glm::mat4(1.0f), glm::vec3(-r.min, 0.0f));
  }
  return base * LocalFrame();
}

}  // namespace eng
