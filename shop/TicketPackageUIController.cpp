/*
 * Decides when the ticket offer is due and runs its window. Static counters collect the triggers
 * and outlive any one window; OpenUI uses them up and Show brings the panel on screen. The gem
 * pack is bought through a confirmation popup and ShopUIController, while the two other packs go
 * to PackageStore. PurchaseSuccess plays the reward effect for those two.
 */
#include "shop/TicketPackageUIController.h"

#include <utility>

#include "core/EgyptState.h"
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
#include "ui/PopupFunction.h"
#include "ui/UIFxController.h"

namespace {

template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

void SetText(eng::GameObject* root, const char* path, const std::string& text) {
  if (auto* t = At<eng::Text>(root, path)) t->SetText(text);
}

}  // namespace

TicketPackageUIController* TicketPackageUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("TicketPackage");
  eng::GameObject* panel = root ? root->FindChild("TicketPackageUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the TicketPackage layout has no TicketPackageUI");
    return nullptr;
  }
  panel->AddComponent<TicketPackageUIController>();
  return Instance;
}

void TicketPackageUIController::ResetStatics() {
  adsCount = 0;
  isAdsCount = false;
  isAllTicketConsume = false;
  isPopup = false;
}

// The flag rises only on the step from 5 to 6. The count then stays at 6, so once OpenUI clears
// the flag, further adverts cannot raise it again before ResetStatics.
void TicketPackageUIController::AddAdsCount() {
  if (adsCount >= kAdsForOffer) return;
  if (++adsCount == kAdsForOffer) isAdsCount = true;
}

void TicketPackageUIController::CheckAllTicketConsume() {
  // Tests only for an empty count, not for a ticket just spent, so calling it for a player who
  // never held one would also make the offer due.
  if (UserData::GetPlayerData().adsTicketNum <= 0) isAllTicketConsume = true;
}

bool TicketPackageUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void TicketPackageUIController::OnDestroy() {
  // Still true when the window is destroyed while showing; without the removal the back button
  // would keep a callback to a dead object.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TicketPackageUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void TicketPackageUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  if (const EgyptState* s = EgyptState::Instance) {
    SetText(root, "ticket_gem/Button/Price", std::to_string(s->ticket_buy_ads0()));
    // The amount follows the localised name directly ("Ad Ticketx5"), also after a language change.
    for (auto [pack, amount] :
         {std::pair{"ticket_gem", s->ticket_amount_ads0()}, std::pair{"ticket_01", s->ticket_amount_ads1()},
          std::pair{"ticket_02", s->ticket_amount_ads2()}}) {
      // Emptied because the amount is appended to the name below and would otherwise appear twice.
      SetText(root, (std::string(pack) + "/Amount").c_str(), "");
      if (auto* loc = At<LocalizationTextSetting>(root, (std::string(pack) + "/Name").c_str()))
        loc->AddWordBehind("x" + std::to_string(amount));
    }
  }
  for (const eng::StoreProduct& p : PackageStore::Products()) SetText(root, (p.id + "/Button/Price").c_str(), p.price);
  if (auto* b = At<eng::Button>(root, "ticket_gem/Button"))
    b->onClick.AddListener([this, root] {
      const EgyptState* s = EgyptState::Instance;
      if (!s) return;
      // Checked before the popup so that a player short of gems is never asked to confirm. The
      // purchase can still fail after confirming, which leads to the same message and leaves this
      // window open.
      if (UserData::GetPlayerData().CurrentGem() < s->ticket_buy_ads0()) {
        PopupFunction::LackOfGem();
        return;
      }
      eng::GameObject* button = root->FindChild("ticket_gem/Button");
      // The position is taken now and captured by value, so the confirmation needs no pointer to
      // the button.
      const glm::vec3 at = button ? button->transform().position() : glm::vec3(0.0f);
      PopupFunction::GemUse(s->ticket_buy_ads0(), LocalizedName(), [this, at] {
        if (!ShopUIController::BuyTicketWithGems(at)) {
          PopupFunction::LackOfGem();
          return;
        }
        if (ShopUIController::Instance) ShopUIController::Instance->ShopSetting();
        CloseUI();
      });
    });
  for (const char* package : {"ticket_01", "ticket_02"})
    if (auto* b = At<eng::Button>(root, (std::string(package) + "/Button").c_str()))
      b->onClick.AddListener([package] { PackageStore::Buy(package); });
  if (auto* b = At<eng::Button>(root, "CloseButton")) b->onClick.AddListener([this] { CloseUI(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Reads the text on screen at the time of the tap, so the popup uses the wording currently
// displayed; the pack's id stands in if the text is missing.
std::string TicketPackageUIController::LocalizedName() const {
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  auto* t = At<eng::Text>(root, "ticket_gem/Name");
  return t ? t->text() : std::string("ticket_gem");
}

// Does not ask IsDue itself; that is left to the caller. Setting isPopup before the delay also
// makes a second call during the wait return at once.
void TicketPackageUIController::OpenUI(float delay) {
  if (isPopup || isShowing_) return;
  // Shown once per run: the flags are used up now, also when the window opens a little later.
  isPopup = true;
  isAdsCount = false;
  isAllTicketConsume = false;
  if (delay <= 0.0f)
    Show();
  else
    eng::Tweens::DelayedCall(
        delay, [this] { Show(); }, true, gameObject());
}

void TicketPackageUIController::Show() {
  if (isShowing_) return;
  isShowing_ = true;
  SetOnPanel(true);
  // backRegistered_ pairs each registration with one removal, in CloseUI or, failing that, in
  // OnDestroy.
  if (!backRegistered_) {
    backRegistered_ = true;
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &TicketPackageUIController::BackButtonEvent));
  }
}

// Leaves isPopup set, so closing the window does not make the offer due again in this run.
void TicketPackageUIController::CloseUI() {
  if (!isShowing_) return;
  isShowing_ = false;
  if (backRegistered_) {
    backRegistered_ = false;
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &TicketPackageUIController::BackButtonEvent));
  }
  ClosePanel();
}

void TicketPackageUIController::BackButtonEvent() { CloseUI(); }

// Only plays the effect and adds no tickets to the player's count. Any id other than "ticket_01"
// is shown with the amount of "ticket_02".
void TicketPackageUIController::PurchaseSuccess(const std::string& package) {
  const EgyptState* s = EgyptState::Instance;
  if (!s) return;
  const int amount = package == "ticket_01" ? s->ticket_amount_ads1() : s->ticket_amount_ads2();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  eng::GameObject* button = root->FindChild(package + "/Button");
  if (UIFxController* fx = UIFxController::Instance)
    fx->GetRaiseGoodsUIAnchor(button ? button->transform().position() : glm::vec3(0.0f), RewardType::Ticket,
                              "x" + std::to_string(amount), true);
}
