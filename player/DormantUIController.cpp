/*
 * Shows the gold and solar power gathered while the player was away and pays them once, plain or
 * doubled. OpenUI takes the amounts from DormantManager and starts a new opening. The reward
 * button pays at once, while AdsReward asks AdsController and pays when OnAdsAnswer accepts the
 * reply. Both ways meet in GetReward, which credits the player, uses up the stack, saves, plays
 * the effects and closes. isGet, shown_ and opening_ together keep a reply from paying twice or
 * into the wrong opening.
 */
#include "player/DormantUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/DormantManager.h"
#include "player/GameServicesManager.h"
#include "player/UserData.h"
#include "shop/AdsController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"
#include "ui/UIFxController.h"
#include "ui/WorldUIController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Dormant";

}  // namespace

DormantUIController* DormantUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Dormant");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("DormantUI");
  if (!panel) {
    eng::Log::Error("the Dormant layout has no DormantUI");
    return nullptr;
  }
  // Adding the component is expected to run OnEngineCreate, which sets the Instance returned
  // below.
  panel->AddComponent<DormantUIController>();
  return Instance;
}

bool DormantUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void DormantUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &DormantUIController::BackButtonEvent));
  // Instance may already belong to another component; then it must stay.
  if (Instance == this) Instance = nullptr;
}

void DormantUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  rewardButton = At<eng::Button>(root, kLayout, "RewardButton");
  adsRewardButton = At<eng::Button>(root, kLayout, "AdsRewardButton");
  goldText = At<eng::Text>(root, kLayout, "GoldRow/AmountText");
  solarText = At<eng::Text>(root, kLayout, "SolarRow/AmountText");
  ticketBadge = Part(root, kLayout, "AdsRewardButton/TicketBadge");
  ticketText = At<eng::Text>(root, kLayout, "AdsRewardButton/TicketBadge/Text");
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (rewardButton)
    rewardButton->onClick.AddListener([this] {
      if (!isGet) GetReward(false, false);
    });
  if (adsRewardButton) adsRewardButton->onClick.AddListener([this] { AdsReward(); });
  // The window starts shrunk, transparent and inactive, until it is opened.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void DormantUIController::TicketSetting() {
  const int tickets = UserData::GetPlayerData().adsTicketNum;
  if (ticketBadge) ticketBadge->SetActive(tickets > 0);
  if (ticketText && tickets > 0) ticketText->SetText("x" + std::to_string(tickets));
}

void DormantUIController::OpenUI() {
  shown_ = true;
  // Gives this opening its own number, so an advert reply asked for in an earlier one no longer
  // matches.
  ++opening_;
  SetOnPanel();
  TicketSetting();
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.isDormantExplain) {
    // The guide's first word here ("offlinegold_script") waits for the guide character; the flag
    // stays unset until it can be said.
    eng::Log::Debug("offline reward: the guide would say offlinegold_script");
  }
  isPremiumOpen = false;
  isGet = false;
  DormantManager* dormant = DormantManager::Instance;
  // The amounts are fixed here, so GetReward pays what the window shows. Without a DormantManager
  // both are default values.
  dormantGold = dormant ? dormant->GetDormantGold() : Ulimf();
  dormantSolar = dormant ? dormant->GetDormantSolar() : Ulimf();
  if (goldText) goldText->SetText(Ulimf::UlimfToString(dormantGold));
  if (solarText) solarText->SetText(Ulimf::UlimfToString(dormantSolar));
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &DormantUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void DormantUIController::AdsReward() {
  if (isGet) return;
  const uint64_t asked = opening_;
  // The reply may come after the window is destroyed, so the callbacks hold a weak reference and
  // do nothing once it is gone.
  eng::Weak<DormantUIController> self(this);
  auto answer = [self, asked](bool isAds, bool ticket) {
    if (DormantUIController* w = self.Get()) w->OnAdsAnswer(asked, isAds, ticket);
  };
  // The three callbacks differ just in their flags: the first reports a ticket, the second neither
  // ticket nor advert, the third an advert. Each leads to the doubled reward.
  AdsController::GetAds([answer] { answer(false, true); }, [answer] { answer(false, false); },
                        [answer] { answer(true, false); });
}

void DormantUIController::OnAdsAnswer(uint64_t asked, bool isAds, bool ticket) {
  // A late or repeated callback finds the reward taken, the window closed or a newer opening.
  if (asked != opening_ || isGet || !shown_) return;
  // The reward is doubled for whichever callback came; isAds affects the quest call and the log.
  GetReward(true, isAds);
  if (ticket) TicketSetting();
}

void DormantUIController::GetReward(bool isDouble, bool isAds) {
  if (isGet) return;
  // Set before anything is paid, so a further press or reply during the payment is turned away.
  isGet = true;
  if (isDouble) {
    // Doubled in place because the credit, the log line and the effects below all read these
    // fields.
    dormantGold = dormantGold * Decimal(2);
    dormantSolar = dormantSolar * Decimal(2);
  }
  PlayerStat& p = UserData::GetPlayerData();
  p.SetCurrentGold(p.currentGold + dormantGold);
  p.SetCurrentSolar(p.currentSolar + dormantSolar);
  if (WorldUIController::Instance) WorldUIController::Instance->DormantGoldIcon(false);
  if (DormantManager* dormant = DormantManager::Instance) {
    // GetDormant clears the time but not this flag. Left set, it would make WriteExitTime treat
    // the stack as still waiting.
    dormant->isStack = false;
    dormant->GetDormant();
  }
  p.GetDailyQuestCount(QuestType::Daily_Offline, !isAds);
  // Saved after the credit and the quest call, so that the record holds both.
  UserData::SaveData(GameServicesManager::GetIsSignIn(), false);
  eng::Log::Info("offline reward collected: " + Ulimf::UlimfToString(dormantGold) + " gold, " +
                 Ulimf::UlimfToString(dormantSolar) + " solar" + (isDouble ? " (doubled)" : ""));
  Effects(isDouble);
  if (isAds) eng::Log::Info("advert reward: Dormant");
  // Must come before CloseUI, which reads the flag and resets it. Closing without collecting
  // leaves it false, as OpenUI set it.
  if (!p.isSubscribed) isPremiumOpen = true;
  CloseUI();
}

eng::Transform* DormantUIController::HotelTransform() {
  eng::GameObject* hotel = eng::GameObject::Find("Special_1_Hotel", true);
  return hotel ? &hotel->transform() : nullptr;
}

// Runs after the payment and changes no amounts, so a missing UIFxController costs just the show.
// With a Hotel in the scene the amounts rise from it, solar after kSolarDelay; otherwise they
// appear at two fixed positions, 60 units apart.
void DormantUIController::Effects(bool isDouble) {
  UIFxController* fx = UIFxController::Instance;
  if (!fx) return;
  const glm::vec3 up(0.0f, kRiseHeight, 0.0f);
  const std::string solar = Ulimf::UlimfToString(dormantSolar);
  if (eng::Transform* hotel = HotelTransform()) {
    fx->GetRaiseGold(hotel, up, dormantGold, !isDouble, true);
    fx->GetRaiseGoodsDelay(hotel, up, RewardType::Solar, solar, kSolarDelay, false);
  } else {
    fx->GetRaiseGoods_2({640.0f, 360.0f}, RewardType::Gold, Ulimf::UlimfToString(dormantGold), !isDouble);
    fx->GetRaiseGoods_2({640.0f, 300.0f}, RewardType::Solar, solar, false);
  }
}

void DormantUIController::CloseUI() {
  // From here on OnAdsAnswer drops replies, so an advert that ends after the window was closed
  // pays nothing. The stack is not touched: closing without collecting leaves it waiting.
  shown_ = false;
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &DormantUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  ClosePanel();
  // The premium offer of the shop is not in the game yet; it would open kPremiumDelay later.
  if (isPremiumOpen) eng::Log::Debug("offline reward: the premium offer would open now");
  isPremiumOpen = false;
}

void DormantUIController::BackButtonEvent() {
  // With the flag already false, CloseUI does not try to remove the entry a second time.
  backRegistered_ = false;  // the press took this entry off the stack
  CloseUI();
}
