#pragma once
// A piece of game logic attached to a scene object. The engine calls:
//   Awake       once, when the behaviour is added to an active object (or the object first
//               becomes active);
//   OnEnable    after Awake and whenever it or its object becomes enabled/active again;
//   Start       once, before its first Update or FixedUpdate (the next frame at the latest);
//   FixedUpdate on every fixed-rate step (Time::fixedDeltaTime seconds of game time);
//   Update      every frame; routines and tweens run after all Updates;
//   LateUpdate  every frame, after routines and tweens;
//   OnDisable / OnDestroy when it is disabled or destroyed (destroying happens at frame end);
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit on the application's events.
// Update, LateUpdate and FixedUpdate are called only while the behaviour is enabled and its
// object active; routines stop when the object is deactivated or destroyed.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Application;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this behaviour; it runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The per-frame hooks a class leaves as they are mark themselves on their first call, so the
  // frame loop passes this behaviour by for them from then on (most behaviours need only one).
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  // Engine-level hooks for helpers such as SingletonBehaviour, run before Awake and after
  // OnDestroy. Returning false from OnEngineCreate rejects the behaviour: its object is
  // destroyed at frame end and none of its callbacks run.
  virtual bool OnEngineCreate() { return true; }
  virtual void OnEngineDestroy() {}

 private:
  friend class GameObject;
  friend class Application;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool rejected_ = false;
  bool destroying_ = false;
  std::size_t registryIndex_ = 0;
  std::size_t pendingIndex_ = 0;  // its place in the application's list of those to look at for a start
  bool queuedStart_ = false;      // in that list
  static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
  unsigned char idleHooks_ = 0;
};

}  // namespace eng
