#pragma once
// The terms window of the title scene: the terms of service and the privacy policy, each in a
// scroll view with a button that opens its web page and an agree button with a check mark.
// Once both are ticked the acceptance is stored ("TermsAgree" = 1) and the title scene is told.
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace eng

class TermsUIController final : public PanelController {
 public:
  static inline TermsUIController* Instance = nullptr;
  // The window, built from the layout "UI/Terms"; it lives with the scene that builds it.
  static TermsUIController* Create();

  static constexpr const char* kTermsAgreeKey = "TermsAgree";
  static constexpr float kScrollDelay = 0.2f;

  eng::Button* termsAgreeButton = nullptr;
  eng::Button* privacyAgreeButton = nullptr;
  eng::Button* termsOpenButton = nullptr;
  eng::Button* privacyOpenButton = nullptr;
  eng::GameObject* termsCheck = nullptr;
  eng::GameObject* privacyCheck = nullptr;
  eng::ScrollRect* termsScroll = nullptr;
  eng::ScrollRect* privacyScroll = nullptr;
  bool isTerms = false;
  bool isPrivacy = false;

  // Shows the window; onAgree records the agreement in the title scene and lets it move on.
  void OpenUI(std::function<void()> onAgree = {});
  void CloseUI();
  // Both ticked and not yet recorded: store the acceptance, tell the title scene, close.
  void CheckAction();
  bool isAgreed() const { return agreed_; }

  // The agree buttons.
  void ToggleTerms();
  void TogglePrivacy();
  // The document buttons: the Korean page for Korean, else the English one (Data/links).
  void OpenTermsPage();
  void OpenPrivacyPage();
  static std::string PageAddress(const std::string& name, bool korean);
  // The back key while the window is open: nothing. The quit prompt under it would open behind
  // the window (and the title card), out of sight.
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  eng::Routine EnableScrollingAfter(float seconds);
  static void FitContent(eng::ScrollRect* scroll, eng::Text* text, std::string& shown);
  std::function<void()> onAgree_;
  bool agreed_ = false;
  bool backRegistered_ = false;
  eng::Text* termsText_ = nullptr;
  eng::Text* privacyText_ = nullptr;
  std::string termsShown_, privacyShown_;
};
