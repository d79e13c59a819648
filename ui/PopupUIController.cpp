/*
 * Keeps one message dialog alive across scenes and sets it up anew for each question. SetOnUI or
 * SetOnUI_ChangeKey begins: through Show it falls back to a single OK button with the close button
 * on and the old actions gone. The negative button and SetIsCloseButtuon alter that state, so they
 * must follow in the chain. A press on OK or cancel copies its action, closes the dialog and then
 * runs the copy, which leaves the action free to show the dialog again. Show gives the back key to
 * BackButtonEvent, and switching the close button off passes it to IgnoreBackButton.
 */
#include "ui/PopupUIController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "quests/TutorialManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/ButtonAction.h"
#include "ui/LocalizationTextSetting.h"

namespace {

// Adds whatever component the layout left out. The Text is ensured first, because the setting
// writes into it. A missing child gives null, which the callers check for.
LocalizationTextSetting* TextSettingAt(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) return nullptr;
  if (!g->GetComponent<eng::Text>()) g->AddComponent<eng::Text>();
  auto* s = g->GetComponent<LocalizationTextSetting>();
  return s ? s : g->AddComponent<LocalizationTextSetting>();
}

// Completes the object in the same way, with a Button and a ButtonAction.
eng::Button* ButtonAt(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) return nullptr;
  auto* b = g->GetComponent<eng::Button>();
  if (!b) b = g->AddComponent<eng::Button>();
  if (!g->GetComponent<ButtonAction>()) g->AddComponent<ButtonAction>();
  return b;
}

void SetPos(eng::Button* b, glm::vec2 p) {
  if (!b) return;
  if (auto* rt = b->gameObject()->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(p);
}

// Falls back to x and y of the local position when there is no RectTransform, and to zero when
// there is no object.
glm::vec2 PosOf(eng::GameObject* g) {
  if (!g) return glm::vec2(0.0f);
  auto* rt = g->GetComponent<eng::RectTransform>();
  return rt ? rt->anchoredPosition() : glm::vec2(g->transform().localPosition());
}

// A fixed text that a language change leaves alone.
void ShowFixed(LocalizationTextSetting* s, const std::string& value) {
  if (!s) return;
  // The action carries its own copy of the text, as the caller's string may be gone by the time it
  // runs again. Each run also sets the font, with the outline flag as it is then.
  s->ChangeAction([s, value] {
    if (eng::Text* t = s->text()) t->SetText(value);
    if (auto* m = LocalizationParsingManager::instance()) m->ChangeFont(s->text(), s->isOutline);
  });
}

void ShowKey(LocalizationTextSetting* s, const std::string& key) {
  if (!s) return;
  // An empty key is shown as empty text, which clears what the previous message left there.
  if (key.empty())
    ShowFixed(s, "");
  else
    s->ChangeKey(key);
}

}  // namespace

PopupUIController* PopupUIController::Get() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Popup");
  if (!root) return nullptr;
  // The root is kept and not just the panel, so that the whole layout survives a scene change.
  eng::GameObject::DontDestroyOnLoad(root);
  eng::GameObject* panel = root->FindChild("PopupUI");
  if (!panel) {
    eng::Log::Error("the Popup layout has no PopupUI");
    return nullptr;
  }
  panel->AddComponent<PopupUIController>();
  // OnEngineCreate has set Instance while the component was added.
  return Instance;
}

// Refuses a second dialog while the first is alive, and lets a new one take over from a dead one.
bool PopupUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void PopupUIController::OnDestroy() {
  // A refused duplicate must not clear the pointer to the living dialog.
  if (Instance == this) Instance = nullptr;
}

void PopupUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  titleText = TextSettingAt(root, "Header/TitleText");
  // The title may sit inside a header or directly under the root; the header is tried first.
  if (!titleText) titleText = TextSettingAt(root, "TitleText");
  messageText = TextSettingAt(root, "MessageText");
  okButton = ButtonAt(root, "OkButton");
  cancelButton = ButtonAt(root, "CancelButton");
  closeButton = ButtonAt(root, "CloseButton");
  singleButtonAnchor = root->FindChild("SingleButtonAnchor");
  okLabel_ = TextSettingAt(root, "OkButton/Text");
  cancelLabel_ = TextSettingAt(root, "CancelButton/Text");
  for (auto* s : {titleText, okLabel_, cancelLabel_})
    if (s) s->isOutline = true;
  // Both places are read now, before the first Show moves the OK button: its own place serves two
  // buttons, the anchor's place serves one. Without the anchor the single place is (0, 0).
  okButtonPos = PosOf(okButton ? okButton->gameObject() : nullptr);
  singleButtonPos = PosOf(singleButtonAnchor);
  if (okButton) okButton->onClick.AddListener([this] { OnOk(); });
  if (cancelButton) cancelButton->onClick.AddListener([this] { OnCancel(); });
  if (closeButton) closeButton->onClick.AddListener([this] { OnClose(); });
  // Closed until something asks for it.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Covers OK and cancel only; the close button is not held back.
void PopupUIController::SetPressable(bool on) {
  if (okButton) okButton->interactable = on;
  if (cancelButton) cancelButton->interactable = on;
}

// Brings the dialog to its one-button state. OK and cancel stay unpressable until SetOnPanel calls
// back.
void PopupUIController::Show(std::function<void()> okAction) {
  SetPressable(false);
  SetOnPanel([this] { SetPressable(true); });
  SetPos(okButton, singleButtonPos);
  if (cancelButton) cancelButton->gameObject()->SetActive(false);
  if (closeButton) closeButton->gameObject()->SetActive(true);
  isCloseButton = true;
  okButtonEvent = std::move(okAction);
  // Must be dropped even though the cancel button is hidden, because the back key runs this action
  // too.
  cancelButtonEvent = nullptr;
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  BackButtonCallback cb = BackButtonCallback::Of(this, &PopupUIController::BackButtonEvent);
  back->RemoveBackButtonEvent(cb);  // one entry however often it is shown
  // An earlier message without a close button may have left this entry. With both removed, the new
  // one goes on top and is the only one of the dialog.
  back->RemoveBackButtonEvent(BackButtonCallback::Of(this, &PopupUIController::IgnoreBackButton));
  back->SetBackButtonEvent(cb);
}

PopupUIController& PopupUIController::SetOnUI_ChangeKey(const std::string& titleKey, const std::string& scriptKey,
                                                        const std::string& okButtonKey,
                                                        std::function<void()> okButtonAction) {
  Show(std::move(okButtonAction));
  ShowKey(titleText, titleKey);
  ShowKey(messageText, scriptKey);
  ShowKey(okLabel_, okButtonKey);
  return *this;
}

PopupUIController& PopupUIController::SetOnUI(const std::string& title, const std::string& script,
                                              const std::string& okButtonStr, std::function<void()> okButtonAction) {
  Show(std::move(okButtonAction));
  ShowFixed(titleText, title);
  ShowFixed(messageText, script);
  ShowFixed(okLabel_, okButtonStr);
  return *this;
}

PopupUIController& PopupUIController::SetNegativeButton_ChangeKey(const std::string& buttonKey,
                                                                  std::function<void()> buttonAction) {
  // Show moved OK to the single place; two buttons need it back at its own. A null action makes
  // cancel simply close the dialog.
  SetPos(okButton, okButtonPos);
  if (cancelButton) cancelButton->gameObject()->SetActive(true);
  ShowKey(cancelLabel_, buttonKey);
  cancelButtonEvent = std::move(buttonAction);
  return *this;
}

PopupUIController& PopupUIController::SetNegativeButton(const std::string& buttonText,
                                                        std::function<void()> buttonAction) {
  SetPos(okButton, okButtonPos);
  if (cancelButton) cancelButton->gameObject()->SetActive(true);
  ShowFixed(cancelLabel_, buttonText);
  cancelButtonEvent = std::move(buttonAction);
  return *this;
}

PopupUIController& PopupUIController::SetIsCloseButtuon(bool isCloseButtonOn) {
  if (closeButton) closeButton->gameObject()->SetActive(isCloseButtonOn);
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  // Swaps the back handler only when the close button goes from on to off, so a repeated call with
  // false does not stack a second entry.
  if (!isCloseButtonOn && isCloseButton) {
    back->RemoveBackButtonEvent(BackButtonCallback::Of(this, &PopupUIController::BackButtonEvent));
    back->SetBackButtonEvent(BackButtonCallback::Of(this, &PopupUIController::IgnoreBackButton));
  }
  isCloseButton = isCloseButtonOn;
  return *this;
}

void PopupUIController::CloseUI() {
  // Switched off before the closing starts, so a second tap on OK or cancel does not count.
  SetPressable(false);
  ClosePanel();
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  // With the close button off, this entry was already swapped for the ignoring one, which the next
  // line removes.
  if (isCloseButton) back->RemoveBackButtonEvent(BackButtonCallback::Of(this, &PopupUIController::BackButtonEvent));
  back->RemoveBackButtonEvent(BackButtonCallback::Of(this, &PopupUIController::IgnoreBackButton));
}

void PopupUIController::IgnoreBackButton() {
  // The press took this entry off the stack; put it back.
  AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
      BackButtonCallback::Of(this, &PopupUIController::IgnoreBackButton));
}

// Running the member itself would let a nested Show overwrite the function in the middle of its
// own call.
void PopupUIController::OnOk() {
  auto action = okButtonEvent;  // the action may show the dialog again with new actions
  CloseUI();
  if (action) action();
}

// Copied before closing for the same reason as in OnOk.
void PopupUIController::OnCancel() {
  auto action = cancelButtonEvent;
  CloseUI();
  if (action) action();
}

// Close and back do nothing while the tutorial restricts touches (its gate is not None).
void PopupUIController::OnClose() {
  // Closing this way runs neither action, unlike the back key, which counts as cancel.
  if (TutorialManager::Touchable() != 0) return;
  CloseUI();
}

void PopupUIController::BackButtonEvent() {
  if (TutorialManager::Touchable() != 0) {
    // The press took this entry off the stack: it goes back, the dialog stays.
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PopupUIController::BackButtonEvent));
    return;
  }
  // Back answers like the cancel button. On a one-button message the action is null, so the dialog
  // just closes.
  auto action = cancelButtonEvent;
  CloseUI();
  if (action) action();
}
