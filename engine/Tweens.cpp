/*
 * Builds tweens from pairs of functions and runs them from one list held by the current
 * Application. For the object tweens, begin stores the start value in shared memory that apply
 * reads later, so the start is what the object holds when the tween first runs, not when it was
 * made. Make ties the tween to its target and adds it to the runner; Tick then advances it and
 * drops it once it is over.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Fadeable.h"
#include "engine/GameObject.h"

namespace eng {
namespace {

TweenRunner& Runner() {
  Application* app = Application::Current();
  if (!app) throw std::logic_error("eng::Tweens used with no Application running");
  return app->tweens();
}

TweenPtr Make(GameObject* target, float duration, std::function<void()> begin, std::function<void(float)> apply) {
  auto t = std::make_shared<Tween>(duration, std::move(begin), std::move(apply));
  if (target) {
    // The alive token lets Advance stop before begin or apply touches a destroyed object. The
    // owner is only compared as an address, in Kill and IsTweening.
    t->target = target->AliveToken();
    t->owner = target;
  }
  return Runner().Add(std::move(t));
}

template <class V>
V Lerp(const V& a, const V& b, float k) {
  // k is not clamped, so an overshooting ease passes the end: from 0 to 10 with k at 1.1 gives 11.
  return a + (b - a) * k;
}

}  // namespace

TweenPtr Tweens::Move(GameObject* target, const glm::vec3& to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return Make(
      target, duration, [target, from] { *from = target->transform().position(); },
      [target, from, to](float k) { target->transform().SetPosition(Lerp(*from, to, k)); });
}

TweenPtr Tweens::MoveLocal(GameObject* target, const glm::vec3& to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return Make(
      target, duration, [target, from] { *from = target->transform().localPosition(); },
      [target, from, to](float k) { target->transform().SetLocalPosition(Lerp(*from, to, k)); });
}

TweenPtr Tweens::MoveLocalAxis(GameObject* target, int axis, float to, float duration) {
  axis = std::clamp(axis, 0, 2);
  auto from = std::make_shared<float>();
  return Make(
      target, duration, [target, from, axis] { *from = target->transform().localPosition()[axis]; },
      [target, from, to, axis](float k) {
        // Read afresh at each step, so tweens on the other axes can run at the same time without
        // undoing each other.
        glm::vec3 p = target->transform().localPosition();
        p[axis] = Lerp(*from, to, k);
        target->transform().SetLocalPosition(p);
      });
}

TweenPtr Tweens::Scale(GameObject* target, const glm::vec3& to, float duration) {
  auto from = std::make_shared<glm::vec3>();
  return Make(
      target, duration, [target, from] { *from = target->transform().localScale(); },
      [target, from, to](float k) { target->transform().SetLocalScale(Lerp(*from, to, k)); });
}

TweenPtr Tweens::Rotate(GameObject* target, const glm::vec3& toEuler, float duration) {
  auto from = std::make_shared<glm::quat>();
  // Working in quaternions avoids the angle wrap: going from 350 to 10 degrees about one axis
  // turns 20 degrees, not 340.
  const glm::quat to = Transform::FromEuler(toEuler);
  return Make(
      target, duration, [target, from] { *from = target->transform().localRotation(); },
      [target, from, to](float k) {
        // Overshooting curves extrapolate along the same arc.
        target->transform().SetLocalRotation(k >= 0.0f && k <= 1.0f ? glm::slerp(*from, to, k)
                                                                    : glm::normalize(glm::mix(*from, to, k)));
      });
}

TweenPtr Tweens::Fade(GameObject* target, float to, float duration) {
  Fadeable* f = nullptr;
  if (target)
    for (const auto& c : target->components())
      if ((f = dynamic_cast<Fadeable*>(c.get()))) break;
  if (!f) {
    // Nothing to fade: an empty tween still completes, so callers' callbacks run.
    return Make(target, duration, nullptr, nullptr);
  }
  return Fade(f, target, to, duration);
}

// With a null owner there is no alive token, so the fadeable has to outlive the tween.
TweenPtr Tweens::Fade(Fadeable* fadeable, GameObject* owner, float to, float duration) {
  auto from = std::make_shared<float>();
  return Make(
      owner, duration, [fadeable, from] { *from = fadeable->GetAlpha(); },
      [fadeable, from, to](float k) { fadeable->SetAlpha(Lerp(*from, to, k)); });
}

TweenPtr Tweens::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter) {
  return Make(owner, duration, nullptr, [from, to, setter = std::move(setter)](float k) {
    if (setter) setter(Lerp(from, to, k));
  });
}

TweenPtr Tweens::DelayedCall(float delay, std::function<void()> callback, bool realtime, GameObject* owner) {
  // With zero duration the delay is the whole wait: the Advance that uses it up also finishes the
  // tween and runs the callback. Without an owner, Kill by object cannot reach it.
  TweenPtr t = Make(owner, 0.0f, nullptr, nullptr);
  t->SetDelay(delay).SetRealtime(realtime).SetEase(Ease::Linear).OnComplete(std::move(callback));
  return t;
}

int Tweens::Kill(const GameObject* object, bool complete) { return Runner().Kill(object, complete); }
bool Tweens::IsTweening(const GameObject* object) { return Runner().IsTweening(object); }
int Tweens::ActiveCount() { return Runner().ActiveCount(); }

TweenPtr TweenRunner::Add(TweenPtr tween) {
  tweens_.push_back(std::move(tween));
  return tweens_.back();
}

void TweenRunner::Tick(float scaledDelta, float unscaledDelta) {
  // Callbacks may add or kill tweens: work on a snapshot.
  std::vector<TweenPtr> now = tweens_;
  // Tweens added by a callback wait for the next Tick, and ones killed earlier in this pass return
  // at once. The snapshot keeps those alive even if a nested Kill erases them from the list.
  for (auto& t : now) t->Advance(scaledDelta, unscaledDelta);
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
                tweens_.end());
}

// Returns how many tweens it ended. A null owner matches nothing, so ownerless delayed calls keep
// running. Activity is checked just before each kill, since with complete an earlier tween's
// callback may already have ended a later one.
int TweenRunner::Kill(const void* owner, bool complete) {
  int n = 0;
  std::vector<TweenPtr> now = tweens_;
  for (auto& t : now)
    if (t->owner == owner && owner && t->IsActive()) {
      t->Kill(complete);
      ++n;
    }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
                tweens_.end());
  return n;
}

bool TweenRunner::IsTweening(const void* owner) const {
  // Tweens still waiting out their delay count as well.
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [owner](const TweenPtr& t) { return t->owner == owner && t->IsActive(); });
}

bool TweenRunner::AnyMoving() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->IsMoving(); });
}

int TweenRunner::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

}  // namespace eng
