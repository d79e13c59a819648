/*
 * Turns each standard message into calls on the one shared dialog: Confirm for a single button,
 * YesNo for two, and direct SetOnUI chains where the finished text is passed in. When no dialog
 * can be had, the message is dropped and its actions do not run. Order counts in every chain:
 * showing the dialog resets it, so the negative button, the replaced marks and the switched-off
 * close button must come after it.
 */
#include "ui/PopupFunction.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/SceneLoadManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "quests/QuestController.h"
#include "shop/ShopUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupUIController.h"

namespace {

// Without a manager, or without a text for the key, the result is an empty string and not the key.
std::string Loc(const std::string& key) {
  auto* m = LocalizationParsingManager::instance();
  auto s = m ? m->LocalizationText(key) : std::nullopt;
  return s ? *s : std::string();
}

// The search resumes behind each inserted text, so a replacement that contains the mark is not
// replaced again: "a*b" with "*" to "**" gives "a**b". The mark must not be empty, as an empty one
// matches everywhere and the loop would not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
  return s;
}

PopupUIController* Dialog() { return PopupUIController::Get(); }

void Confirm(const std::string& titleKey, const std::string& scriptKey, std::function<void()> ok = nullptr) {
  if (auto* p = Dialog()) p->SetOnUI_ChangeKey(titleKey, scriptKey, "Button_confirm", std::move(ok));
}

void YesNo(const std::string& titleKey, const std::string& scriptKey, std::function<void()> yes,
           std::function<void()> no = nullptr) {
  // The first call hides the cancel button and drops its action, so the negative button has to be
  // set second.
  if (auto* p = Dialog())
    p->SetOnUI_ChangeKey(titleKey, scriptKey, "Button_Yes", std::move(yes))
        .SetNegativeButton_ChangeKey("Button_No", std::move(no));
}

// The message shows its key's text with "*" and "@" replaced, and stays localised.
void ReplaceMessage(const std::vector<std::string>& values) {
  auto* p = Dialog();
  if (!p || !p->messageText) return;
  std::vector<std::string> marks = {"*", "@"};
  // Marks are cut to the number of values: one value replaces "*" and leaves "@" alone. At most
  // two values fit, since further marks would be empty strings.
  marks.resize(values.size());
  p->messageText->ReplaceLocalizationText(marks, values);
}

// Leaves the application.
void Quit() {
  if (eng::Application* app = eng::Application::Current()) app->Quit();
}

}  // namespace

// Month and day are padded to two digits, so month 3 reads "03".
std::string PopupFunction::DateText(const DateTime& d, char sep) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", d.Year(), sep, d.Month(), sep, d.Day());
  return buf;
}

// Each part is padded to two digits: 9, 5 and 3 give "09:05:03".
std::string PopupFunction::TimeText(const DateTime& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.Hour(), d.Minute(), d.Second());
  return buf;
}

void PopupFunction::Initialized() {
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  // Clearing comes first, or the quit prompt would be wiped with the rest.
  back->ClearBackButtonEvent();
  back->SetBackButtonEvent(BackButtonCallback::Of(&PopupFunction::ExitGame));
}

void PopupFunction::ExitGame() {
  YesNo("Pop_Quit", "Pop_Quit_txt", [] { Quit(); });
}

// The message is the same either way; isExit only decides whether OK also quits.
void PopupFunction::CheckNetworking(bool isExit) {
  Confirm("Pop_Networkerror", "Pop_Networkerror_txt", [isExit] {
    if (isExit) Quit();
  });
}

void PopupFunction::NoAds() { Confirm("Pop_Noad", "Pop_Noad_text"); }

void PopupFunction::Review() {
  if (auto* p = Dialog())
    p->SetOnUI(Loc("Pop_Rating"), Loc("Pop_Rating_Text"), Loc("Button_Yes"), [] {
       // The store listing belongs to the phone platforms; the desktop build has none.
       eng::Log::Info("Store listing: not available on this platform");
     }).SetNegativeButton(Loc("Button_No"), nullptr);
}

// The text is put together here and shown as fixed text, so it keeps the current language. The
// date goes in for "*" and the time for "@"; the date holds no "@", so the second pass cannot
// touch it.
void PopupFunction::SaveNoti(std::function<void()> saveData, const DateTime& dateTime) {
  auto* p = Dialog();
  if (!p) return;
  std::string text = ReplaceAll(ReplaceAll(Loc("Pop_Save_txt"), "*", DateText(dateTime)), "@", TimeText(dateTime));
  p->SetOnUI(Loc("Pop_Save"), text, Loc("Button_Yes"), std::move(saveData))
      .SetNegativeButton(Loc("Button_No"), nullptr)
      .SetIsCloseButtuon(false);
}

// cancelAction runs from the cancel button alone: with the close button off, the back key is
// swallowed too, and the player has to answer.
void PopupFunction::LoadNoti(std::function<void()> loadData, std::function<void()> cancelAction,
                             const DateTime& dateTime) {
  auto* p = Dialog();
  if (!p) return;
  YesNo("Pop_Load", "Pop_Load_txt", std::move(loadData), std::move(cancelAction));
  ReplaceMessage({DateText(dateTime), TimeText(dateTime)});
  p->SetIsCloseButtuon(false);
}

void PopupFunction::SaveSuccess() {
  Confirm("", "Pop_Saveok");
  // Must follow Confirm, because showing the dialog switches the close button on again.
  if (auto* p = Dialog()) p->SetIsCloseButtuon(false);
}

void PopupFunction::SaveFailed() {
  Confirm("", "Pop_Saveno");
  if (auto* p = Dialog()) p->SetIsCloseButtuon(false);
}

void PopupFunction::LoadSuccess() {
  // The restart waits for OK, which is the only way out once the close button is switched off
  // below.
  Confirm("", "Pop_Loadok", [] {
    // The game starts over on the record just taken over.
    if (TimeServer* time = TimeServer::Existing()) time->EventClear();
    SceneLoadManager::ChangeCIScene();
    if (QuestController::Instance) QuestController::Instance->QuestReset();
  });
  if (auto* p = Dialog()) p->SetIsCloseButtuon(false);
}

void PopupFunction::LoadFailed() {
  Confirm("", "Pop_Loadno");
  if (auto* p = Dialog()) p->SetIsCloseButtuon(false);
}

void PopupFunction::PushNoti(bool isNoti) {
  Confirm("", isNoti ? "Popup_PushYes" : "Popup_PushNO");
  // A single value, so only "*" is replaced; the date is written with dashes here.
  ReplaceMessage({DateText(ServerClock::Today(), '-')});
}

void PopupFunction::LackOfGem() {
  LackOfGem([] {
    if (ShopUIController::Instance) ShopUIController::Instance->OpenUI(1);  // at the gems
  });
}

// The caller decides what Yes does; the version without arguments passes in opening the shop.
void PopupFunction::LackOfGem(std::function<void()> okAction) {
  YesNo("Pop_gemno", "Pop_gemno_txt", std::move(okAction));
}

// The amount replaces "*" and the item name "@". No gems are taken here: that is left to
// buyAction, which runs on Yes only.
void PopupFunction::GemUse(int gemAmount, const std::string& itemName, std::function<void()> buyAction) {
  YesNo("", "Pop_gemyes", std::move(buyAction));
  ReplaceMessage({std::to_string(gemAmount), itemName});
}
