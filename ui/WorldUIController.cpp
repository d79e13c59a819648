/*
 * Shows and hides four reward icons and routes their taps to the windows behind them. Awake finds
 * the buttons by name, wires the taps and hides the icons; a button the layout lacks stays null
 * and is skipped from then on. The four Icon methods record the wanted state in a flag, then hand
 * the button to Pop, which runs the scale tween. The flag changes at once while the picture
 * follows over kPopTime, so during a hide the two differ.
 */
#include "ui/WorldUIController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "game/TouchManager.h"
#include "player/DormantUIController.h"
#include "quests/TutorialManager.h"
#include "ui/CaptureUIController.h"
#include "ui/PigeonUIController.h"
#include "ui/PrayUIController.h"
#include "ui/TimeFestaUIController.h"

namespace {

eng::Button* Icon(eng::GameObject* root, const char* name) {
  eng::GameObject* g = root->FindChild(std::string("SafeArea/WorldIcons/") + name);
  return g ? g->GetComponent<eng::Button>() : nullptr;
}

// True when no tutorial gate is set and capture mode is off.
bool Free() { return TutorialManager::Touchable() == 0 && !CaptureUIController::IsCapture(); }

}  // namespace

void WorldUIController::Awake() {
  eng::GameObject* r = gameObject();
  dormantGoldButton = Icon(r, "DormantGoldButton");
  luxorBuffButton = Icon(r, "LuxorBuffButton");
  autoTapButton = Icon(r, "AutoTapButton");
  pigeonButton = Icon(r, "PigeonButton");
  // Each opens its window (the offline reward, the festival, the prayer, the pigeons).
  // The offline gold's icon stays tappable while it pops away after the collection; a tap then
  // would open an empty window whose collection counts towards the daily quest again.
  if (dormantGoldButton)
    dormantGoldButton->onClick.AddListener([this] {
      if (isDormantGoldIcon && Free() && DormantUIController::Instance) DormantUIController::Instance->OpenUI();
    });
  if (luxorBuffButton)
    luxorBuffButton->onClick.AddListener([] {
      if (Free() && TimeFestaUIController::Instance) TimeFestaUIController::Instance->OpenUI(true);
    });
  if (autoTapButton)
    autoTapButton->onClick.AddListener([] {
      if (Free() && PrayUIController::Instance) PrayUIController::Instance->OpenUI(true);
    });
  if (pigeonButton)
    pigeonButton->onClick.AddListener([] {
      const int32_t gate = TutorialManager::Touchable();
      // Unlike the other three, this icon also answers at the tutorial gate made for it, so Free()
      // can't be used here.
      if ((gate == 0 || gate == TouchManager::kTouchablePigeon) && PigeonUIController::Instance)
        PigeonUIController::Instance->OpenUI();
    });
  for (eng::Button* b : {dormantGoldButton, luxorBuffButton, autoTapButton, pigeonButton})
    if (b) b->gameObject()->SetActive(false);
}

void WorldUIController::Pop(eng::Button* button, bool show) {
  if (!button) return;
  eng::GameObject* g = button->gameObject();
  auto* animator = g->GetComponent<eng::UIAnimator>();
  if (animator) animator->SetEnabled(false);
  // A pop still running has to stop first, or the end of an earlier hide could switch off an icon
  // that was just shown again.
  eng::Tweens::Kill(g);
  if (show) {
    // The scale goes to zero before the object is switched on, so it doesn't flash at full size.
    g->transform().SetLocalScale(glm::vec3(0.0f));
    g->SetActive(true);
    eng::Tweens::Scale(g, 1.0f, kPopTime)->SetEase(eng::Ease::OutBack).OnComplete([animator] {
      if (animator) animator->SetEnabled(true);
    });
  } else if (g->activeSelf()) {
    // The object is switched off after the shrink, not before, so the pop stays visible. An icon
    // that is already hidden starts no tween.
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
