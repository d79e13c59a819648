/*
 * Fits this object's RectTransform to the screen's safe area by turning that area into normalised
 * anchors. Start applies it at once and Update polls afterwards; both go through Refresh, which
 * returns early while the area is unchanged.
 */
#include "ui/SafeAreaHelper.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

glm::vec4 SafeAreaHelper::Anchors(const eng::Rect& safe, glm::vec2 size) {
  // A window that has no size yet (minimised, not laid out) keeps the whole rectangle.
  if (size.x <= 0.0f || size.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives (0, 0.05, 1, 0.95).
  return {safe.x / size.x, safe.y / size.y, (safe.x + safe.width) / size.x, (safe.y + safe.height) / size.y};
}

void SafeAreaHelper::Refresh() {
  const eng::Rect& safe = eng::Screen::safeArea;
  if (hasLast_ && safe.x == last_.x && safe.y == last_.y && safe.width == last_.width && safe.height == last_.height)
    return;
  if (hasLast_) eng::Log::Debug("Safe Area Changed");
  last_ = safe;
  hasLast_ = true;
  auto* rect = gameObject()->GetComponent<eng::RectTransform>();
  if (!rect) return;
  const glm::vec4 a =
      Anchors(safe, glm::vec2(static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height)));
  rect->anchorMin = {a.x, a.y};
  rect->anchorMax = {a.z, a.w};
  ++applied;
}

void SafeAreaHelper::Start() { Refresh(); }

void SafeAreaHelper::Update() {
  wait_ += eng::Time::unscaledDeltaTime;
  if (wait_ < kCheckInterval) return;
  wait_ = 0.0f;
  Refresh();
}
