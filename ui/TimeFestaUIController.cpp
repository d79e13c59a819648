/*
 * Shows the festival window and starts at most one festival per opening. OpenUI offers either the
 * free button or the paid one, depending on isFirstLuxor, and both end in GetTimeFesta, which
 * starts the festival, saves and closes. The value of TutorialManager::Touchable gates the free
 * button, the close button and the back key, with 0 meaning that no step holds them. once_ and
 * isFesta block a repeated grant, and backRegistered_ mirrors the window's entry on the
 * back-button stack.
 */
#include "ui/TimeFestaUIController.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/TimeFestaManager.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "shop/AdsController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "TimeFesta";
// The tutorial's gate while it points at the festival's reward button.
constexpr int32_t kTouchableFestaReward = 12;

}  // namespace

TimeFestaUIController* TimeFestaUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  eng::GameObject* panel = root ? Part(root, kLayout, "TimeFestaUI") : nullptr;
  if (!panel) return nullptr;
  panel->AddComponent<TimeFestaUIController>();
  return Instance;
}

bool TimeFestaUIController::OnEngineCreate() {
  // Refused while another window is alive, so Instance keeps pointing at the first one.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void TimeFestaUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TimeFestaUIController::BackButtonEvent));
  // Only the owner clears the pointer; a refused duplicate leaves it alone.
  if (Instance == this) Instance = nullptr;
}

void TimeFestaUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  tutorialFreeButton = At<eng::Button>(root, kLayout, "TutorialFreeButton");
  buffButton = At<eng::Button>(root, kLayout, "BuffButton");
  timeFestaTimeText = At<eng::Text>(root, kLayout, "TimeGroup/TimeText");
  infoText_ = At<eng::Text>(root, kLayout, "InfoText");
  adsTicketCount = Part(root, kLayout, "BuffButton/AdsTicketCount");
  adsTicketText = At<eng::Text>(root, kLayout, "BuffButton/AdsTicketCount/Text");
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      // While a tutorial step is active the window cannot be closed here; BackButtonEvent applies
      // the same rule.
      if (TutorialManager::Touchable() == 0) CloseUI();
    });
  if (tutorialFreeButton) tutorialFreeButton->onClick.AddListener([this] { FreeButton(); });
  if (buffButton) buffButton->onClick.AddListener([this] { BuffButton(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void TimeFestaUIController::OpenUI(bool) {
  PlayerStat& p = UserData::GetPlayerData();
  SetOnPanel(true);
  // Begins a new opening for the guards in FreeButton and BuffButton; isFesta is reset with it, or
  // an earlier festival would block both buttons.
  once_.Open();
  isFesta = false;
  AdsTicketSetting();
  const int minutes = TimeFestaManager::FestaMinutes();
  SetValue(timeFestaTimeText, std::to_string(minutes % 60) + "m");
  // Without EgyptState the text shows 1 as the multiplier.
  SetKey(infoText_, "festa_info", std::to_string(EgyptState::Instance ? EgyptState::Instance->opet_mgn() : 1));
  // Exactly one of the two buttons is visible: the free one until isFirstLuxor is set, the paid
  // one from then on.
  Show(tutorialFreeButton, !p.isFirstLuxor);
  Show(buffButton, p.isFirstLuxor);
  if (!p.isLuxorExplain && !p.isLuxorBuff) {
    // The guide's word on the festival ("festival_script") is spoken once the guide is in the game.
    eng::Log::Debug("guide: festival_script");
    p.isLuxorExplain = true;
  }
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &TimeFestaUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void TimeFestaUIController::AdsTicketSetting() {
  // The badge only once festivals are paid for.
  const PlayerStat& p = UserData::GetPlayerData();
  Show(adsTicketCount, p.isFirstLuxor && p.adsTicketNum > 0);
  SetValue(adsTicketText, std::to_string(p.adsTicketNum));
}

void TimeFestaUIController::FreeButton() {
  const int32_t gate = TutorialManager::Touchable();
  // Passes with no tutorial step (0) or with the step for this button (12); a gate of 5, say,
  // stops it. TakeOnce stands last because it uses up the opening, which a rejected press must not
  // do.
  if ((gate != 0 && gate != kTouchableFestaReward) || isFesta || !isOpen() || !once_.TakeOnce()) return;
  // Set before GetTimeFesta, whose save then includes it; the next opening offers the paid button.
  UserData::GetPlayerData().isFirstLuxor = true;
  GetTimeFesta(false);
}

void TimeFestaUIController::BuffButton() {
  if (isFesta || !isOpen()) return;
  // Whichever outcome comes first pays, once, for this opening only.
  AdsController::GetAds(once_.Guard([this] {
    // Only this first outcome redraws the ticket count. All three start a festival, and the last
    // alone passes isAds as true.
    AdsTicketSetting();
    GetTimeFesta(false);
  }),
                        once_.Guard([this] { GetTimeFesta(false); }), once_.Guard([this] { GetTimeFesta(true); }));
}

void TimeFestaUIController::GetTimeFesta(bool isAds) {
  if (TimeFestaManager::Instance) TimeFestaManager::Instance->StartTimeFesta(isAds);
  // Saving follows the start, so changes the start makes to the player data are in this save.
  UserData::SaveData(false, false);
  isFesta = true;
  if (isAds) AnalyticsManager::AdTypeLogEvent("TimeFesta");
  CloseUI();
}

void TimeFestaUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  if (TutorialManager::Touchable() != 0) {
    // The press has removed the entry, so it goes back on the stack and the window stays open for
    // the tutorial; otherwise the next press would reach whatever lies below.
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &TimeFestaUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

void TimeFestaUIController::CloseUI() {
  ClosePanel();
  TicketPackageAfterClose();
  // False after a back press, whose entry is already gone, so only the other ways of closing
  // remove it.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TimeFestaUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}
