#include "ui/ButtonAction.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "ui/UIHooks.h"

void ButtonAction::Awake() {
  if (auto* b = gameObject()->GetComponent<eng::Button>()) listener_ = b->onPointerDown.AddListener([this] { OnPress(); });
}

void ButtonAction::OnDestroy() {
  if (auto* b = gameObject()->GetComponent<eng::Button>()) b->onPointerDown.RemoveListener(listener_);
}

bool ButtonAction::Accepts() const {
  int32_t gate = UIHooks::TutorialTouchable();
  if (!isSettingButton && gate != 0 && gate != buttonTouchable) return false;
  if (isTutorialEndAction && !UIHooks::TutorialComplete()) return false;
  return true;
}

void ButtonAction::OnPress() {
  if (!Accepts()) return;
  eng::UIAnimator* anim = isOtherButton && otherAnim ? otherAnim : gameObject()->GetComponent<eng::UIAnimator>();
  if (!anim) anim = gameObject()->AddComponent<eng::UIAnimator>();
  anim->SetTrigger("Pressed");
  UIHooks::PlaySound("Sounds/sfx/ui_button", 0.8f);
}
