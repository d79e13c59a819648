/*
 * Builds a dialogue box and runs it as a chain of tweens: the guide slides in, the script panel
 * grows, and then the text appears. Closing shrinks the panel, slides the guide out and
 * deactivates the object. textUp_ ties the methods together: it stays false while the box is
 * opening or closing, which makes OnNext ignore presses and ShownKey return nothing. ShowNpc(true)
 * drops the stored last-text action, so callers have to set theirs after it.
 */
#include "quests/NPCUIController.h"

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Npc";

void SwallowBack() {}

}  // namespace

NPCUIController* NPCUIController::Create() {
  // A live box is reused; a new layout is built only when there is none.
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Npc");
  eng::GameObject* ui = root ? root->FindChild("NpcUI") : nullptr;
  if (!ui) {
    eng::Log::Error("the Npc layout has no NpcUI");
    return nullptr;
  }
  ui->AddComponent<NPCUIController>();
  return Instance;
}

void NPCUIController::Awake() {
  eng::GameObject* root = gameObject();
  backdrop = Part(root, kLayout, "Backdrop");
  guidePanel = Part(root, kLayout, "GuidePanel");
  scriptPanel = Part(root, kLayout, "TextPanel");
  if (eng::GameObject* next = Part(root, kLayout, "TextPanel/NextButton")) {
    nextButton = next->GetComponent<eng::Button>();
    nextButtonGroup = next->GetComponent<eng::CanvasGroup>();
    if (nextButton) nextButton->onClick.AddListener([this] { OnNext(); });
  }
  if (eng::GameObject* t = Part(root, kLayout, "TextPanel/ScriptText"))
    scriptText = t->GetComponent<LocalizationTextSetting>();
  // The panel's own height is the distance it slides down to hide; without a RectTransform the
  // default of 360 stays.
  if (guidePanel)
    if (auto* rt = guidePanel->GetComponent<eng::RectTransform>()) guideHeight_ = rt->sizeDelta.y;
  // Closed until a dialogue opens it: nothing of it takes a touch meanwhile.
  gameObject()->SetActive(false);
}

// Falls back to the key itself, so a missing translation shows as its key instead of blank text.
std::string NPCUIController::GetScript(const std::string& key) {
  if (const LocalizationParsingManager* loc = LocalizationParsingManager::instance())
    if (std::optional<std::string> text = loc->LocalizationText(key)) return *text;
  return key;
}

void NPCUIController::SetScripts(bool key, std::vector<std::string> keys) {
  isKey = key;
  scripts = std::move(keys);
  currentScriptIndex = 0;
  // Three keys give 2; an empty list gives -1, so the next press counts as being on the last text.
  lastScriptIndex = static_cast<int32_t>(scripts.size()) - 1;
  // With a text already up, the new first one replaces it at once; otherwise the opening tweens
  // bring it.
  if (textUp_) ShowText();
}

std::string NPCUIController::ShownKey() const {
  if (!textUp_ || currentScriptIndex < 0 || currentScriptIndex >= static_cast<int32_t>(scripts.size())) return {};
  return scripts[static_cast<size_t>(currentScriptIndex)];
}

void NPCUIController::ShowText() {
  // Set before ShownKey is asked, which returns an empty key while this is false.
  textUp_ = true;
  if (nextButton) nextButton->gameObject()->SetActive(true);
  if (nextButtonGroup) nextButtonGroup->alpha = 1.0f;
  const std::string key = ShownKey();
  if (scriptText && !key.empty()) scriptText->ChangeKey(key);
}

// Needs a guidePanel. Without a RectTransform the tween is still made but moves nothing, so a
// caller can hang its completion on it either way.
eng::TweenPtr NPCUIController::MoveGuide(float y) {
  auto* rt = guidePanel->GetComponent<eng::RectTransform>();
  const float from = rt ? rt->anchoredPosition().y : 0.0f;
  eng::TweenPtr t = eng::Tweens::Value(guidePanel, from, y, 0.2f, [rt](float v) {
    if (rt) rt->SetAnchoredPosition(glm::vec2(rt->anchoredPosition().x, v));
  });
  t->SetEase(eng::Ease::InSine);
  return t;
}

void NPCUIController::KillTweens() {
  for (eng::GameObject* g : {backdrop, guidePanel, scriptPanel})
    if (g) eng::Tweens::Kill(g);
}

void NPCUIController::ShowNpc(bool show) {
  // A close still under way could otherwise finish later and switch off the box being opened.
  KillTweens();
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  if (show) {
    gameObject()->SetActive(true);
    isNpcShow = true;
    onLastScriptEvent = nullptr;
    textUp_ = false;
    if (nextButton) nextButton->gameObject()->SetActive(false);
    if (nextButtonGroup) nextButtonGroup->alpha = 0.0f;
    if (scriptPanel) scriptPanel->transform().SetLocalScale(glm::vec3(0.0f));
    if (backdrop) {
      backdrop->SetActive(true);
      if (auto* g = backdrop->GetComponent<eng::CanvasGroup>()) g->alpha = 0.0f;
      eng::Tweens::Fade(backdrop, 1.0f, 0.15f);
    }
    // The back key does nothing while the guide speaks.
    back->SetBackButtonEvent(BackButtonCallback::Of(&SwallowBack));
    if (guidePanel) {
      // Slide and growth take 0.2 s each, so the text comes about 0.4 s after the call.
      MoveGuide(0.0f)->OnComplete([this] {
        if (!scriptPanel) return ShowText();
        eng::Tweens::Scale(scriptPanel, 1.0f, 0.2f)->SetEase(eng::Ease::InSine).OnComplete([this] { ShowText(); });
      });
    } else {
      ShowText();
    }
    return;
  }
  isNpcShow = false;
  textUp_ = false;
  if (!gameObject()->activeSelf()) return;  // closed already
  back->RemoveBackButtonEvent(BackButtonCallback::Of(&SwallowBack));
  if (nextButton) nextButton->gameObject()->SetActive(false);
  if (backdrop)
    eng::Tweens::Fade(backdrop, 0.0f, 0.15f)->OnComplete([this] {
      if (backdrop) backdrop->SetActive(false);
    });
  if (scriptPanel)
    eng::Tweens::Scale(scriptPanel, 0.0f, 0.2f)->SetEase(eng::Ease::InSine).OnComplete([this] {
      if (!guidePanel) return gameObject()->SetActive(false);
      MoveGuide(-guideHeight_)->OnComplete([this] {
        // Checked again at the end, since the box may have been asked for anew meanwhile.
        if (!isNpcShow) gameObject()->SetActive(false);
      });
    });
}

// Folds or unfolds the script panel alone: backdrop, guide, isNpcShow and the back handler keep
// their state.
void NPCUIController::ShowScript(bool show) {
  if (scriptPanel) eng::Tweens::Kill(scriptPanel);
  if (show) {
    gameObject()->SetActive(true);
    textUp_ = false;
    if (!scriptPanel) return ShowText();
    eng::Tweens::Scale(scriptPanel, 1.0f, 0.2f)->SetEase(eng::Ease::InSine).OnComplete([this] { ShowText(); });
  } else {
    textUp_ = false;
    if (nextButton) nextButton->gameObject()->SetActive(false);
    if (scriptPanel) eng::Tweens::Scale(scriptPanel, 0.0f, 0.2f)->SetEase(eng::Ease::InSine);
  }
}

void NPCUIController::OnNext() {
  if (!textUp_) return;
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
  // With lastScriptIndex 2, two presses lead to indexes 1 and 2, and the third runs the action or
  // closes the box.
  if (currentScriptIndex < lastScriptIndex) {
    ++currentScriptIndex;
    ShowText();
    return;
  }
  if (onLastScriptEvent) {
    std::function<void()> action = onLastScriptEvent;  // it may set a new one
    action();
  } else {
    ShowNpc(false);
  }
}
