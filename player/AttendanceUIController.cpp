/*
 * Runs the attendance board as one shared window. Create builds the layout and adds the component,
 * Awake binds the parts and leaves the window hidden, and OpenUI fills the days and registers for
 * the back button. While the board is shown, Update compares the server clock with serverShown_
 * and switches between a waiting state that can be closed and a ready state that leads to the
 * reward window. CloseUI takes back the registration, closes the reward window as well and, if the
 * gift may still be open, asks AttendanceManager to check again later.
 */
#include "player/AttendanceUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/AttendanceManager.h"
#include "player/AttendanceRewardUIController.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"
#include "ui/UIFxController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Attendance";

const std::string kStar = "*";  // the value mark of a localised text

}  // namespace

// The result of AddComponent is not used: what is returned is the Instance that OnEngineCreate
// sets, so that hook must have run by the time AddComponent returns. A board that is still alive
// is handed back without building the layout again.
AttendanceUIController* AttendanceUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Attendance");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("AttendanceUI");
  if (!panel) {
    eng::Log::Error("the Attendance layout has no AttendanceUI");
    return nullptr;
  }
  panel->AddComponent<AttendanceUIController>();
  return Instance;
}

bool AttendanceUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void AttendanceUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceUIController::BackButtonEvent));
  // A refused second component must not clear the pointer to the live board.
  if (Instance == this) Instance = nullptr;
}

void AttendanceUIController::Awake() {
  PanelController::Awake();
  // Parts are looked up below popupAnchor when the panel has one, otherwise below the panel's own
  // object.
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  for (int i = 0; i < kDays; ++i) {
    const std::string day = "Days/Day" + std::to_string(i) + "/";
    rewardImages[i] = At<eng::Image>(root, kLayout, day + "RewardImage");
    timeTexts[i] = At<eng::Text>(root, kLayout, day + "TimeText");
    countTexts[i] = At<eng::Text>(root, kLayout, day + "CountText");
    checks[i] = Part(root, kLayout, day + "Check");
    todayFrames[i] = Part(root, kLayout, day + "Today");
    if (auto* label = At<LocalizationTextSetting>(root, kLayout, day + "DayRibbon/DayText"))
      label->ReplaceLocalizationText(kStar, std::to_string(i + 1));
  }
  openButton = At<eng::Button>(root, kLayout, "OpenButton");
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  waitText = Part(root, kLayout, "WaitText");
  infoText = Part(root, kLayout, "InfoText");
  if (openButton) openButton->onClick.AddListener([this] { OpenReward(); });
  // Server time can arrive while the button is still visible, before the next Update hides it, so
  // the press checks the clock again.
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (!ServerClock::IsServerTime()) CloseUI();
    });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void AttendanceUIController::BoardSetting() {
  const int count = AttendanceManager::AttendanceCount();
  for (int i = 0; i < kDays; ++i) {
    const AttendanceManager::Gift gift = AttendanceManager::GiftAt(i);
    const bool hours = gift.type == RewardType::Gold || gift.type == RewardType::Solar;
    // A type without a sprite leaves the picture as it was.
    if (const char* sprite = UIFxController::RewardSprite(gift.type); sprite && rewardImages[i])
      rewardImages[i]->sprite = sprite;
    Show(timeTexts[i] ? timeTexts[i]->gameObject() : nullptr, hours);
    Show(countTexts[i] ? countTexts[i]->gameObject() : nullptr, !hours);
    if (hours && timeTexts[i]) {
      if (auto* loc = timeTexts[i]->gameObject()->GetComponent<LocalizationTextSetting>()) {
        loc->ChangeKey("product_time");
        loc->ReplaceLocalizationText(kStar, std::to_string(gift.amount));
      }
    } else if (countTexts[i]) {
      countTexts[i]->SetText("x" + std::to_string(gift.amount));
    }
    // The count starts at 1 and includes today's gift, while the days are indexed from 0. With a
    // count of 3, days 0 and 1 get the check mark and day 2 the frame.
    Show(checks[i], i < count - 1);
    Show(todayFrames[i], i == count - 1);
  }
}

void AttendanceUIController::OpenUI() {
  shown_ = true;
  SetOnPanel();
  BoardSetting();
  serverShown_ = !ServerClock::IsServerTime();  // forces the first ShowServerState
  ShowServerState();
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceUIController::BackButtonEvent));
    backRegistered_ = true;
  }
  eng::Log::Info("attendance board open: gift " + std::to_string(AttendanceManager::AttendanceCount()) + " is due");
}

void AttendanceUIController::CloseUI() {
  // The old state is kept because shown_ is cleared first: a repeated call then neither closes the
  // panel twice nor asks for another check.
  const bool wasShown = shown_;
  shown_ = false;
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  if (AttendanceRewardUIController* reward = AttendanceRewardUIController::Instance; reward && reward->isShown())
    reward->CloseUI();
  if (wasShown) ClosePanel();
  // Closed with the gift still waiting (no server time): offered again at the next answer.
  if (wasShown && (AttendanceManager::IsDue() || !ServerClock::IsServerTime()))
    if (AttendanceManager* m = AttendanceManager::Instance) m->CheckAgainLater();
}

void AttendanceUIController::OpenReward() {
  if (AttendanceRewardUIController* reward = AttendanceRewardUIController::Instance) reward->OpenUI();
}

// The flag must match the back button stack on both paths. When closing, CloseUI finds it false
// and removes nothing; when refusing, the entry is registered again so the next press still
// arrives here. An open reward window keeps the board open even without server time.
void AttendanceUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  if (!ServerClock::IsServerTime() &&
      !(AttendanceRewardUIController::Instance && AttendanceRewardUIController::Instance->isShown())) {
    CloseUI();
    return;
  }
  // The gift must be collected to close the board.
  AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
      BackButtonCallback::Of(this, &AttendanceUIController::BackButtonEvent));
  backRegistered_ = true;
}

void AttendanceUIController::ShowServerState() {
  const bool server = ServerClock::IsServerTime();
  // Update comes through here while the board is shown, so the parts are touched just when the
  // state flips.
  if (server == serverShown_) return;
  serverShown_ = server;
  Show(closeButton ? closeButton->gameObject() : nullptr, !server);
  Show(waitText, !server);
  Show(infoText, server);
  if (openButton) openButton->interactable = server;
}

void AttendanceUIController::Update() {
  if (isShown()) ShowServerState();
}
