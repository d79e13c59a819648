#pragma once
// One running tween. Made by the Tweens functions; configure it by chaining:
//   eng::Tweens::Scale(popup, 1.0f, 0.25f)->SetEase(eng::Ease::OutBack).SetRealtime(true)
//       .OnComplete([this] { isOpen = true; });
// The returned pointer may be kept to kill the tween or ask whether it is still running.
// The start value is taken when the tween first runs (after its delay).
#include <functional>
#include <memory>

#include "engine/Ease.h"

namespace eng {

class Tween {
 public:
  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // Measure the tween in real time, unaffected by Time::timeScale.
  Tween& SetRealtime(bool realtime = true) {
    realtime_ = realtime;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
  }

  // Stops the tween where it stands; with complete, jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const { return !killed_ && !completed_; }
  bool IsComplete() const { return completed_; }
  // Active, past its delay and changing a value (a delayed call never is).
  bool IsMoving() const { return IsActive() && begun_ && apply_ != nullptr; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }

  // Used by Tweens: begin captures the start value, apply sets the eased progress.
  Tween(float duration, std::function<void()> begin, std::function<void(float)> apply);
  // Advances by the frame's time; returns false when the tween is over.
  bool Advance(float scaledDelta, float unscaledDelta);

  std::shared_ptr<bool> target;  // alive token of the target object, if any
  const void* owner = nullptr;   // the object the tween is cancelled by

 private:
  void Finish();

  float duration_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  bool realtime_ = false;
  bool begun_ = false;
  bool fresh_ = true;
  bool killed_ = false;
  bool completed_ = false;
  std::function<void()> begin_;
  std::function<void(float)> apply_;
  std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace eng
