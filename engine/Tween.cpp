/*
 * Steps one tween through its delay, start capture, eased progress and finish. Advance moves it on
 * until it returns false; Kill can end it early, and completion by either goes through Finish. A
 * dead target token ends it without running its callbacks.
 */
#include "engine/Tween.h"

#include <algorithm>

namespace eng {

Tween::Tween(float duration, std::function<void()> begin, std::function<void(float)> apply)
    : duration_(std::max(0.0f, duration)), begin_(std::move(begin)), apply_(std::move(apply)) {}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete && (!target || *target)) {
    if (!begun_) {
      begun_ = true;
      if (begin_) begin_();
    }
    Finish();
    return;
  }
  killed_ = true;
}

void Tween::Finish() {
  // Set before the callbacks, so a Kill made inside them returns at once.
  completed_ = true;
  if (apply_) apply_(1.0f);
  if (onComplete_) {
    auto cb = std::move(onComplete_);
    cb();
  }
}

bool Tween::Advance(float scaledDelta, float unscaledDelta) {
  if (!IsActive()) return false;
  if (target && !*target) {
    killed_ = true;
    return false;
  }
  // A tween made during this frame starts counting on the next one.
  float dt = fresh_ ? 0.0f : (realtime_ ? unscaledDelta : scaledDelta);
  fresh_ = false;
  if (delay_ > 0.0f) {
    delay_ -= dt;
    if (delay_ > 0.0f) return true;
    // Time left over from the delay counts as progress: 0.1 s of delay and a 0.25 s frame leave
    // 0.15 s.
    dt = -delay_;
    delay_ = 0.0f;
  }
  if (!begun_) {
    begun_ = true;
    if (begin_) begin_();
  }
  elapsed_ += dt;
  if (elapsed_ >= duration_) {
    elapsed_ = duration_;
    Finish();
    return false;
  }
  if (apply_) apply_(EaseValue(ease_, elapsed_ / duration_));
  return IsActive();
}

}  // namespace eng
