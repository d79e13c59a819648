/*
 * Builds and runs the settings window. Get builds the layout when no live window exists, Awake
 * finds and wires the widgets, and OpenUI brings them up to date each time the window is shown.
 * The switches keep no state here: a handler changes the value at its owner and SetIndicators
 * reads it back. Cloud load and text import both replace the player's record, so the running game
 * is held and the scene restarts once the player confirms the message. backRegistered_ must match
 * whether the window's entry is on the back-button stack.
 */
#include "ui/SettingUIController.h"

#include <sys/utsname.h>

#include <pugixml.hpp>

#include "core/Ulimf.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/GameServices.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Tweens.h"
#include "engine/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/LoadingUIController.h"
#include "game/SceneLoadManager.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/QuestController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/IngameUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupFunction.h"
#include "ui/PopupUIController.h"
#include "ui/TermsUIController.h"

namespace {

using Lang = LocalizationParsingManager::LanguageType;

// Indexed by the LanguageType value, which is also the number in the button names
// LanguagePanel/Lang0 to Lang11. The three orders must stay the same, or a button would pick one
// language and the label name another.
constexpr const char* kLanguageLabels[12] = {"Lang_Kor",     "Lang_Eng",    "Lang_Jpn", "Lang_Zh-Hans",
                                             "Lang_Zh-Hant", "Lang_Ger",    "Lang_IT",  "Lang_Spn",
                                             "Lang_Frn",     "Lang_Por-Br", "Lang_Tie", "Lang_Rus"};

// A missing node is logged and returned as null. The code using these widgets tests for null, so a
// gap in the layout costs one control and not the whole window.
eng::GameObject* Node(eng::GameObject* root, const std::string& path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) eng::Log::Error("the Setting layout has no " + path);
  return g;
}

// Null has two causes: the node is missing, which Node logs, or the node lacks the component,
// which is not logged here.
template <class T>
T* At(eng::GameObject* root, const std::string& path) {
  eng::GameObject* g = Node(root, path);
  return g ? g->GetComponent<T>() : nullptr;
}

LocalizationParsingManager* Loc() { return LocalizationParsingManager::instance(); }

// Empty when there is no language table or the key has no text; RefreshCloud relies on this to
// fall back to another name.
std::string Text(const std::string& key) {
  auto* m = Loc();
  auto s = m ? m->LocalizationText(key) : std::nullopt;
  return s ? *s : std::string();
}

void Overlay(bool on) {
  if (LoadingUIController::Instance) LoadingUIController::Instance->SetOnOffUI(on);
}

// Shows a one-button message; ok is handed to the confirm button, which is how the restart waits
// for the player after a record was replaced.
void Tell(const std::string& key, std::function<void()> ok = nullptr) {
  if (auto* p = PopupUIController::Get())
    p->SetOnUI_ChangeKey("", key, "Button_confirm", std::move(ok)).SetIsCloseButtuon(false);
}

// The game starts over on the record just taken over.
void RestartOnNewRecord() {
  if (TimeServer* time = TimeServer::Existing()) time->EventClear();
  SceneLoadManager::ChangeCIScene();
  if (QuestController::Instance) QuestController::Instance->QuestReset();
}

void SetActive(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
void SetActive(eng::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

// pugixml answers a lookup that finds nothing with an empty handle, so a missing links element,
// support entry or mail attribute all end as an empty string, which SendMail tests for.
std::string SupportAddress() {
  auto text = eng::Resources::LoadText("Data/links");
  pugi::xml_document doc;
  if (!text || !doc.load_string(text->c_str())) {
    eng::Log::Error("the link table Data/links is missing or malformed");
    return {};
  }
  return doc.child("links").find_child_by_attribute("link", "name", "support").attribute("mail").as_string();
}

}  // namespace

// Instance is not assigned here: OnEngineCreate stores it when the component is added. An Instance
// that is no longer alive counts as none, so the window is built again.
SettingUIController* SettingUIController::Get() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Setting");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("SettingUI");
  if (!panel) {
    eng::Log::Error("the Setting layout has no SettingUI");
    return nullptr;
  }
  panel->AddComponent<SettingUIController>();
  return Instance;
}

// Turns down a second window while another is alive; a dead one left in Instance is simply
// replaced.
bool SettingUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

// The back-button entry refers to this object, so it must not outlive it. Instance is cleared only
// if it still points here, because a newer window may have taken its place.
void SettingUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &SettingUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void SettingUIController::Awake() {
  PanelController::Awake();
  // The paths below are relative to the popup anchor when the panel has one, otherwise to the
  // panel itself.
  eng::GameObject* r = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(r, "CloseButton");
  musicButton = At<eng::Button>(r, "Left/MusicRow/MusicButton");
  sfxButton = At<eng::Button>(r, "Left/SfxRow/SfxButton");
  pushButton = At<eng::Button>(r, "Left/PushRow/PushButton");
  music_On = Node(r, "Left/MusicRow/MusicButton/On");
  music_Off = Node(r, "Left/MusicRow/MusicButton/Off");
  sfX_On = Node(r, "Left/SfxRow/SfxButton/On");
  sfx_Off = Node(r, "Left/SfxRow/SfxButton/Off");
  push_On = Node(r, "Left/PushRow/PushButton/On");
  push_Off = Node(r, "Left/PushRow/PushButton/Off");
  notationButton = At<eng::Button>(r, "Left/NotationRow/NotationButton");
  notationText = At<eng::Text>(r, "Left/NotationRow/NotationButton/Text");
  analyticsButton = At<eng::Button>(r, "Left/AnalyticsRow/AnalyticsButton");
  analytics_On = Node(r, "Left/AnalyticsRow/AnalyticsButton/On");
  analytics_Off = Node(r, "Left/AnalyticsRow/AnalyticsButton/Off");
  languageButton = At<eng::Button>(r, "Left/LanguageRow/LanguageButton");
  languageLabel = At<LocalizationTextSetting>(r, "Left/LanguageRow/LanguageButton/Text");
  signInButton = At<eng::Button>(r, "Right/CloudBox/SignInButton");
  saveButton = At<eng::Button>(r, "Right/CloudBox/SaveButton");
  loadButton = At<eng::Button>(r, "Right/CloudBox/LoadButton");
  cloudSaveLastTimeText = At<eng::Text>(r, "Right/CloudBox/CloudTimeText");
  exportButton = At<eng::Button>(r, "Right/TextBox/ExportButton");
  importButton = At<eng::Button>(r, "Right/TextBox/ImportButton");
  mailButton = At<eng::Button>(r, "Bottom/MailButton");
  termsButton = At<eng::Button>(r, "Bottom/TermsButton");
  privacyButton = At<eng::Button>(r, "Bottom/PrivacyButton");
  versionText = At<eng::Text>(r, "Bottom/VersionText");
  localRectTransform = Node(r, "LanguagePanel");
  // The index i is the language number: it names the button here and is what its click passes to
  // LocalSetting.
  for (int i = 0; i < 12; ++i) langButtons[i] = At<eng::Button>(r, "LanguagePanel/Lang" + std::to_string(i));

  if (versionText) versionText->SetText(std::string("v") + kVersion);
  SetIndicators();
  // Skips buttons that were not found, so the remaining ones still get their handlers.
  auto wire = [](eng::Button* b, std::function<void()> f) {
    if (b) b->onClick.AddListener(std::move(f));
  };
  wire(closeButton, [this] { CloseUI(); });
  wire(musicButton, [this] { ToggleMusic(); });
  wire(sfxButton, [this] { ToggleSfx(); });
  wire(pushButton, [this] { TogglePush(); });
  wire(notationButton, [this] { NextNotation(); });
  wire(analyticsButton, [this] { ToggleAnalytics(); });
  wire(languageButton, [this] { ShowLocalPanel(true); });
  wire(signInButton, [this] { LogIn(); });
  wire(saveButton, [this] { CloudSaveButton(); });
  wire(loadButton, [this] { CloudLoadButton(); });
  wire(exportButton, [this] { ExportSaveText(); });
  wire(importButton, [this] { ImportSaveText(); });
  wire(mailButton, [this] { SendMail(); });
  wire(termsButton, [this] { OpenTerms(); });
  wire(privacyButton, [this] { OpenPrivacy(); });
  for (int i = 0; i < 12; ++i) wire(langButtons[i], [this, i] { LocalSetting(i); });

  // The language panel waits two panel heights up, hidden.
  if (localRectTransform) {
    // The home place must be read before the panel is moved. From a home of (0, 0, 0) the waiting
    // place is (0, 940, 0).
    panelHome_ = localRectTransform->transform().localPosition();
    panelAway_ = panelHome_ + glm::vec3(0.0f, 2.0f * 470.0f, 0.0f);
    localRectTransform->transform().SetLocalPosition(panelAway_);
    localRectTransform->SetActive(false);
  }
  // Sign-in changes that arrive while the window is closed are ignored, since OpenUI calls
  // RefreshCloud anyway.
  servicesSub_ = GameServicesManager::changed.Subscribe([this] {
    if (isOpen()) RefreshCloud();
  });
  // Awake leaves the window closed: scaled to nothing, transparent and inactive until OpenUI calls
  // SetOnPanel.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Draws each switch from its owner's present value, so it can be called after any change,
// including one that did not take effect. The audio values are mute flags and are inverted: not
// muted shows the On node.
void SettingUIController::SetIndicators() {
  const bool music = !AudioManager::IsBgmMute(), sfx = !AudioManager::IsSfxMute();
  const bool push = UserData::GetPushNotification();
  SetActive(music_On, music);
  SetActive(music_Off, !music);
  SetActive(sfX_On, sfx);
  SetActive(sfx_Off, !sfx);
  SetActive(push_On, push);
  SetActive(push_Off, !push);
  const bool analytics = AnalyticsManager::Enabled();
  SetActive(analytics_On, analytics);
  SetActive(analytics_Off, !analytics);
  // The button shows a sample in the chosen notation.
  static const Ulimf kSample = [] {
    // The list is cleared so that it holds exactly these four groups, whatever a new Ulimf starts
    // with. The number is built once, but its text is made on each call because it depends on the
    // notation in force.
    Ulimf u;
    u.intList.clear();
    for (int32_t g : {0, 0, 456, 123}) u.intList.push_back(g);
    return u;
  }();
  if (notationText) notationText->SetText(Ulimf::UlimfToString(kSample));
}

void SettingUIController::ApplyStoredNotation() {
  const int stored = eng::GetSettings().GetInt(kNotationKey, 0);
  // A stored value outside 0 to 2 is not cast to the enum: 7 or -1 becomes 0, the same as when
  // nothing is stored.
  Ulimf::SetNotation(static_cast<Ulimf::Notation>(stored >= 0 && stored <= 2 ? stored : 0));
}

void SettingUIController::NextNotation() {
  // Steps through 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0. The 3 must match the number of
  // notations and the upper bound in ApplyStoredNotation.
  const int next = (static_cast<int>(Ulimf::notation()) + 1) % 3;
  Ulimf::SetNotation(static_cast<Ulimf::Notation>(next));
  eng::GetSettings().SetInt(kNotationKey, next);
  eng::GetSettings().Save();
  SetIndicators();
  // Every counter follows at once; prices and figures in windows as they are next laid out.
  if (IngameUIController::Instance) IngameUIController::Instance->NotationChanged();
}

void SettingUIController::ToggleAnalytics() {
  AnalyticsManager::SetEnabled(!AnalyticsManager::Enabled());
  SetIndicators();
}

void SettingUIController::OpenUI() {
  eng::Log::Info("settings window open");
  SetOnPanel(true);
  SetIndicators();
  RefreshCloud();
  // RefreshCloud has just drawn what is already known; this query may change it, so both outcomes
  // draw again.
  PlatformCloudSave::GetInstance().GetIsGameData(
      UserData::kCloudFileName, [this] { RefreshCloud(); }, [this] { RefreshCloud(); });
  if (localRectTransform) {
    // A slide still running from the last visit would go on moving the panel after it is put back,
    // so it is stopped first.
    if (slide_) slide_->Kill();
    localRectTransform->transform().SetLocalPosition(panelAway_);
    localRectTransform->SetActive(false);
    localShown_ = false;
  }
  RefreshLanguage();
  // Opening an already open window must not put a second entry on the back-button stack.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &SettingUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void SettingUIController::CloseUI() {
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &SettingUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  ClosePanel();
}

void SettingUIController::BackButtonEvent() {
  // The press took this entry off the stack.
  backRegistered_ = false;
  // With the language panel out, a press closes only that panel, and the entry is registered again
  // so that the next press can close the window.
  if (localShown_) {
    ShowLocalPanel(false);
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &SettingUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  // ClosePanel and not CloseUI: the entry is already gone, so there is nothing left to remove.
  ClosePanel();
}

// Signed out, only the sign-in button shows and the text names the service. Signed in, save and
// load replace it and the text is the copy's time, or the dashes of kNoCloudTime when there is no
// copy. Load stays visible without a copy but cannot be pressed. With no game service at all the
// text is empty.
void SettingUIController::RefreshCloud() {
  const bool signedIn = GameServicesManager::GetIsSignIn();
  const PlatformCloudSave& cloud = PlatformCloudSave::GetInstance();
  SetActive(signInButton, !signedIn);
  SetActive(saveButton, signedIn);
  SetActive(loadButton, signedIn);
  if (loadButton) loadButton->interactable = signedIn && cloud.isExistSaveData;
  std::string text;
  if (signedIn) {
    text = cloud.isExistSaveData ? cloud.LastSaveTimeText() : kNoCloudTime;
  } else if (eng::GameServices* s = eng::GetGameServices()) {
    // The service's name in the player's language when the texts have one.
    text = Text("Service_" + s->ServiceId());
    if (text.empty()) text = s->ServiceName();
  }
  // Set only when it differs, so repeated refreshes leave an unchanged text alone.
  if (cloudSaveLastTimeText && cloudSaveLastTimeText->text() != text) cloudSaveLastTimeText->SetText(text);
}

void SettingUIController::RefreshLanguage() {
  auto* m = Loc();
  // Without a language table the current language is taken as 1, whose label is Lang_Eng.
  const int current = m ? static_cast<int>(m->currentLanguage()) : 1;
  for (int i = 0; i < 12; ++i)
    if (langButtons[i])
      if (eng::GameObject* active = langButtons[i]->gameObject()->FindChild("Active")) active->SetActive(i == current);
  if (languageLabel && current >= 0 && current < 12) languageLabel->ChangeKey(kLanguageLabels[current]);
}

void SettingUIController::ToggleMusic() {
  // With no audio manager nothing is switched, and the indicators go on showing the unchanged
  // state.
  if (AudioManager* a = AudioManager::GetSharedInstance()) a->SetMute(!AudioManager::IsBgmMute());
  SetIndicators();
}

void SettingUIController::ToggleSfx() {
  if (AudioManager* a = AudioManager::GetSharedInstance()) a->SetSfxMute(!AudioManager::IsSfxMute());
  SetIndicators();
}

void SettingUIController::TogglePush() {
  const bool on = !UserData::GetPushNotification();
  UserData::SetPushNotification(on);
  SetIndicators();
  // The setting changes whatever the language; only this notice is limited to Korean.
  if (auto* m = Loc(); m && m->currentLanguage() == Lang::Korean) PopupFunction::PushNoti(on);
}

// Slides the language panel in or out. It is activated before sliding in, or the movement could
// not be seen, and deactivated only when sliding out has finished. localShown_ changes at once, so
// the back button acts on the state being moved to and not on the animation.
void SettingUIController::ShowLocalPanel(bool isShow) {
  if (!localRectTransform) return;
  // A hide still under way would otherwise pull against the new slide and deactivate the panel at
  // its end.
  if (slide_) slide_->Kill();
  localShown_ = isShow;
  if (isShow) localRectTransform->SetActive(true);
  eng::GameObject* panel = localRectTransform;
  slide_ = eng::Tweens::MoveLocal(panel, isShow ? panelHome_ : panelAway_, kSlideTime);
  // Runs on real time, so the panel still moves while game time is stopped.
  slide_->SetEase(eng::Ease::InBack).SetRealtime(true);
  if (!isShow) slide_->OnComplete([panel] { panel->SetActive(false); });
}

// An unknown number or the language already in use changes nothing, but the panel still closes.
void SettingUIController::LocalSetting(int type) {
  auto* m = Loc();
  if (m && type >= 0 && type < 12 && static_cast<int>(m->currentLanguage()) != type) {
    m->ChangeLanguage(static_cast<Lang>(type));
    RefreshLanguage();
  }
  ShowLocalPanel(false);
}

// ---- game services and the cloud ----

void SettingUIController::LogIn() {
  // The overlay stays up over both steps, sign-in and the search for a copy, so each way out below
  // has to take it down: sign-in failed, copy found, no copy found.
  Overlay(true);
  GameServicesManager::SignIn([this](bool ok) {
    UserData::SetSignIn(ok);
    if (!ok) {
      Overlay(false);
      if (auto* p = PopupUIController::Get())
        p->SetOnUI_ChangeKey("Pop_Networkerror", "Pop_Networkerror_txt", "Button_confirm", nullptr);
      return;
    }
    PlatformCloudSave& cloud = PlatformCloudSave::GetInstance();
    // The reference is to the shared instance and not to a local object, so the callback can still
    // use it after this function has returned. A copy that is found is offered for loading
    // straight away; without one the window only refreshes.
    cloud.GetIsGameData(
        UserData::kCloudFileName,
        [this, &cloud] {
          RefreshCloud();
          Overlay(false);
          PopupFunction::LoadNoti([this] { DoCloudLoad(); }, nullptr, cloud.lastSaveTime);
        },
        [this] {
          RefreshCloud();
          Overlay(false);
        });
  });
}

// Queries the cloud, then decides on isExistSaveData as it stands right after the call. An
// existing copy leads to a question that shows its time; with none there is nothing to replace, so
// saving starts without asking.
void SettingUIController::CloudSaveButton() {
  PlatformCloudSave& cloud = PlatformCloudSave::GetInstance();
  cloud.GetIsGameData(UserData::kCloudFileName, {}, {});
  if (cloud.isExistSaveData)
    PopupFunction::SaveNoti([this] { DoCloudSave(); }, cloud.lastSaveTime);
  else
    DoCloudSave();
}

void SettingUIController::DoCloudSave() {
  Overlay(true);
  // Stored here first; the player asked for this copy, so it replaces one that holds more play.
  UserData::SaveData(false, false);
  UserData::CloudSave(
      UserData::ObjectToByteArray(UserData::GetPlayerData()), "", true, {},
      [this] {
        // Asks again so that RefreshCloud shows the time of the copy just written and enables the
        // load button.
        PlatformCloudSave::GetInstance().GetIsGameData(UserData::kCloudFileName, {}, {});
        RefreshCloud();
        Overlay(false);
        PopupFunction::SaveSuccess();
      },
      [] {
        Overlay(false);
        PopupFunction::SaveFailed();
      },
      true);
}

// Mirrors CloudSaveButton: the question, with the copy's time, comes only when a copy is known.
void SettingUIController::CloudLoadButton() {
  PlatformCloudSave& cloud = PlatformCloudSave::GetInstance();
  cloud.GetIsGameData(UserData::kCloudFileName, {}, {});
  if (cloud.isExistSaveData)
    PopupFunction::LoadNoti([this] { DoCloudLoad(); }, [] { Overlay(false); }, cloud.lastSaveTime);
  else
    DoCloudLoad();
}

// Hands CloudLoad three steps: hold the running game, report success, report failure. On success
// the restart is tied to the confirm button, so the scene changes only after the player has read
// the message.
void SettingUIController::DoCloudLoad() {
  Overlay(true);
  UserData::CloudLoad(
      UserData::kCloudFileName, true, [] { HoldRunningGame(); },
      [] {
        Overlay(false);
        eng::Log::Info("cloud copy taken over; the game restarts on it");
        Tell("Pop_Loadok", RestartOnNewRecord);
      },
      [] {
        Overlay(false);
        // A copy that cannot be read (or has not begun the game) changed nothing: say so.
        const auto why = UserData::lastCloudFailure;
        if (why == UserData::CloudFailure::Unreadable || why == UserData::CloudFailure::NotBegun)
          Tell("Cloud_unreadable");
        else
          PopupFunction::LoadFailed();
      });
}

// Clears the time server's events and switches off the objects that could still pay into the
// record. They are looked up by name, and those not in the scene are skipped. Nothing here
// switches them on again, so a caller must follow with RestartOnNewRecord, as load and import do
// through their message.
void SettingUIController::HoldRunningGame() {
  if (TimeServer* time = TimeServer::Existing()) time->EventClear();
  for (const char* payer : {"GameManager", "SolarPowerManager", "AutoTapManager", "TapRewardManager"})
    if (eng::GameObject* g = eng::GameObject::Find(payer)) g->SetActive(false);
}

// ---- the saved game as text ----

void SettingUIController::ExportSaveText() {
  UserData::SaveData(false, false);
  const std::string text = UserData::ToStoredText(UserData::GetPlayerData());
  // An empty text counts as a failure and is never sent to the clipboard, so what the player had
  // copied before stays there.
  const bool ok = !text.empty() && eng::Clipboard::SetText(text);
  lastTextMessageKey = ok ? "SaveText_copied" : "SaveText_copyfailed";
  eng::Log::Info(ok ? "save text copied to the clipboard (" + std::to_string(text.size()) + " characters)"
                    : std::string("save text not copied"));
  Tell(lastTextMessageKey);
}

void SettingUIController::ImportSaveText() {
  std::optional<std::string> clip = eng::Clipboard::GetText();
  std::string text = clip ? *clip : std::string();
  // Pasted texts often carry a line break or spaces around them.
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  // For two spaces, "abc" and a line break, first is 2 and last is 4, so three characters from
  // position 2 are kept. A text of nothing but blanks has no first character and becomes empty.
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  if (text.empty()) {
    lastTextMessageKey = "SaveText_empty";
    Tell(lastTextMessageKey);
    return;
  }
  // Checked as the save tool checks it before anything is asked or changed.
  std::string why;
  // The size is tested first, so an oversized paste is never parsed. Too large and unreadable both
  // leave record null and share the refusal below.
  auto record = text.size() <= UserData::kMaxStoredTextBytes ? UserData::FromStoredText(text, &why) : nullptr;
  if (!record || !UserData::PassesValidityTest(*record, true)) {
    eng::Log::Warning("save text refused: " + (record ? std::string("the record has not begun the game") : why));
    lastTextMessageKey = "SaveText_invalid";
    Tell(lastTextMessageKey);
    return;
  }
  lastTextMessageKey = "SaveText_import_txt";
  // The text is captured by value: the question is answered after this function has returned, and
  // the clipboard may hold something else by then. What is taken over is the text that was
  // checked.
  if (auto* p = PopupUIController::Get())
    p->SetOnUI_ChangeKey("SaveText_import", "SaveText_import_txt", "Button_Yes",
                         [this, text] { TakeOverImported(text); })
        .SetNegativeButton_ChangeKey("Button_No", nullptr)
        .SetIsCloseButtuon(false);
}

void SettingUIController::TakeOverImported(const std::string& text) {
  std::string error;
  // The check is repeated by the replacement itself; the running game stops only once it passed.
  auto record = UserData::FromStoredText(text);
  // Refusing here needs no restart, because the running game has not been held yet.
  if (!record || !UserData::PassesValidityTest(*record, true)) {
    lastTextMessageKey = "SaveText_invalid";
    Tell(lastTextMessageKey);
    return;
  }
  HoldRunningGame();
  if (!UserData::ReplaceStoredRecord(eng::GetSettings(), text, &error)) {
    eng::Log::Error("save text not imported: " + error);
    lastTextMessageKey = "SaveText_invalid";
    // The game is already held at this point, so even a failed replacement ends in a restart;
    // without it the switched-off objects would stay off.
    Tell(lastTextMessageKey, RestartOnNewRecord);
    return;
  }
  // The replacement worked on the stored record; loading brings it into memory before the restart
  // that follows the player's confirmation.
  UserData::LoadData();
  eng::Log::Info("save text imported; the replaced record is kept as the backup");
  lastTextMessageKey = "SaveText_imported";
  Tell(lastTextMessageKey, RestartOnNewRecord);
}

// ---- links ----

std::string SettingUIController::MailBody(const std::string& model, const std::string& system) {
  return "\n\n\n\n\n*********\nDevice Model : " + model + "\n\nDevice OS : " + system + "\n\n*********";
}

void SettingUIController::SendMail() {
  struct utsname u {};
  std::string model = "Desktop", system = "Unknown";
  // uname returns 0 on success. A machine of "x86_64" with system "Linux" and release "6.1" gives
  // "Desktop x86_64" and "Linux 6.1"; on failure the defaults above are sent.
  if (::uname(&u) == 0) {
    model = std::string("Desktop ") + u.machine;
    system = std::string(u.sysname) + " " + u.release;
  }
  const std::string address = SupportAddress();
  // Without an address no mail window is opened; the player sees nothing and the log tells why.
  if (address.empty()) {
    eng::Log::Error("Data/links has no support mail address");
    return;
  }
  eng::Url::OpenMail(address, Text("Game_title"), MailBody(model, system));
}

void SettingUIController::OpenTerms() {
  auto* m = Loc();
  // A missing language table counts as not Korean, and an empty page address opens nothing.
  if (std::string url = TermsUIController::PageAddress("terms", m && m->currentLanguage() == Lang::Korean);
      !url.empty())
    eng::Url::Open(url);
}

void SettingUIController::OpenPrivacy() {
  auto* m = Loc();
  // Follows the same language and empty-address rules as OpenTerms.
  if (std::string url = TermsUIController::PageAddress("privacy", m && m->currentLanguage() == Lang::Korean);
      !url.empty())
    eng::Url::Open(url);
}
