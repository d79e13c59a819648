/*
 * Shows the subscription offer by itself, no more than once per device date, and passes its
 * purchase on to PackageStore. Create builds the layout and attaches the component, Awake fills
 * the texts, wires the buttons and leaves the window closed, and OpenUI decides whether it may
 * appear. The date of the last showing lives in the player's record, so it outlasts this object,
 * while the back button is held only between OpenUI and CloseUI.
 */
#include "shop/PremiumPackageUIController.h"

#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "shop/PackageStore.h"
#include "shop/ShopUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/UIFxController.h"
#include "world/VillageBuildUIController.h"

namespace {

// The placeholder the texts carry (kept out of the calls the text-key scan reads).
const std::string kStar = "*";

// Null when the root, the child or the component is missing, so callers test once and skip parts
// the layout lacks.
template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

// One of the windows the offer must not cover is open (those the game has so far).
bool AnotherWindowOpen() {
  if (ShopUIController::Instance && ShopUIController::Instance->isShowing()) return true;
  if (VillageBuildUIController::Instance && VillageBuildUIController::Instance->isOpen()) return true;
  return false;
}

}  // namespace

PremiumPackageUIController* PremiumPackageUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("PremiumPackage");
  eng::GameObject* panel = root ? root->FindChild("PremiumPackageUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the PremiumPackage layout has no PremiumPackageUI");
    return nullptr;
  }
  // The return below relies on OnEngineCreate having set Instance while the component is added.
  panel->AddComponent<PremiumPackageUIController>();
  return Instance;
}

bool PremiumPackageUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void PremiumPackageUIController::OnDestroy() {
  // A window destroyed while open still has its back button callback registered; left there, it
  // would point at a dead object.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PremiumPackageUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void PremiumPackageUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  if (const EgyptState* s = EgyptState::Instance) {
    if (auto* loc = At<LocalizationTextSetting>(root, "NowText"))
      loc->ReplaceLocalizationText(kStar, std::to_string(s->Premium_paid()));
    if (auto* t = At<eng::Text>(root, "TotalText")) t->SetText("x" + std::to_string(s->Premium_amount()));
    // With Premium_amount 500 and Premium_paid 200, "@" becomes 300 and "$" becomes 500.
    if (auto* loc = At<LocalizationTextSetting>(root, "DescText"))
      loc->ReplaceLocalizationText(
          {"*", "@", "$"}, {std::to_string(s->Premium_daily()), std::to_string(s->Premium_amount() - s->Premium_paid()),
                            std::to_string(s->Premium_amount())});
  }
  for (const eng::StoreProduct& p : PackageStore::Products())
    if (p.id == "gem_subscribe")
      if (auto* t = At<eng::Text>(root, "BuyButton/Price")) t->SetText(p.price);
  if (auto* b = At<eng::Button>(root, "BuyButton"))
    b->onClick.AddListener([] {
      // The subscription is checked at the press, not when the listener is added, so a player who
      // has subscribed since cannot start a second purchase.
      if (!UserData::GetPlayerData().isSubscribed) PackageStore::Buy("gem_subscribe");
    });
  if (auto* b = At<eng::Button>(root, "CloseButton")) b->onClick.AddListener([this] { CloseUI(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// The conditions in OpenUI are tested when the delay ends, so a window opened in the meantime
// still holds the offer back.
void PremiumPackageUIController::OpenUIDelay(float seconds) {
  eng::Tweens::DelayedCall(
      seconds, [this] { OpenUI(); }, false, gameObject());
}

void PremiumPackageUIController::OpenUI() {
  // This return comes before the date is stamped: an offer held back by another window does not
  // use up its day.
  if (isShowing_ || AnotherWindowOpen()) return;
  PlayerStat& p = UserData::GetPlayerData();
  const DateTime today = DateTime(eng::GetDevice().LocalNowTicks()).Date();
  // Both sides are whole dates: the same day gives 0 and stops here, yesterday gives 1 and passes.
  // A device clock set back gives a negative number and also stops.
  if ((today - p.specialPackageAdsTime).TotalDays() < 1.0) return;
  p.specialPackageAdsTime = today;
  isShowing_ = true;
  SetOnPanel(true);
  if (!backRegistered_) {
    backRegistered_ = true;
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PremiumPackageUIController::BackButtonEvent));
  }
}

void PremiumPackageUIController::CloseUI() {
  // A repeated close ends here, so the callback is removed and the panel closed once per opening.
  if (!isShowing_) return;
  isShowing_ = false;
  if (backRegistered_) {
    backRegistered_ = false;
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PremiumPackageUIController::BackButtonEvent));
  }
  ClosePanel();
}

void PremiumPackageUIController::BackButtonEvent() { CloseUI(); }

// Only plays the gem effect, from the buy button or from the origin when the layout has none; no
// balance changes here.
void PremiumPackageUIController::PurchaseSuccess(int amount) {
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  eng::GameObject* button = root->FindChild("BuyButton");
  if (UIFxController* fx = UIFxController::Instance)
    fx->GetRaiseGoodsUIAnchor(button ? button->transform().position() : glm::vec3(0.0f), RewardType::Gem,
                              "x" + std::to_string(amount), true);
}
