#pragma once
// Making and cancelling tweens. Every tween belongs to an object (its target, or the owner given
// to DelayedCall/Value) and is cancelled by it: Kill(object), and automatically when that
// object is destroyed. Tweens advance once per frame after the routines, before LateUpdate.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween.h"

namespace eng {

class GameObject;
class Fadeable;

class Tweens {
 public:
  // World position / local position to `to`.
  static TweenPtr Move(GameObject* target, const glm::vec3& to, float duration);
  static TweenPtr MoveLocal(GameObject* target, const glm::vec3& to, float duration);
  // Local position on one axis only (0 x, 1 y, 2 z), the other two left as they are.
  static TweenPtr MoveLocalAxis(GameObject* target, int axis, float to, float duration);
  static TweenPtr Scale(GameObject* target, const glm::vec3& to, float duration);
  static TweenPtr Scale(GameObject* target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }
  // Local rotation to the Euler angles (degrees), the short way round.
  static TweenPtr Rotate(GameObject* target, const glm::vec3& toEulerDegrees, float duration);
  // Opacity of the target's first Fadeable component (or of `fadeable`, cancelled by owner).
  static TweenPtr Fade(GameObject* target, float to, float duration);
  static TweenPtr Fade(Fadeable* fadeable, GameObject* owner, float to, float duration);
  // Any float from `from` to `to`, passed to the setter each frame.
  static TweenPtr Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter);
  // Calls `callback` after `delay` seconds (real seconds with realtime). Owner may be null.
  static TweenPtr DelayedCall(float delay, std::function<void()> callback, bool realtime = false,
                              GameObject* owner = nullptr);

  // Cancels every tween of the object (with complete: jump each to its end first).
  static int Kill(const GameObject* object, bool complete = false);
  static bool IsTweening(const GameObject* object);
  static int ActiveCount();
};

// The per-application list of running tweens (owned by Application).
class TweenRunner {
 public:
  TweenPtr Add(TweenPtr tween);
  void Tick(float scaledDelta, float unscaledDelta);
  int Kill(const void* owner, bool complete);
  bool IsTweening(const void* owner) const;
  int ActiveCount() const;
  // True while some tween changes a value on screen (waiting delays and delayed calls do not).
  bool AnyMoving() const;
  void Clear() { tweens_.clear(); }

 private:
  std::vector<TweenPtr> tweens_;
};

}  // namespace eng
