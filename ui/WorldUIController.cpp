#include "ui/WorldUIController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "player/DormantUIController.h"
#include "quests/TutorialManager.h"
#include "ui/CaptureUIController.h"

namespace {

eng::Button* Icon(eng::GameObject* root, const char* name) {
  eng::GameObject* g = root->FindChild(std::string("SafeArea/WorldIcons/") + name);
  return g ? g->GetComponent<eng::Button>() : nullptr;
}

bool Free() { return TutorialManager::Touchable() == 0 && !CaptureUIController::IsCapture(); }

}  // namespace

void WorldUIController::Awake() {
  eng::GameObject* r = gameObject();
  dormantGoldButton = Icon(r, "DormantGoldButton");
  luxorBuffButton = Icon(r, "LuxorBuffButton");
  autoTapButton = Icon(r, "AutoTapButton");
  pigeonButton = Icon(r, "PigeonButton");
  // Their windows (festival, prayer, pigeons) are built by their own parts.
  auto pending = [](const char* what, bool needsFree) {
    return [what, needsFree] {
      if (needsFree ? !Free() : TutorialManager::Touchable() != 0) return;
      eng::Log::Debug(std::string("world icon: ") + what + " is not in the game yet");
    };
  };
  if (dormantGoldButton)
    dormantGoldButton->onClick.AddListener([] {
      if (Free() && DormantUIController::Instance) DormantUIController::Instance->OpenUI();
    });
  if (luxorBuffButton) luxorBuffButton->onClick.AddListener(pending("the festival window", true));
  if (autoTapButton) autoTapButton->onClick.AddListener(pending("the prayer window", true));
  if (pigeonButton) pigeonButton->onClick.AddListener(pending("the pigeon window", false));
  for (eng::Button* b : {dormantGoldButton, luxorBuffButton, autoTapButton, pigeonButton})
    if (b) b->gameObject()->SetActive(false);
}

void WorldUIController::Pop(eng::Button* button, bool show) {
  if (!button) return;
  eng::GameObject* g = button->gameObject();
  auto* animator = g->GetComponent<eng::UIAnimator>();
  if (animator) animator->SetEnabled(false);
  eng::Tweens::Kill(g);
  if (show) {
    g->transform().SetLocalScale(glm::vec3(0.0f));
    g->SetActive(true);
    eng::Tweens::Scale(g, 1.0f, kPopTime)->SetEase(eng::Ease::OutBack).OnComplete([animator] {
      if (animator) animator->SetEnabled(true);
    });
  } else if (g->activeSelf()) {
    eng::Tweens::Scale(g, 0.0f, kPopTime)->SetEase(eng::Ease::InBack).OnComplete([g] { g->SetActive(false); });
  }
}

void WorldUIController::DormantGoldIcon(bool show) {
  isDormantGoldIcon = show;
  Pop(dormantGoldButton, show);
}
void WorldUIController::LuxorBuffIcon(bool show) {
  isLuxorBuffIcon = show;
  Pop(luxorBuffButton, show);
}
void WorldUIController::AutoTapIcon(bool show) {
  isAutoTapIcon = show;
  Pop(autoTapButton, show);
}
void WorldUIController::PigeonIcon(bool show) {
  isPigeonIcon = show;
  Pop(pigeonButton, show);
}
