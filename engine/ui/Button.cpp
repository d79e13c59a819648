/*
 * Keeps the state of one press and turns pointer calls into tint changes and events; a click needs
 * a press begun by PointerDown and ended by PointerUp(true).
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->interactable) return false;
  return true;
}

double Button::pressedSeconds() const { return pressed_ ? Time::realtimeSinceStartup - pressedAt_ : 0.0; }

void Button::Shade(bool on) {
  Graphic* g = targetGraphic ? targetGraphic : gameObject()->GetComponent<Graphic>();
  if (!g) return;
  float s = on ? pressedShade : 1.0f;
  g->stateTint = glm::vec4(s, s, s, 1.0f);
}

void Button::PointerDown() {
  pressed_ = true;
  inside_ = true;
  pressedAt_ = Time::realtimeSinceStartup;
  Shade(true);
  onPointerDown.Invoke();
}

void Button::PointerUp(bool click) {
  if (!pressed_) return;
  // The state is cleared before the events fire, so a handler that disables the button finds no
  // press left to end. Interactability is read after onPointerUp, whose handlers can thus still
  // stop the click.
  pressed_ = false;
  inside_ = false;
  Shade(false);
  onPointerUp.Invoke();
  if (click && IsInteractable()) onClick.Invoke();
}

void Button::PointerExit() {
  if (!pressed_ || !inside_) return;
  inside_ = false;
  Shade(false);
  onPointerExit.Invoke();
}

void Button::OnDisable() {
  if (pressed_) PointerUp(false);
}

}  // namespace eng
