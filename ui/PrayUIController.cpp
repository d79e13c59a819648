/*
 * Offers a spell of automatic tapping, free the first time and through AdsController after that.
 * OpenUI begins a new claim, works out the duration and shows the button that isFirstAutoTap calls
 * for; both buttons lead to GetPray, which starts the tapping, saves and closes. isGet and once_
 * together keep one opening from paying twice, even when an answer comes late. The tutorial's gate
 * and isGuideSpeaking hold the window open against the close button and the back key.
 */
#include "ui/PrayUIController.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/AutoTapManager.h"
#include "game/EgyptManager.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "shop/AdsController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Pray";
// The tutorial's gate while it points at the auto-tap reward button.
constexpr int32_t kTouchableAutoTapReward = 13;
constexpr float kReviewDelay = 1.5f;

}  // namespace

// Returns the living window or builds one; null means that the layout or its "PrayUI" part was not
// found.
PrayUIController* PrayUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  eng::GameObject* panel = root ? Part(root, kLayout, "PrayUI") : nullptr;
  if (!panel) return nullptr;
  panel->AddComponent<PrayUIController>();
  return Instance;
}

bool PrayUIController::OnEngineCreate() {
  // A living window is not displaced by a second component.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void PrayUIController::OnDestroy() {
  // The entry calls into this object and so must not outlive it.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PrayUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void PrayUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  tutorialFreeButton = At<eng::Button>(root, kLayout, "TutorialFreeButton");
  adsButton = At<eng::Button>(root, kLayout, "AdsButton");
  rewardTimeText = At<eng::Text>(root, kLayout, "TimeGroup/TimeText");
  adsTicketCount = Part(root, kLayout, "AdsButton/AdsTicketCount");
  adsTicketText = At<eng::Text>(root, kLayout, "AdsButton/AdsTicketCount/Text");
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      // The gate is tested here and not in CloseUI, so that a claim made during the tutorial can
      // still close the window.
      if (TutorialManager::Touchable() == 0) CloseUI();
    });
  if (tutorialFreeButton) tutorialFreeButton->onClick.AddListener([this] { FreeButton(); });
  if (adsButton) adsButton->onClick.AddListener([this] { AdsButton(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Adds the wolf's skill, in whole minutes, to the base time in seconds. A skill of 5.8 counts as
// 5, so with a base of 600 the result is 5 * 60 + 600 = 900 seconds. A locked or missing wolf adds
// nothing, and without EgyptState the span is zero.
TimeSpan PrayUIController::AutoTapDuration() {
  const EgyptState* s = EgyptState::Instance;
  int w = 0;
  const AnimalState* wolf = UserData::GetPlayerData().animalState.Find(AnimalType::Wolf);
  if (wolf && wolf->isUnlock && s) w = static_cast<int>(s->AnimalSkill(AnimalType::Wolf, wolf->level));
  return TimeSpan::FromSeconds(static_cast<double>(w) * 60.0 + (s ? s->autotap_time() : 0));
}

void PrayUIController::OpenUI(bool) {
  PlayerStat& p = UserData::GetPlayerData();
  SetOnPanel(false);
  // A new claim for this opening; isGet is reset below to match.
  once_.Open();
  AdsTicketSetting();
  autoTapTime = AutoTapDuration();
  // Seconds beyond the full minute are cut off: 630 seconds read "10m".
  const std::string minutes = std::to_string(static_cast<int64_t>(autoTapTime.TotalMinutes()) % 60);
  SetValue(rewardTimeText, minutes + "m");
  isGet = false;
  // If tapping is already running or the tutorial has its gate up, the flag stays unset and the
  // explanation waits for a later opening.
  if (!p.isAutoExplain && !p.isAutoTap && TutorialManager::Touchable() == 0) {
    // The guide speaks "bless_script" (with the minutes) once the guide is in the game.
    eng::Log::Debug("guide: bless_script " + minutes);
    p.isAutoExplain = true;
  }
  // The two conditions are opposites, so the free button and the ad button do not show together.
  Show(tutorialFreeButton, !p.isFirstAutoTap);
  Show(adsButton, p.isFirstAutoTap);
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PrayUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void PrayUIController::AdsTicketSetting() {
  const PlayerStat& p = UserData::GetPlayerData();
  // The count belongs to the ad button, so it stays hidden during the free turn and when there are
  // no tickets.
  Show(adsTicketCount, p.isFirstAutoTap && p.adsTicketNum > 0);
  SetValue(adsTicketText, std::to_string(p.adsTicketNum));
}

void PrayUIController::FreeButton() {
  if (isGuideSpeaking || !isOpen()) return;
  const int32_t gate = TutorialManager::Touchable();
  // The tutorial lets this button through at one gate value only; at any other value but 0 the tap
  // is ignored.
  if (gate != 0 && gate != kTouchableAutoTapReward) return;
  PlayerStat& p = UserData::GetPlayerData();
  // TakeOnce stands last because it uses up the claim; a tap turned down by an earlier test must
  // not spend it.
  if (p.isFirstAutoTap || isGet || !once_.TakeOnce()) return;
  // Set before GetPray, which saves, so the used free turn is part of that save.
  p.isFirstAutoTap = true;
  GetPray(false);
}

void PrayUIController::AdsButton() {
  if (isGuideSpeaking || isGet || !isOpen()) return;
  // Whichever outcome comes first pays, once, for this opening only.
  AdsController::GetAds(once_.Guard([this] {
    // The count is redrawn on this outcome before the reward is granted.
    AdsTicketSetting();
    GetPray(false);
  }),
                        once_.Guard([this] { GetPray(false); }), once_.Guard([this] { GetPray(true); }));
}

// isAds only decides whether the ad is logged; the reward is the same.
void PrayUIController::GetPray(bool isAds) {
  // Set first, so further taps on either button are turned down from here on.
  isGet = true;
  if (isAds) AnalyticsManager::AdTypeLogEvent("AutoTap");
  if (AutoTapManager::Instance) AutoTapManager::Instance->StartAutoTap(false);
  UserData::SaveData(false, false);
  PlayerStat& p = UserData::GetPlayerData();
  // The review is asked for once per player record; later claims skip this block.
  if (!p.isRequestReview) {
    if (EgyptManager::Instance) EgyptManager::Instance->ReviewRequestDelay(kReviewDelay);
    p.isRequestReview = true;
  }
  CloseUI();
}

void PrayUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  if (TutorialManager::Touchable() != 0 || isGuideSpeaking) {
    // The window stays open, so its entry goes back on the stack; otherwise the next press would
    // reach the handler beneath.
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PrayUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

void PrayUIController::CloseUI() {
  // While the guide speaks nothing changes, and the back-button entry stays registered as well.
  if (isGuideSpeaking) return;
  ClosePanel();
  TicketPackageAfterClose();
  // After a back press the flag is already false, so there is nothing left to remove.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PrayUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}
