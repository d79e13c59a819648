/*
 * Takes a reward bubble through showing, tapping and hiding. The pool sets its target, kind and
 * offset before calling Show; a tap passes control to the animal, whose payment calls Hide, and
 * the end of the shrink returns the bubble to the pool.
 */
#include "animals/AnimalIconController.h"

#include "animals/AnimalController.h"
#include "animals/AnimalRewardUIContainer.h"
#include "core/Constants_.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/CaptureUIController.h"

namespace {
const char* SpriteOf(RewardType type) {
  switch (type) {
    case RewardType::Gold: return "UI/Icons/gold";
    case RewardType::Solar: return "UI/Icons/solar";
    default: return "UI/Icons/gem";
  }
}
}  // namespace

void AnimalIconController::Awake() {
  if (eng::GameObject* b = gameObject()->FindChild("Button")) {
    rewardButton = b->GetComponent<eng::Button>();
    if (eng::GameObject* i = b->FindChild("Icon")) icon = i->GetComponent<eng::Image>();
  }
  if (rewardButton) rewardButton->onClick.AddListener([this] { OnTap(); });
}

void AnimalIconController::Follow() {
  if (target) transform().SetPosition(target->transform().position() + offset);
}

void AnimalIconController::LateUpdate() { Follow(); }

void AnimalIconController::Show() {
  if (icon) icon->sprite = SpriteOf(rewardType);
  Follow();
  // A shrink still running from Hide would work against the pop-up and hand the bubble back when
  // it finished, so it is stopped first.
  eng::Tweens::Kill(gameObject());
  transform().SetLocalScale(glm::vec3(0.0f));
  if (rewardButton) rewardButton->gameObject()->SetActive(true);
  eng::Tweens::Scale(gameObject(), Constants_::iconDefaultScale, kShowTime)->SetEase(eng::Ease::OutBack);
}

void AnimalIconController::Hide() {
  eng::Tweens::Kill(gameObject());
  eng::Tweens::Scale(gameObject(), 0.0f, kShowTime)->SetEase(eng::Ease::InBack).OnComplete([this] {
    if (AnimalRewardUIContainer* pool = AnimalRewardUIContainer::Instance)
      pool->TurnOnOff(this, false);
    else
      gameObject()->SetActive(false);
  });
}

void AnimalIconController::OnTap() {
  if (isGet || CaptureUIController::IsCapture() || !target) return;
  // Set before the payment because the button stays active during the 0.3 second shrink, when a
  // second tap would otherwise pay again.
  isGet = true;
  target->CollectReward(*this);
}
