/*
 * Runs the window that shows the next attendance gift and lets the player collect it. Create
 * builds the layout and adds the controller, Awake binds the parts and hides the window, and
 * OpenUI fills it from AttendanceManager. GetReward pays through PayGift, then closes the board
 * and this window. While server time is known, the close and back buttons do not dismiss the
 * window; without it they do, and collecting is blocked. Update keeps the buttons in step with
 * that state, and backRegistered_ records whether the window's back-button entry is on the stack.
 */
#include "player/AttendanceRewardUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/AttendanceManager.h"
#include "player/AttendanceUIController.h"
#include "player/ServerClock.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"
#include "ui/UIFxController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "AttendanceReward";

}  // namespace

// Reuses the live controller if there is one. Returns null when the layout or its panel is
// missing, so callers have to check.
AttendanceRewardUIController* AttendanceRewardUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("AttendanceReward");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("AttendanceRewardUI");
  if (!panel) {
    eng::Log::Error("the AttendanceReward layout has no AttendanceRewardUI");
    return nullptr;
  }
  // Instance is set by OnEngineCreate, which has to run during this call for the return below to
  // hand back the new controller.
  panel->AddComponent<AttendanceRewardUIController>();
  return Instance;
}

// Answers false while another live controller holds Instance; a pointer to a dead one is simply
// replaced.
bool AttendanceRewardUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void AttendanceRewardUIController::OnDestroy() {
  // The back-button entry points at this object, so it must not outlive it.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceRewardUIController::BackButtonEvent));
  // Cleared only by its owner, so that the end of a second controller does not wipe out the live
  // one.
  if (Instance == this) Instance = nullptr;
}

void AttendanceRewardUIController::Awake() {
  PanelController::Awake();
  // Without a popup anchor the parts are looked up from the panel itself.
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  nameText = At<eng::Text>(root, kLayout, "Header/NameText");
  timeText = At<eng::Text>(root, kLayout, "TimeText");
  countText = At<eng::Text>(root, kLayout, "CountText");
  // The order Gold, Solar, Gem, Ticket has to match the kinds array in OpenUI, which pairs with
  // this list by index.
  kindImages = {Part(root, kLayout, "Kinds/Gold"), Part(root, kLayout, "Kinds/Solar"), Part(root, kLayout, "Kinds/Gem"),
                Part(root, kLayout, "Kinds/Ticket")};
  collectButton = At<eng::Button>(root, kLayout, "CollectButton");
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  waitText = Part(root, kLayout, "WaitText");
  if (collectButton) collectButton->onClick.AddListener([this] { GetReward(); });
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      // Tested again at the press, because server time may have returned since the button was last
      // shown.
      if (!ServerClock::IsServerTime()) CloseUI();
    });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void AttendanceRewardUIController::OpenUI() {
  shown_ = true;
  // Reset on each opening; otherwise the lock from the last collection would block the next gift.
  isAccept = false;
  SetOnPanel(true);
  // Gift numbers run from 1 to 5 and GiftAt counts from 0.
  const int index = AttendanceManager::AttendanceCount() - 1;
  const AttendanceManager::Gift gift = AttendanceManager::GiftAt(index);
  // For gold and solar the amount is a number of hours and goes into the time text; gems and
  // tickets show a count such as "x3".
  const bool hours = gift.type == RewardType::Gold || gift.type == RewardType::Solar;
  const char* name = gift.type == RewardType::Gold     ? "Timeticket_gold_name"
                     : gift.type == RewardType::Solar  ? "Timeticket_solar_name"
                     : gift.type == RewardType::Ticket ? "Adsticket"
                                                       : "cost_gem";
  SetKey(nameText, name);
  Show(timeText ? timeText->gameObject() : nullptr, hours);
  Show(countText ? countText->gameObject() : nullptr, !hours);
  if (hours)
    SetKey(timeText, "product_time", std::to_string(gift.amount));
  else if (countText)
    countText->SetText("x" + std::to_string(gift.amount));
  const RewardType kinds[] = {RewardType::Gold, RewardType::Solar, RewardType::Gem, RewardType::Ticket};
  // A gift of another kind matches no entry and leaves all four pictures hidden.
  for (size_t i = 0; i < kindImages.size(); ++i) Show(kindImages[i], kinds[i] == gift.type);
  // Set to the opposite of the present state on purpose: ShowServerState returns early when
  // nothing changed, and the buttons must be set at least once on opening.
  serverShown_ = !ServerClock::IsServerTime();
  ShowServerState();
  // Opening an already open window must not put a second entry on the stack.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceRewardUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void AttendanceRewardUIController::GetReward() {
  // The flag lets only the first of several quick presses through.
  if (isAccept || !ServerClock::IsServerTime()) return;
  isAccept = true;
  // Read before PayGift, which advances the count: after gift 3 is paid the count is 4 and the
  // effect would show the wrong kind.
  const AttendanceManager::Gift gift = AttendanceManager::GiftAt(AttendanceManager::AttendanceCount() - 1);
  std::string shown;
  if (AttendanceManager::PayGift(&shown)) {
    if (UIFxController* fx = UIFxController::Instance)
      fx->GetRaiseGoods_2({kEffectX, kEffectY}, gift.type, shown, true);
  }
  // Both windows close even when PayGift paid nothing, for instance because the gift is no longer
  // due.
  if (AttendanceUIController* board = AttendanceUIController::Instance) board->CloseUI();
  CloseUI();
}

void AttendanceRewardUIController::CloseUI() {
  // Remembered so that ClosePanel runs only for a window that was open; a second call has no
  // effect on it.
  const bool wasShown = shown_;
  shown_ = false;
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AttendanceRewardUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  if (wasShown) ClosePanel();
}

void AttendanceRewardUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  if (!ServerClock::IsServerTime()) {
    CloseUI();
    return;
  }
  // With server time the press is swallowed: the entry goes back on the stack and the window stays
  // open.
  AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
      BackButtonCallback::Of(this, &AttendanceRewardUIController::BackButtonEvent));
  backRegistered_ = true;
}

void AttendanceRewardUIController::ShowServerState() {
  const bool server = ServerClock::IsServerTime();
  // Called from Update, so it touches the buttons only when the state has changed.
  if (server == serverShown_) return;
  serverShown_ = server;
  Show(closeButton ? closeButton->gameObject() : nullptr, !server);
  Show(waitText, !server);
  if (collectButton) collectButton->interactable = server;
}

void AttendanceRewardUIController::Update() {
  // Polled, so losing or regaining server time shows while the window is open.
  if (isShown()) ShowServerState();
}
