/*
 * Builds the title card from its layout, then shows it at once or fades it out on request.
 * SetOnOffUI keeps the wanted state in on_, and Update animates the loading dots only while that
 * is true. Without a canvas or group, switching does nothing.
 */
#include "ui/CICanvasController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "ui/LocalizationParsingManager.h"

namespace {
const char* const kLoading = "LOADING";

// The loading line in the current language, in its font ("LOADING" before any table is loaded).
void ShowLoading(eng::Text* text, int dots) {
  auto* m = LocalizationParsingManager::instance();
  auto word = m ? m->LocalizationText("Loading_txt") : std::nullopt;
  text->SetText((word ? *word : std::string(kLoading)) + std::string(static_cast<size_t>(dots), '.'));
  if (m) m->ChangeFont(text, false);
}
}  // namespace

void CICanvasController::Awake() {
  root_ = eng::UILayout::Build("Title", gameObject());
  if (!root_) {
    eng::Log::Error("CICanvasController: the title layout UI/Title is missing");
    return;
  }
  canvas_ = root_->GetComponent<eng::Canvas>();
  group_ = root_->GetComponent<eng::CanvasGroup>();
  if (auto* t = root_->FindChild("LoadingText")) loadingText_ = t->GetComponent<eng::Text>();
  // Hidden until the title scene asks for it.
  if (canvas_) canvas_->SetEnabled(false);
}

void CICanvasController::SetOnOffUI(bool on) {
  if (!canvas_ || !group_) return;
  // on_ starts false, so hiding before the first show changes nothing, and a repeated hide does
  // not restart the fade.
  if (on == on_) return;
  on_ = on;
  // A fade left running would go on lowering the alpha and then switch the freshly shown canvas
  // off.
  eng::Tweens::Kill(root_);
  if (on) {
    group_->alpha = 1.0f;
    group_->blocksRaycasts = true;
    canvas_->SetEnabled(true);
    tick_ = 0.0f;
    dots_ = 0;
    if (loadingText_) ShowLoading(loadingText_, 0);
    return;
  }
  // Touches reach the game as soon as the fade starts.
  group_->blocksRaycasts = false;
  eng::Tweens::Fade(group_, root_, 0.0f, kFadeOutSeconds)->SetRealtime(true).OnComplete([this] {
    if (canvas_) canvas_->SetEnabled(false);
  });
}

bool CICanvasController::isShown() const { return canvas_ && canvas_->enabled() && group_ && group_->alpha > 0.0f; }

void CICanvasController::Update() {
  if (!on_ || !loadingText_) return;
  tick_ += eng::Time::unscaledDeltaTime;
  if (tick_ <= kDotStepSeconds) return;
  // Starting from zero rather than subtracting the step means a long frame adds one dot, not
  // several.
  tick_ = 0.0f;
  // Counts 0, 1, 2, 0, and the word is looked up anew each time.
  dots_ = (dots_ + 1) % 3;
  ShowLoading(loadingText_, dots_);
}
