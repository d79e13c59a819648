/*
 * Answers a press on the button of the same object with an animation trigger and a sound. The
 * listener runs on pointer down and asks Accepts each time, so the tutorial state at that moment
 * decides. The layout hook attaches the component to buttons and fills its fields from their
 * attributes.
 */
#include "ui/ButtonAction.h"

#include <charconv>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UILayout.h"
#include "quests/TutorialManager.h"
#include "ui/AudioManager.h"

void ButtonAction::Awake() {
  if (auto* b = gameObject()->GetComponent<eng::Button>())
    listener_ = b->onPointerDown.AddListener([this] { OnPress(); });
}

void ButtonAction::OnDestroy() {
  if (auto* b = gameObject()->GetComponent<eng::Button>()) b->onPointerDown.RemoveListener(listener_);
}

bool ButtonAction::Accepts() const {
  // A gate of 0 restricts nothing. With gate 3, a button whose target is 3 passes and one left at
  // 0 is refused.
  int32_t gate = TutorialManager::Touchable();
  if (!isSettingButton && gate != 0 && gate != buttonTouchable) return false;
  if (isTutorialEndAction && !TutorialManager::IsTutorialComplete()) return false;
  return true;
}

void ButtonAction::OnPress() {
  if (!Accepts()) return;
  eng::UIAnimator* anim = isOtherButton && otherAnim ? otherAnim : gameObject()->GetComponent<eng::UIAnimator>();
  if (!anim) anim = gameObject()->AddComponent<eng::UIAnimator>();
  anim->SetTrigger("Pressed");
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
}

void ButtonAction::InstallLayoutHook() {
  eng::UILayout::SetButtonHook([](eng::Button& button, const eng::UILayout::Attributes& attrs) {
    auto get = [&](const char* name) {
      auto it = attrs.find(name);
      return it == attrs.end() ? std::string() : it->second;
    };
    // Only the exact text "false" opts out; a missing attribute reads as empty and keeps the
    // feedback.
    if (get("feedback") == "false") return;
    auto* action = button.gameObject()->AddComponent<ButtonAction>();
    // A target that is not a number is a layout mistake: logged, and the button keeps 0.
    if (std::string t = get("touchable"); !t.empty()) {
      int32_t v = 0;
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      // Both tests are needed: from_chars stops at the first non-digit without an error, so "12px"
      // yields 12 but ends early.
      if (ec == std::errc() && end == t.data() + t.size())
        action->buttonTouchable = v;
      else
        eng::Log::Warning(button.gameObject()->name() + ": touchable \"" + t + "\" is not a number");
    }
    action->isSettingButton = get("settingButton") == "true";
    action->isTutorialEndAction = get("tutorialEnd") == "true";
  });
}
