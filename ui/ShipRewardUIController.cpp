/*
 * Builds the reward window from its layout, keeps it hidden until OpenUI prepares an opening, and
 * pays through Pay, where both buttons and GetReward end up. Two guards work together: once_ is
 * taken before a payment and released if Pay fails, while isGet stays true from a successful
 * payment until the next OpenUI. backRegistered_ records whether this window's entry is on the
 * back-button stack, so it is neither added nor removed twice.
 */
#include "ui/ShipRewardUIController.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/NileRewardController.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "shop/AdsController.h"
#include "ui/AlertTextUIController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "ShipReward";

// Without the button the position falls back to the origin, so a layout that lacks it can still
// pay.
glm::vec3 Anchor(eng::Button* b) { return b ? b->gameObject()->transform().position() : glm::vec3(0.0f); }

}  // namespace

ShipRewardUIController* ShipRewardUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  eng::GameObject* panel = root ? Part(root, kLayout, "ShipRewardUI") : nullptr;
  if (!panel) return nullptr;
  panel->AddComponent<ShipRewardUIController>();
  return Instance;
}

bool ShipRewardUIController::OnEngineCreate() {
  // A second controller is refused while another one is alive; a dead one is replaced.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void ShipRewardUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &ShipRewardUIController::BackButtonEvent));
  // Cleared only by its owner, so destroying a refused duplicate leaves the living window
  // reachable.
  if (Instance == this) Instance = nullptr;
}

void ShipRewardUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  rewardImage = At<eng::Image>(root, kLayout, "RewardGroup/RewardImage");
  rewardGoldSprite = Part(root, kLayout, "RewardGroup/RewardImage/Gold");
  rewardSolarSprite = Part(root, kLayout, "RewardGroup/RewardImage/Solar");
  rewardText = At<eng::Text>(root, kLayout, "RewardGroup/RewardText");
  rewardButton = At<eng::Button>(root, kLayout, "RewardButton");
  adsButton = At<eng::Button>(root, kLayout, "AdsButton");
  adsTicketCount = Part(root, kLayout, "AdsButton/AdsTicketCount");
  adsTicketText = At<eng::Text>(root, kLayout, "AdsButton/AdsTicketCount/Text");
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (rewardButton) rewardButton->onClick.AddListener([this] { RewardButton(); });
  if (adsButton) adsButton->onClick.AddListener([this] { AdsButton(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void ShipRewardUIController::OpenUI(bool gold) {
  PlayerStat& p = UserData::GetPlayerData();
  // A new opening starts before any button can pay; isGet is cleared with it, or the last payment
  // would block this one.
  once_.Open();
  isGet = false;
  isGold = gold;
  AdsTicketSetting();
  if (!p.isNileExplain) {
    // The guide's word on the ship ("reward_script") is spoken once the guide is in the game.
    eng::Log::Debug("guide: reward_script");
    p.isNileExplain = true;
  } else {
    ++interstitials;
    eng::Log::Debug("Interstitial");
  }
  Show(rewardGoldSprite, isGold);
  Show(rewardSolarSprite, !isGold);
  rewardAmount = isGold ? NileRewardController::GetGoldReward() : NileRewardController::GetSolarReward();
  SetValue(rewardText, Ulimf::UlimfToString(rewardAmount));
  SetOnPanel(true);
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &ShipRewardUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void ShipRewardUIController::AdsTicketSetting() {
  const PlayerStat& p = UserData::GetPlayerData();
  Show(adsTicketCount, p.adsTicketNum > 0);
  SetValue(adsTicketText, std::to_string(p.adsTicketNum));
}

void ShipRewardUIController::RestoreMusic() {
  // Track 1 plays while isLuxorBuff is set, track 0 otherwise.
  if (AudioManager* audio = AudioManager::GetSharedInstance())
    audio->PlayBGM(UserData::GetPlayerData().isLuxorBuff ? 1 : 0, 1.0f);
}

void ShipRewardUIController::RewardButton() {
  // TakeOnce comes last because it uses up the opening's single payment; a press turned away by an
  // earlier test must not spend it. A failed Pay gives it back for another try.
  if (isGuideSpeaking || isGet || !isOpen() || !once_.TakeOnce()) return;
  if (!Pay(false, false)) once_.Release();
}

void ShipRewardUIController::AdsButton() {
  if (isGuideSpeaking || isGet || !isOpen()) return;
  // No advert for a reward that cannot be paid: collecting waits for the server time.
  if (!ServerClock::IsServerTime()) {
    // Without server time Pay shows its alert and returns false before paying, so once_ need not
    // be taken here.
    Pay(false, true);
    return;
  }
  // Whichever outcome comes first pays, once, for this opening only.
  auto pay = [this](bool isAds, bool ticket) {
    RestoreMusic();
    // Only the ticket outcome changes the count on the badge.
    if (ticket) AdsTicketSetting();
    if (!Pay(isAds, true)) once_.Release();
  };
  // The first callback reports a ticket, the second neither flag, the third a watched advert; all
  // three pay double. Each holds its own copy of pay, so it may run after this method has
  // returned.
  AdsController::GetAds(once_.Guard([pay] { pay(false, true); }), once_.Guard([pay] { pay(false, false); }),
                        once_.Guard([pay] { pay(true, false); }));
}

void ShipRewardUIController::GetReward(bool isAds, bool isDouble) {
  if (isGet || !once_.TakeOnce()) return;
  if (!Pay(isAds, isDouble)) once_.Release();
}

bool ShipRewardUIController::Pay(bool isAds, bool isDouble) {
  NileRewardController* nile = NileRewardController::Instance;
  if (!ServerClock::IsServerTime() || !nile) {
    // Collecting waits for the server time; the window stays open to try again.
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
    eng::Log::Warning("Nile ship: no server time, the reward waits");
    return false;
  }
  if (isAds) AnalyticsManager::AdTypeLogEvent("Nile");
  // The reward starts from the button that was pressed. A refusal returns before isGet and the
  // counters change, so the caller can release once_ and the window stays open.
  if (!nile->GetNileReward(isDouble, Anchor(isDouble ? adsButton : rewardButton), !isAds)) return false;
  isGet = true;
  PlayerStat& p = UserData::GetPlayerData();
  p.GetDailyQuestCount(QuestType::Daily_Nile, true);
  // The count stops at 100: going from 99 to 100 unlocks the achievement, and at 100 this block is
  // skipped.
  if (p.nileRewardCount < kKingOfLogisticsCount) {
    ++p.nileRewardCount;
    if (p.nileRewardCount == kKingOfLogisticsCount && !p.isAchievement_KingOfLogistics) {
      p.isAchievement_KingOfLogistics = true;
      GameServicesManager::GetAchievement_KingOfLogistics();
    }
  }
  // Saved after the flags and counters above, so that one save holds them all.
  UserData::SaveData(false, false);
  RestoreMusic();
  CloseUI();
  return true;
}

void ShipRewardUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  CloseUI();
}

void ShipRewardUIController::CloseUI() {
  ClosePanel();
  TicketPackageAfterClose();
  // After a back press the flag is already false, so no entry is removed a second time.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &ShipRewardUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}
