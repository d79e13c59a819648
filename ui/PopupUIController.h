#pragma once
// The one message dialog of the game: a title, a message, an OK button and optionally a cancel
// button and a close button. It lives for the whole run; a second one removes itself.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng
class LocalizationTextSetting;

class PopupUIController final : public PanelController {
 public:
  static inline PopupUIController* Instance = nullptr;
  // The dialog, built from the layout "UI/Popup" on first use.
  static PopupUIController* Get();

  LocalizationTextSetting* titleText = nullptr;
  LocalizationTextSetting* messageText = nullptr;
  eng::Button* okButton = nullptr;
  eng::Button* cancelButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::GameObject* singleButtonAnchor = nullptr;
  glm::vec2 okButtonPos{0.0f};
  glm::vec2 singleButtonPos{0.0f};
  std::function<void()> okButtonEvent;
  std::function<void()> cancelButtonEvent;
  bool isCloseButton = false;

  // Texts by localisation key (an empty title key shows no title).
  PopupUIController& SetOnUI_ChangeKey(const std::string& titleKey, const std::string& scriptKey,
                                       const std::string& okButtonKey, std::function<void()> okButtonAction);
  // Texts as they stand.
  PopupUIController& SetOnUI(const std::string& title, const std::string& script, const std::string& okButtonStr,
                             std::function<void()> okButtonAction);
  PopupUIController& SetNegativeButton_ChangeKey(const std::string& buttonKey, std::function<void()> buttonAction);
  PopupUIController& SetNegativeButton(const std::string& buttonText, std::function<void()> buttonAction);
  PopupUIController& SetIsCloseButtuon(bool isCloseButtonOn);
  void CloseUI();

  // The buttons (also reachable by tests).
  void OnOk();
  void OnCancel();
  void OnClose();
  void BackButtonEvent();
  // While shown without a close button the dialog keeps the back key to itself (and does
  // nothing with it), so the handlers under it (the quit prompt) cannot replace the question.
  void IgnoreBackButton();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void Show(std::function<void()> okAction);
  void SetPressable(bool on);
  LocalizationTextSetting* okLabel_ = nullptr;
  LocalizationTextSetting* cancelLabel_ = nullptr;
};
