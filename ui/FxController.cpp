/*
 * Animates a burst by moving and scaling the object's children from elapsed time. Awake fixes a
 * direction for each child, Play rewinds the clock, and Update advances it until the duration is
 * reached. Then the object goes back to its pool and is hidden.
 */
#include "ui/FxController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/FxManager.h"

void FxController::Awake() {
  group_ = gameObject()->GetComponent<eng::CanvasGroup>();
  const size_t n = gameObject()->childCount();
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* c = gameObject()->GetChild(i);
    // Spread evenly round the circle, each a little off its neighbours so the burst looks loose.
    const float a = 6.2831853f * (static_cast<float>(i) + 0.37f * static_cast<float>(i % 3)) / static_cast<float>(n);
    // The glow has no direction, so it stays central and rises only 0.3 as far.
    const bool centre = c->name() == "Glow";
    particles_.push_back({c, centre ? glm::vec2(0.0f) : glm::vec2(std::cos(a), std::sin(a)), 1.0f});
  }
}

void FxController::Play() {
  time_ = 0.0f;
  playing_ = true;
  Apply();
}

void FxController::Apply() {
  const float k = std::clamp(time_ / duration, 0.0f, 1.0f);
  // Fast at first, then slowing: k = 0.5 already gives 0.75.
  const float out = 1.0f - (1.0f - k) * (1.0f - k);
  for (const Particle& p : particles_) {
    const glm::vec2 at =
        p.direction * spread * out + glm::vec2(0.0f, rise * out * (p.direction == glm::vec2(0.0f) ? 0.3f : 1.0f));
    p.object->transform().SetLocalPosition(glm::vec3(at, 0.0f));
    p.object->transform().SetLocalScale(glm::vec3(p.baseScale * (0.5f + 0.8f * out)));
  }
  // Opaque up to k = 0.6, then linear: k = 0.8 gives 0.5.
  if (group_) group_->alpha = k < 0.6f ? 1.0f : std::max(0.0f, (1.0f - k) / 0.4f);
}

void FxController::Update() {
  if (!playing_) return;
  time_ += eng::Time::deltaTime;
  Apply();
  if (time_ < duration) return;
  playing_ = false;
  if (FxManager::Instance) FxManager::Instance->TurnOffFx(gameObject());
  gameObject()->SetActive(false);
}
