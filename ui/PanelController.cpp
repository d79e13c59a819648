/*
 * Opens and closes a window with a scale of its popup and a fade of its canvas group. Opening
 * activates and centres the object first, then animates; closing animates first and deactivates
 * and parks it at the end. Either call may interrupt the other, so each stops the running tweens
 * before starting its own.
 */
#include "ui/PanelController.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void PanelController::FindParts() {
  localCanvas = gameObject()->GetComponentInParent<eng::Canvas>();
  canvasGroup = gameObject()->GetComponent<eng::CanvasGroup>();
  popupAnchor = gameObject()->FindChild("Popup");
}

void PanelController::Awake() { FindParts(); }

void PanelController::FadeTo(float to) {
  if (!canvasGroup) return;
  // Otherwise two fades could pull the same group towards different targets.
  if (fade_) fade_->Kill();
  // Linear, in real time, ending exactly on the target.
  fade_ = eng::Tweens::Fade(canvasGroup, gameObject(), to, kFadeTime);
  fade_->SetEase(eng::Ease::Linear).SetRealtime(true);
}

void PanelController::SetOnPanel(bool isPopupSound) { SetOnPanel(nullptr, isPopupSound); }

void PanelController::SetOnPanel(std::function<void()> onOpen, bool /*isPopupSound*/) {
  // A close still under way would otherwise end by deactivating the window just opened.
  if (closeWait_) closeWait_->Kill();
  gameObject()->SetActive(true);
  if (localCanvas) localCanvas->SetEnabled(true);
  if (auto* rt = gameObject()->GetComponent<eng::RectTransform>())
    rt->SetAnchoredPosition({0.0f, 0.0f});
  else
    gameObject()->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (popupAnchor) {
    eng::Tweens::Kill(popupAnchor);
    // The window may be destroyed before the tween ends, so the callback holds only a weak
    // reference.
    eng::Weak<PanelController> self(this);
    eng::Tweens::Scale(popupAnchor, 1.0f, kScaleTime)
        ->SetEase(eng::Ease::OutBack)
        .SetRealtime(true)
        .OnComplete([self, onOpen = std::move(onOpen)] {
          if (PanelController* p = self.Get()) {
            // Set when the scaling ends, while ClosePanel clears it at once: isOpen is false
            // during both animations.
            p->isOpen_ = true;
            if (onOpen) onOpen();
          }
        });
  } else {
    isOpen_ = true;
    if (onOpen) onOpen();
  }
  FadeTo(1.0f);
}

void PanelController::ClosePanel() {
  isOpen_ = false;
  eng::Weak<PanelController> self(this);
  auto finish = [self] {
    PanelController* p = self.Get();
    if (!p) return;
    if (p->localCanvas) p->localCanvas->SetEnabled(false);
    p->gameObject()->SetActive(false);
    if (auto* rt = p->gameObject()->GetComponent<eng::RectTransform>())
      rt->SetAnchoredPosition({0.0f, kParkedY});
    else
      p->gameObject()->transform().SetLocalPosition({0.0f, kParkedY, 0.0f});
  };
  if (closeWait_) closeWait_->Kill();
  if (popupAnchor) {
    eng::Tweens::Kill(popupAnchor);
    closeWait_ = eng::Tweens::Scale(popupAnchor, 0.0f, kScaleTime);
    closeWait_->SetEase(eng::Ease::InBack).SetRealtime(true).OnComplete(finish);
  } else {
    // With no popup to scale, a timer of the same length leaves the fade time to finish, 0.15 of
    // 0.25 seconds.
    closeWait_ = eng::Tweens::DelayedCall(kScaleTime, finish, true, gameObject());
  }
  FadeTo(0.0f);
}
