// The settings window on its own: the switches and the language panel, the game-services sign-in
// with cloud save (asking only when a copy exists), the save as text through the clipboard with
// the same check as the save tool, and the achievements reaching the profile at sign-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Clipboard.h"
#include "engine/CloudSlots.h"
#include "engine/GameServices.h"
#include "engine/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/UserData.h"
#include "tests/player/PlayedRecord.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/AchievementUIController.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupUIController.h"
#include "ui/SettingUIController.h"

namespace {

using Lang = LocalizationParsingManager::LanguageType;

struct SettingsFixture {
  uitest::StoredSettings stored;
  uitest::Env env;
  LocalizationParsingManager* loc = nullptr;
  std::filesystem::path cloudDir = stored.dir / "cloud";
  eng::FolderCloudSlots slots{cloudDir};
  eng::LocalGameServices services{cloudDir, "Tester"};
  SettingUIController* window = nullptr;

  explicit SettingsFixture(std::string language = "English") : env(std::move(language)) {}
  ~SettingsFixture() {
    eng::SetCloudSlots(nullptr);
    eng::SetGameServices(nullptr);
  }
  bool Init() {
    if (!env.app->Init()) return false;
    loc = env.MakeManager();
    eng::SetCloudSlots(&slots);
    eng::SetGameServices(&services);
    MakePlayedRecord(42);
    UserData::SaveData();
    window = SettingUIController::Get();
    return window != nullptr;
  }
  void Seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 60.0) env.app->Step(1.0 / 60.0);
  }
  // The key of the message the dialog shows; empty while it is closed.
  static std::string Dialog() {
    PopupUIController* p = PopupUIController::Instance;
    if (!p || !p->gameObject()->activeSelf() || !p->messageText) return "";
    return p->messageText->key;
  }
};

TEST(SettingUIControllerTest, NotificationPopupOnlyInKoreanAndTheCurrentLanguageOnlyClosesThePanel) {
  for (const char* language : {"English", "Korean"}) {
    SCOPED_TRACE(language);
    SettingsFixture f(language);
    ASSERT_TRUE(f.Init());
    f.window->OpenUI();
    f.Seconds(0.3);
    const bool before = UserData::GetPushNotification();
    f.window->TogglePush();
    EXPECT_NE(UserData::GetPushNotification(), before);
    EXPECT_EQ(f.window->push_On->activeSelf(), !before);
    EXPECT_EQ(f.window->push_Off->activeSelf(), before);
    const bool korean = std::string(language) == "Korean";
    EXPECT_EQ(SettingsFixture::Dialog(), korean ? (before ? "Popup_PushNO" : "Popup_PushYes") : "");
    if (PopupUIController::Instance) PopupUIController::Instance->OnOk();

    // The language in use: only the panel closes.
    const Lang current = f.loc->currentLanguage();
    f.window->ShowLocalPanel(true);
    f.Seconds(0.4);
    EXPECT_TRUE(f.window->localRectTransform->activeSelf());
    f.window->LocalSetting(static_cast<int>(current));
    f.Seconds(0.4);
    EXPECT_EQ(f.loc->currentLanguage(), current);
    EXPECT_FALSE(f.window->localRectTransform->activeSelf());
  }
  // Another language changes the language, its label and the marked button.
  SettingsFixture f("English");
  ASSERT_TRUE(f.Init());
  f.window->OpenUI();
  f.window->LocalSetting(static_cast<int>(Lang::German));
  EXPECT_EQ(f.loc->currentLanguage(), Lang::German);
  EXPECT_EQ(f.window->languageLabel->key, "Lang_Ger");
  EXPECT_TRUE(f.window->langButtons[5]->gameObject()->FindChild("Active")->activeSelf());
  EXPECT_FALSE(f.window->langButtons[1]->gameObject()->FindChild("Active")->activeSelf());

  // The links: the support mail to the configured address with the device in its body, and the
  // English pages for a language other than Korean.
  std::vector<std::string> opened;
  eng::Url::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  f.window->SendMail();
  f.window->OpenTerms();
  f.window->OpenPrivacy();
  eng::Url::SetOpener(nullptr);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].rfind("mailto:support@sandreach.example?subject=Sandreach&body=%0A%0A%0A%0A%0A%2A%2A%2A", 0), 0u)
      << opened[0];
  EXPECT_NE(opened[0].find("Device%20Model%20%3A%20"), std::string::npos);
  EXPECT_EQ(opened[1], "https://sandreach.example/legal/en/terms.html");
  EXPECT_EQ(opened[2], "https://sandreach.example/legal/en/privacy.html");
}

TEST(SettingUIControllerTest, SignInThenCloudSaveAsksOnlyWhenACopyExists) {
  SettingsFixture f;
  ASSERT_TRUE(f.Init());
  f.window->OpenUI();
  f.Seconds(0.3);
  EXPECT_TRUE(f.window->signInButton->gameObject()->activeSelf());
  EXPECT_FALSE(f.window->saveButton->gameObject()->activeSelf());
  EXPECT_EQ(f.window->cloudSaveLastTimeText->text(), "Local profile");

  f.window->LogIn();
  EXPECT_TRUE(GameServicesManager::GetIsSignIn());
  EXPECT_TRUE(UserData::GetSignIn());
  EXPECT_EQ(SettingsFixture::Dialog(), "") << "no copy: nothing is offered";
  EXPECT_FALSE(f.window->signInButton->gameObject()->activeSelf());
  EXPECT_TRUE(f.window->saveButton->gameObject()->activeSelf());
  EXPECT_EQ(f.window->cloudSaveLastTimeText->text(), SettingUIController::kNoCloudTime);
  EXPECT_FALSE(f.window->loadButton->interactable);

  f.window->CloudSaveButton();  // no copy yet: no question
  EXPECT_EQ(SettingsFixture::Dialog(), "Pop_Saveok");
  EXPECT_TRUE(std::filesystem::exists(f.cloudDir / "EgyptData"));
  EXPECT_TRUE(f.window->loadButton->interactable);
  EXPECT_EQ(f.window->cloudSaveLastTimeText->text(), PlatformCloudSave::GetInstance().LastSaveTimeText());
  PopupUIController::Instance->OnOk();
  f.Seconds(0.3);

  // Now a copy exists: asked first (yes / no); "no" leaves the copy as it was.
  const auto before = std::filesystem::last_write_time(f.cloudDir / "EgyptData");
  UserData::GetPlayerData().gem = 43;
  f.window->CloudSaveButton();
  PopupUIController* p = PopupUIController::Instance;
  ASSERT_TRUE(p->cancelButton->gameObject()->activeSelf()) << "no question was asked";
  p->OnCancel();
  f.Seconds(0.3);
  EXPECT_EQ(std::filesystem::last_write_time(f.cloudDir / "EgyptData"), before);
  f.window->CloudSaveButton();
  p->OnOk();
  int gems = 0;
  f.slots.Load(
      "EgyptData", false, [&](std::vector<uint8_t> b) { gems = UserData::ByteArrayToObject(b)->gem; }, nullptr);
  EXPECT_EQ(gems, 43);
}

TEST(SettingUIControllerTest, SaveTextGoesThroughTheClipboardAndABadTextChangesNothing) {
  SettingsFixture f;
  ASSERT_TRUE(f.Init());
  f.window->OpenUI();
  f.window->ExportSaveText();
  EXPECT_EQ(f.window->lastTextMessageKey, "SaveText_copied");
  ASSERT_TRUE(eng::Clipboard::GetText());
  EXPECT_EQ(*eng::Clipboard::GetText(), eng::GetSettings().GetString(UserData::kGameDataKey));
  const std::string mine = *eng::Clipboard::GetText();

  // Texts the save tool refuses: not Base64, Base64 of no record, a record before the tutorial.
  std::unique_ptr<PlayerStat> keep = std::move(UserData::playerData);
  UserData::Initialize();
  const std::string notBegun = UserData::ToStoredText(UserData::GetPlayerData());
  UserData::playerData = std::move(keep);
  for (const std::string& bad : {std::string("not a save at all!"), std::string("AAAAAAAA"), notBegun}) {
    eng::Clipboard::SetText(bad);
    f.window->ImportSaveText();
    EXPECT_EQ(f.window->lastTextMessageKey, "SaveText_invalid") << bad.substr(0, 20);
    EXPECT_EQ(eng::GetSettings().GetString(UserData::kGameDataKey), mine);
  }
  eng::Clipboard::SetText("");
  f.window->ImportSaveText();
  EXPECT_EQ(f.window->lastTextMessageKey, "SaveText_empty");

  // Another device's save, pasted with a line break: asked, then taken over; the replaced
  // record is the backup.
  MakePlayedRecord(7);
  const std::string other = UserData::ToStoredText(UserData::GetPlayerData());
  MakePlayedRecord(42);
  UserData::SaveData();
  eng::Clipboard::SetText(other + "\n");
  f.window->ImportSaveText();
  EXPECT_EQ(f.window->lastTextMessageKey, "SaveText_import_txt");
  EXPECT_EQ(UserData::GetPlayerData().gem, 42) << "nothing changes before the player says yes";
  PopupUIController::Instance->OnOk();
  EXPECT_EQ(f.window->lastTextMessageKey, "SaveText_imported");
  EXPECT_EQ(UserData::GetPlayerData().gem, 7);
  EXPECT_EQ(eng::GetSettings().GetString(UserData::kGameDataKey), other);
  EXPECT_EQ(UserData::FromStoredText(eng::GetSettings().GetString(UserData::kBackupKey))->gem, 42);
}

TEST(SettingUIControllerTest, AnAchievementEarnedSignedOutReachesTheProfileAtTheNextSignIn) {
  SettingsFixture f;
  ASSERT_TRUE(f.Init());
  GameServicesManager::Initialized();
  UserData::GetPlayerData().isAchievement_StepByStep = false;
  GameServicesManager::GetAchievement_Step_By_Step();
  EXPECT_TRUE(UserData::GetPlayerData().isAchievement_StepByStep);
  EXPECT_FALSE(GameServicesManager::IsReported(GameServicesManager::Achievement::Step_By_Step));
  int completed = 0;
  GameServicesManager::SignIn([&](bool ok) { completed += ok; });
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(GameServicesManager::IsReported(GameServicesManager::Achievement::Step_By_Step));
  EXPECT_FALSE(GameServicesManager::IsReported(GameServicesManager::Achievement::Millionaire));
  std::stringstream profile;
  profile << std::ifstream(f.services.ProfilePath()).rdbuf();
  EXPECT_NE(profile.str().find("achievement=sandreach.step_by_step"), std::string::npos) << profile.str();
  // Signed in already: nothing happens, the callback is not called.
  GameServicesManager::SignIn([&](bool) { ++completed; });
  EXPECT_EQ(completed, 1);

  // The panel shows the one earned medal.
  GameServicesManager::ShowAchievementsUI();
  f.Seconds(0.3);
  AchievementUIController* panel = AchievementUIController::Instance;
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->rows[0].earned->activeSelf());
  EXPECT_FALSE(panel->rows[0].locked->activeSelf());
  EXPECT_FALSE(panel->rows[2].earned->activeSelf());
  // Reached by the record itself: the gold per second event grants it.
  UserData::events.millionaireReached.Invoke();
  EXPECT_TRUE(GameServicesManager::IsReported(GameServicesManager::Achievement::Millionaire));
  EXPECT_TRUE(panel->rows[2].earned->activeSelf());
}

}  // namespace

namespace {

// Save times written by other devices: the invariant form first, then the usual others; what
// fits none is refused rather than guessed.
TEST(PlatformCloudSaveTest, SaveTimesOfOtherDevicesAreReadTolerantly) {
  struct Case {
    const char* text;
    const char* shown;  // as the settings window shows it; null: refused
  };
  const Case cases[] = {
      {"2026/12/25 23:00:00", "2026/12/25 23:00:00"},
      {"2026-12-25 09:05:07", "2026/12/25 09:05:07"},
      {"2026.12.25 09:05", "2026/12/25 09:05:00"},
      {"2026-12-25T09:05:07.123Z", "2026/12/25 09:05:07"},
      {"12/25/2026 23:00:00", "2026/12/25 23:00:00"},
      {" 2026/1/5 7:08:09 ", "2026/01/05 07:08:09"},
      {"2026/12/25", "2026/12/25 00:00:00"},
      {"2025/02/29 10:00:00", nullptr},
      {"2026/13/01 10:00:00", nullptr},
      {"25/12/26 10:00", nullptr},
      {"yesterday", nullptr},
      {"", nullptr},
      {"2026/12/25 24:00:00", nullptr},
      {"2026/12/25 10:00:00 extra", nullptr},
  };
  for (const Case& c : cases) {
    auto t = PlatformCloudSave::ParseSaveTime(c.text);
    if (!c.shown) {
      EXPECT_FALSE(t) << c.text;
      continue;
    }
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->Format("yyyy/MM/dd HH:mm:ss"), c.shown) << c.text;
  }
}

}  // namespace
