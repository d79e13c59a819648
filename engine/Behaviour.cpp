/*
 * Switches a behaviour on and off with the matching callbacks, reads transform and name from its
 * owner, and hands routines to the current application, passing itself as their owner so they can
 * be stopped together.
 */
#include "engine/Behaviour.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace eng {

Transform& Behaviour::transform() const { return owner_->transform(); }
const std::string& Behaviour::name() const { return owner_->name(); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
  // Setting the same value again fires no callback, and a rejected behaviour can't be toggled.
  if (enabled_ == on || rejected_) return;
  enabled_ = on;
  if (on)
    if (Application* app = Application::Current()) app->QueueStart(this);
  // Before Awake only the flag and the start queue change; testing awoken_ first also keeps owner_
  // from being read then.
  if (!awoken_ || destroying_ || !owner_->activeInHierarchy()) return;
  if (on)
    OnEnable();
  else
    OnDisable();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  Application* app = Application::Current();
  if (!app) return {};
  if (destroying_ || !owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("routine not started: object '" + (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
    return {};
  }
  return app->routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  if (Application* app = Application::Current()) app->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (Application* app = Application::Current()) app->routines().StopAll(this);
}

}  // namespace eng
