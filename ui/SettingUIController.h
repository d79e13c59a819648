#pragma once
// The settings window of the game scene: the music, sound-effect and notification switches, the
// language choice, the game-services sign-in with cloud save and load, the saved game as a text
// (copied to and read from the clipboard), the support mail, the terms and privacy pages and the
// version. Opened by the HUD's settings button.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Tween.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng
class LocalizationTextSetting;

class SettingUIController final : public PanelController {
 public:
  static inline SettingUIController* Instance = nullptr;
  // The window, built from the layout "UI/Setting" on first use; it lives with the game scene.
  static SettingUIController* Get();

  static constexpr const char* kNoCloudTime = "----/--/-- --:--:--";
  static constexpr float kSlideTime = 0.3f;
  static constexpr const char* kVersion = "1.0.0";

  eng::Button* closeButton = nullptr;
  eng::Button* musicButton = nullptr;
  eng::Button* sfxButton = nullptr;
  eng::Button* pushButton = nullptr;
  eng::Button* notationButton = nullptr;
  eng::Button* analyticsButton = nullptr;
  eng::Button* mailButton = nullptr;
  eng::GameObject *music_On = nullptr, *music_Off = nullptr;
  eng::GameObject *analytics_On = nullptr, *analytics_Off = nullptr;
  eng::Text* notationText = nullptr;
  eng::GameObject *sfX_On = nullptr, *sfx_Off = nullptr;
  eng::GameObject *push_On = nullptr, *push_Off = nullptr;
  eng::Button* signInButton = nullptr;
  eng::Button* saveButton = nullptr;
  eng::Button* loadButton = nullptr;
  eng::Text* cloudSaveLastTimeText = nullptr;
  eng::Button* exportButton = nullptr;
  eng::Button* importButton = nullptr;
  eng::Text* versionText = nullptr;
  eng::Button* languageButton = nullptr;
  eng::GameObject* localRectTransform = nullptr;  // the sliding language panel
  std::array<eng::Button*, 12> langButtons{};
  LocalizationTextSetting* languageLabel = nullptr;
  eng::Button* termsButton = nullptr;
  eng::Button* privacyButton = nullptr;

  void OpenUI();
  void CloseUI();
  void LogIn();
  void LocalSetting(int type);
  void ShowLocalPanel(bool isShow);

  // The switches.
  void ToggleMusic();
  void ToggleSfx();
  void TogglePush();
  // The next way of writing big numbers (units, scientific, engineering), kept in the settings.
  void NextNotation();
  void ToggleAnalytics();
  static constexpr const char* kNotationKey = "NumberNotation";
  // The stored choice, applied at start.
  static void ApplyStoredNotation();
  // Cloud save and load (each asks first when a copy exists).
  void CloudSaveButton();
  void CloudLoadButton();
  // The saved game as text: copied to the clipboard / read from it, checked and taken over.
  void ExportSaveText();
  void ImportSaveText();
  void SendMail();
  void OpenTerms();
  void OpenPrivacy();
  void BackButtonEvent();

  // Shows the cloud state (signed in or not, the copy's time) on the buttons and the text.
  void RefreshCloud();
  // The language panel's place while shown, and where it waits out of view.
  bool isLocalPanelShown() const { return localShown_; }

  // The message of the last import or export (tests).
  std::string lastTextMessageKey;

  // The mail body (five blank lines, the device and system between star lines).
  static std::string MailBody(const std::string& model, const std::string& system);

  // Stops what pays or schedules on the running scene before a new record takes its place.
  static void HoldRunningGame();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void SetIndicators();
  void RefreshLanguage();
  void DoCloudSave();
  void DoCloudLoad();
  void TakeOverImported(const std::string& text);
  glm::vec3 panelHome_{0.0f};
  glm::vec3 panelAway_{0.0f};
  bool localShown_ = false;
  bool backRegistered_ = false;
  eng::TweenPtr slide_;
  eng::Event<>::Subscription servicesSub_;
};
