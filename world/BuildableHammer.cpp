/*
 * Builds the hammer button under an anchor and animates that anchor, keeping no state of its own.
 * The caller holds the anchor and the button from Attach and passes both back to Show. TapAllowed
 * isn't applied here, so the tap handler has to ask it.
 */
#include "world/BuildableHammer.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayout.h"
#include "game/TouchManager.h"
#include "quests/TutorialManager.h"
#include "ui/CaptureUIController.h"

eng::Button* BuildableHammer::Attach(eng::GameObject* anchor, std::function<void()> onTap) {
  if (!anchor) return nullptr;
  eng::Button* button = nullptr;
  if (eng::GameObject* icon = eng::UILayout::Build("VillageHammer", anchor))
    if (eng::GameObject* b = icon->FindChild("Button")) button = b->GetComponent<eng::Button>();
  if (button) button->onClick.AddListener(std::move(onTap));
  // Hidden even when the layout or its button wasn't found, so a null return still leaves a hidden
  // anchor.
  anchor->SetActive(false);
  return button;
}

void BuildableHammer::Show(eng::GameObject* anchor, eng::Button* button, bool show) {
  if (!anchor) return;
  eng::Tweens::Kill(anchor);
  // Taps are off during both pops; the end of a pop-in turns them on again.
  if (button) button->interactable = false;
  if (show) {
    anchor->transform().SetLocalScale(glm::vec3(0.0f));
    anchor->SetActive(true);
    // The tween may finish after the button is gone, so the callback holds a weak handle and
    // checks it.
    eng::Weak<eng::Button> b(button);
    eng::Tweens::Scale(anchor, 1.0f, kTweenTime)->SetEase(eng::Ease::OutBack).OnComplete([b] {
      if (eng::Button* p = b.Get()) p->interactable = true;
    });
  } else if (anchor->activeSelf()) {
    eng::Weak<eng::GameObject> a(anchor);
    eng::Tweens::Scale(anchor, 0.0f, kTweenTime)->SetEase(eng::Ease::InBack).OnComplete([a] {
      if (eng::GameObject* g = a.Get()) g->SetActive(false);
    });
  }
}

bool BuildableHammer::TapAllowed() {
  return TouchManager::IsGameStart() && !TouchManager::IsCameraSequence() && !CaptureUIController::IsCapture() &&
         TutorialManager::Touchable() == 0;
}
