/*
 * Runs the shop window: it fills the offers from EgyptState, wires their buttons and carries out
 * the purchases paid in gems, while packages are handed to PackageStore. Awake finds the parts,
 * runs SetUp and leaves the window closed; OpenUI shows it and calls ShopSetting, which repaints
 * what depends on the player's record. A gem purchase checks the balance, asks through
 * PopupFunction::GemUse, then spends with SpendGems inside the answer before granting and saving.
 * The actions and the repainting share the PlayerStat of UserData, so an action that changes it
 * must call ShopSetting for the window to follow.
 */
#include "shop/ShopUIController.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/SolarPowerManager.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "shop/AdsController.h"
#include "shop/PackageStore.h"
#include "shop/TicketInfoController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/AlertTextUIController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/IngameUIController.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupFunction.h"
#include "ui/UIFxController.h"

namespace {

// The placeholder the texts carry (kept out of the calls the text-key scan reads).
const std::string kStar = "*";

// Null while no EgyptState exists; callers test it before reading a number.
const EgyptState* Table() { return EgyptState::Instance; }

// The numbers are held as pointers to EgyptState getters, read with (s->*t.hour)() at each use.
// The rows can therefore be built before EgyptState exists and never hold an outdated value.
struct TimePack {
  const char* offer;
  int (EgyptState::*hour)() const;
  int (EgyptState::*price)() const;
};
// A row's position is the index OnGoldButton takes. Its range check and the wiring loop in SetUp
// carry the row count as plain numbers, so a new row needs both changed.
const TimePack kGold[] = {{"goods_gold_small", &EgyptState::gold0_hour, &EgyptState::gold0_gemprice},
                          {"goods_gold_medium", &EgyptState::gold1_hour, &EgyptState::gold1_gemprice},
                          {"goods_gold_large", &EgyptState::gold2_hour, &EgyptState::gold2_gemprice}};
// The same holds here for OnSolarButton, with two rows.
const TimePack kSolar[] = {{"goods_solar", &EgyptState::sun0_hour, &EgyptState::sun0_gemprice},
                           {"goods_solar_special", &EgyptState::sun1_hour, &EgyptState::sun1_gemprice}};

// A null bonus also makes SetUp choose the plain description, which carries the amount alone.
struct GemPack {
  const char* offer;
  int (EgyptState::*amount)() const;
  int (EgyptState::*bonus)() const;  // null: no first-buy badge
  bool PlayerStat::*firstBuy;
};
// Each offer name serves twice: as the child looked up under Scroll/Content and as the package id
// given to PackageStore::Buy. Renaming one side alone breaks the button or the purchase.
const GemPack kGems[] = {
    {"gem_normal", &EgyptState::gem1_amount, nullptr, nullptr},
    {"gem_small", &EgyptState::gem2_amount, &EgyptState::gem_bonus0, &PlayerStat::isGemSmallFirstBuy},
    {"gem_medium", &EgyptState::gem3_amount, &EgyptState::gem_bonus1, &PlayerStat::isGemMediumFirstBuy},
    {"gem_large", &EgyptState::gem4_amount, &EgyptState::gem_bonus2, &PlayerStat::isGemLargeFirstBuy},
    {"gem_special", &EgyptState::gem5_amount, &EgyptState::gem_bonus3, &PlayerStat::isGemSpecialFirstBuy}};

std::string X(int n) { return "x" + std::to_string(n); }

// Any non-zero Touchable counts as blocked, the opposite of what the name suggests.
bool TouchRestricted() { return TutorialManager::Touchable() != 0; }

glm::vec3 WorldPos(eng::GameObject* g) { return g ? g->transform().position() : glm::vec3(0.0f); }

}  // namespace

ShopUIController* ShopUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Shop");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("ShopUI");
  if (!panel) {
    eng::Log::Error("the Shop layout has no ShopUI");
    return nullptr;
  }
  // OnEngineCreate is expected to set Instance during this call; the return below depends on it.
  panel->AddComponent<ShopUIController>();
  return Instance;
}

// A second window is refused while another one lives, and Instance keeps pointing at the first. A
// dead Instance is simply replaced.
bool ShopUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void ShopUIController::OnDestroy() {
  // Needed when the scene goes away with the shop open: the manager would otherwise keep a
  // callback to a destroyed object.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &ShopUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

// Takes nested paths too, such as "gem_ads/Button/gem_free_timer". Null without a content list,
// which is why Awake must set content_ before its first call.
eng::GameObject* ShopUIController::Offer(const char* name) const {
  return content_ ? content_->FindChild(name) : nullptr;
}

// Where an offer's effect starts; the origin when the offer or its button is missing.
glm::vec3 ShopUIController::ButtonPos(const char* offer) const {
  eng::GameObject* o = Offer(offer);
  return WorldPos(o ? o->FindChild("Button") : nullptr);
}

// The order matters: content_ comes before the Offer lookups, and these come before SetUp, which
// wires gem_free_timer through the pointer found here.
void ShopUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  if (eng::GameObject* s = root->FindChild("Scroll")) scroll = s->GetComponent<eng::ScrollRect>();
  content_ = root->FindChild("Scroll/Content");
  if (eng::GameObject* c = root->FindChild("CloseButton")) closeButton = c->GetComponent<eng::Button>();
  gem_subscribe = Offer("gem_subscribe");
  gem_ads = Offer("gem_ads");
  gem_small_first_2x = Offer("gem_small/gem_small_first_2x");
  gem_medium_first_2x = Offer("gem_medium/gem_medium_first_2x");
  gem_large_first_2x = Offer("gem_large/gem_large_first_2x");
  gem_special_first_2x = Offer("gem_special/gem_special_first_2x");
  adsPriceButtonImage = Offer("gem_ads/Button/adsPriceButtonImage");
  gem_free_timer = Offer("gem_ads/Button/gem_free_timer");
  if (eng::GameObject* t = Offer("gem_ads/Button/gem_free_timer/Text"))
    gem_free_timer_text = t->GetComponent<eng::Text>();
  adsTicketCount = Offer("gem_ads/adsTicketCount");
  if (eng::GameObject* t = Offer("gem_ads/adsTicketCount/Text")) adsTicketText = t->GetComponent<eng::Text>();
  if (!content_) eng::Log::Error("the Shop layout has no Scroll/Content");
  SetUp();
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (!TouchRestricted()) CloseUI();
    });
  // When the window first starts it is closed.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// A missing path is ignored, and an equal text is not written again, since ShopSetting repeats
// these calls at every refresh.
void ShopUIController::SetText(const std::string& path, const std::string& text) {
  eng::GameObject* g = content_ ? content_->FindChild(path) : nullptr;
  if (auto* t = g ? g->GetComponent<eng::Text>() : nullptr; t && t->text() != text) t->SetText(text);
}

// The key is changed first so that the star is filled into the new key's text. An empty star
// leaves the placeholder alone.
void ShopUIController::SetKey(const std::string& path, const std::string& key, const std::string& star) {
  eng::GameObject* g = content_ ? content_->FindChild(path) : nullptr;
  auto* loc = g ? g->GetComponent<LocalizationTextSetting>() : nullptr;
  if (!loc) return;
  loc->ChangeKey(key);
  if (!star.empty()) loc->ReplaceLocalizationText(kStar, star);
}

// Puts the tutorial check in front of the action, evaluated at each press, so a lock that begins
// or ends later still counts. Every call adds another listener; wiring an offer twice would run
// its action twice.
void ShopUIController::Wire(const char* offer, std::function<void()> action) {
  eng::GameObject* o = Offer(offer);
  eng::GameObject* b = o ? o->FindChild("Button") : nullptr;
  if (auto* button = b ? b->GetComponent<eng::Button>() : nullptr)
    button->onClick.AddListener([action = std::move(action)] {
      if (!TouchRestricted()) action();
    });
}

// Meant to run once per window, because it adds listeners. Without the table or the content list
// it returns before any wiring, and the offers then do nothing when pressed.
void ShopUIController::SetUp() {
  const EgyptState* s = Table();
  if (!s || !content_) return;
  SetText("gem_subscribe/Amount", X(s->Premium_amount()));
  SetText("gem_ads/Amount", X(s->gem0_amount()));
  for (const GemPack& g : kGems) {
    const std::string o = g.offer;
    SetText(o + "/Amount", X((s->*g.amount)()));
    // Packs without a bonus show the amount only; the others need two placeholders, which SetKey
    // cannot fill, so they are handled by hand.
    if (!g.bonus) {
      SetKey(o + "/Desc", "Shop_gem_desc", std::to_string((s->*g.amount)()));
    } else if (eng::GameObject* d = Offer((o + "/Desc").c_str())) {
      if (auto* loc = d->GetComponent<LocalizationTextSetting>()) {
        loc->ChangeKey("Shop_gem_bonus_desc");
        loc->ReplaceLocalizationText({"*", "@"}, {std::to_string((s->*g.amount)()), std::to_string((s->*g.bonus)())});
      }
    }
  }
  SetKey("gem_subscribe/Now", "Shop_premium_now", std::to_string(s->Premium_paid()));
  // All three placeholders go in one call: a Premium_amount of 1000 with 300 in Premium_paid puts
  // 700 at "@".
  if (eng::GameObject* d = Offer("gem_subscribe/Desc"))
    if (auto* loc = d->GetComponent<LocalizationTextSetting>())
      loc->ReplaceLocalizationText(
          {"*", "@", "$"}, {std::to_string(s->Premium_daily()), std::to_string(s->Premium_amount() - s->Premium_paid()),
                            std::to_string(s->Premium_amount())});
  // Hours and prices come from the table and are written once here. What a pack yields depends on
  // current production, so its Amount is left to ShopSetting.
  for (const TimePack& t : kGold) {
    const std::string o = t.offer;
    SetKey(o + "/Name", "Shop_gold_name", std::to_string((s->*t.hour)()));
    SetKey(o + "/Desc", "Shop_gold_desc", std::to_string((s->*t.hour)()));
    SetText(o + "/Button/Price", std::to_string((s->*t.price)()));
  }
  for (const TimePack& t : kSolar) {
    const std::string o = t.offer;
    SetKey(o + "/Name", "Shop_solar_name", std::to_string((s->*t.hour)()));
    SetKey(o + "/Desc", "Shop_solar_desc", std::to_string((s->*t.hour)()));
    SetText(o + "/Button/Price", std::to_string((s->*t.price)()));
  }
  SetText("ticket_gem/Button/Price", std::to_string(s->ticket_buy_ads0()));
  // The ticket packs carry their amount in the name ("Ad Ticketx5"), also after a language change.
  for (auto [offer, amount] :
       {std::pair{"ticket_gem", s->ticket_amount_ads0()}, std::pair{"ticket_01", s->ticket_amount_ads1()},
        std::pair{"ticket_02", s->ticket_amount_ads2()}}) {
    // The count goes behind the name instead, so the separate label is emptied to avoid showing it
    // twice.
    SetText(std::string(offer) + "/Amount", "");
    if (eng::GameObject* n = Offer((std::string(offer) + "/Name").c_str()))
      if (auto* loc = n->GetComponent<LocalizationTextSetting>()) loc->AddWordBehind(X(amount));
  }
  // The store's prices on the package buttons.
  for (const eng::StoreProduct& p : PackageStore::Products()) SetText(p.id + "/Button/Price", p.price);

  // isSubscribed is read at the press, so a subscription gained while the shop is open stops a
  // second purchase.
  Wire("gem_subscribe", [this] {
    if (!UserData::GetPlayerData().isSubscribed) PackageStore::Buy("gem_subscribe");
    ShopSetting();
  });
  Wire("gem_ads", [this] { OnAdsGemButton(); });
  for (const GemPack& g : kGems) {
    // Copied into the lambda as a string of its own, which lives as long as the listener.
    const std::string name = g.offer;
    Wire(g.offer, [this, name] { OnPackageButton(name); });
  }
  Wire("ticket_01", [this] { OnPackageButton("ticket_01"); });
  Wire("ticket_02", [this] { OnPackageButton("ticket_02"); });
  // The limits 3 and 2 must match the rows of kGold and kSolar; i is captured by value so that
  // each button keeps its own index.
  for (int i = 0; i < 3; ++i) Wire(kGold[i].offer, [this, i] { OnGoldButton(i); });
  for (int i = 0; i < 2; ++i) Wire(kSolar[i].offer, [this, i] { OnSolarButton(i); });
  Wire("ticket_gem", [this] { OnTicketGemButton(); });
  // The countdown has a button of its own on the timer object. Wire only looks for a child called
  // "Button", so this one is connected directly.
  if (gem_free_timer)
    if (auto* b = gem_free_timer->GetComponent<eng::Button>()) b->onClick.AddListener([this] { OnTimerButton(); });
}

// May be called while the shop is already open, as the lack-of-gems popup does to lead to the
// gems. The opening steps are then skipped, and only the refresh and the scrolling happen.
void ShopUIController::OpenUI(int shopAnchor) {
  if (!isShowing_) {
    isShowing_ = true;
    SetOnPanel(true);
    if (!backRegistered_) {
      backRegistered_ = true;
      AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
          BackButtonCallback::Of(this, &ShopUIController::BackButtonEvent));
    }
  }
  ShopSetting();
  if (scroll) {
    static constexpr float kAnchor[] = {0.0f, 0.45f, 1.0f};
    // Stops a scroll still in motion, which could otherwise carry the list away from the position
    // set next. The anchor is clamped: -3 gives 0.0 and 7 gives 1.0.
    scroll->StopMovement();
    scroll->SetHorizontalNormalizedPosition(kAnchor[shopAnchor < 0 ? 0 : shopAnchor > 2 ? 2 : shopAnchor]);
  }
  PlayerStat& p = UserData::GetPlayerData();
  // The flag is set only on an opening that finds the free gems ready; earlier openings without
  // them leave it for a later one.
  if (!p.isShopExplain && p.isAdsGem) {
    p.isShopExplain = true;
    eng::Log::Debug("shop: first opening with the free gems ready");
  }
}

void ShopUIController::CloseUI() {
  // A close of an already closed shop ends here, so it does not bring up the ticket offer below
  // either.
  if (!isShowing_) return;
  isShowing_ = false;
  if (backRegistered_) {
    backRegistered_ = false;
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &ShopUIController::BackButtonEvent));
  }
  ClosePanel();
  // The ticket offer, when due, waits for one of the windows to close.
  if (TicketPackageUIController::IsDue() && TicketPackageUIController::Instance)
    TicketPackageUIController::Instance->OpenUI(0.5f);
}

void ShopUIController::BackButtonEvent() { CloseUI(); }

std::string ShopUIController::TimerText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return buf;
}

// Changes only the look. A button with the inactive sprite can still be pressed, so the handlers
// check the balance or state themselves.
void ShopUIController::SetSprite(eng::GameObject* button, bool active) {
  auto* image = button ? button->GetComponent<eng::Image>() : nullptr;
  if (!image) return;
  const char* want = active ? buttonActiveSprite : buttonDeactiveSprite;
  if (image->sprite != want) image->sprite = want;
}

// The price image and the countdown share one button and exclude each other. Update takes a
// visible countdown as the sign that this has not run yet.
void ShopUIController::GetFreeGemAds() {
  if (adsPriceButtonImage) adsPriceButtonImage->SetActive(true);
  if (gem_free_timer) gem_free_timer->SetActive(false);
}

void ShopUIController::AdsTicketSetting() {
  TicketInfoController::GetTicketInfo(UserData::GetPlayerData().isAdsGem, adsTicketCount, adsTicketText);
}

// Only reads the record and repaints, so it can be called after any change and as often as needed.
// Parts the layout lacks are skipped one by one.
void ShopUIController::ShopSetting() {
  const PlayerStat& p = UserData::GetPlayerData();
  const EgyptState* s = Table();
  if (p.isAdsGem) {
    GetFreeGemAds();
  } else {
    if (adsPriceButtonImage) adsPriceButtonImage->SetActive(false);
    if (gem_free_timer) gem_free_timer->SetActive(true);
    // The HUD holds the remaining time; without it the countdown keeps its last text.
    const IngameUIController* hud = IngameUIController::Instance;
    if (gem_free_timer_text && hud)
      gem_free_timer_text->SetText(TimerText(static_cast<int>(hud->remainFreeGemTime.TotalSeconds())));
  }
  AdsTicketSetting();
  // A first-buy badge shows until its flag in the record is set.
  if (gem_small_first_2x) gem_small_first_2x->SetActive(!p.isGemSmallFirstBuy);
  if (gem_medium_first_2x) gem_medium_first_2x->SetActive(!p.isGemMediumFirstBuy);
  if (gem_large_first_2x) gem_large_first_2x->SetActive(!p.isGemLargeFirstBuy);
  if (gem_special_first_2x) gem_special_first_2x->SetActive(!p.isGemSpecialFirstBuy);
  if (gem_subscribe) SetSprite(gem_subscribe->FindChild("Button"), !p.isSubscribed);
  // Everything below needs prices from the table; the timers and badges above work without it.
  if (!s) return;
  // A balance equal to the price counts as enough: at a price of 50, 50 gems show the active
  // sprite and 49 the inactive one. The yield is worked out anew because production changes during
  // play.
  for (const TimePack& t : kGold) {
    eng::GameObject* o = Offer(t.offer);
    SetSprite(o ? o->FindChild("Button") : nullptr, p.CurrentGem() >= (s->*t.price)());
    SetText(std::string(t.offer) + "/Amount", "x" + Ulimf::UlimfToString(GoldForHours((s->*t.hour)())));
  }
  for (const TimePack& t : kSolar) {
    eng::GameObject* o = Offer(t.offer);
    SetSprite(o ? o->FindChild("Button") : nullptr, p.CurrentGem() >= (s->*t.price)());
    SetText(std::string(t.offer) + "/Amount", "x" + Ulimf::UlimfToString(SolarForHours((s->*t.hour)())));
  }
  if (eng::GameObject* o = Offer("ticket_gem"))
    SetSprite(o->FindChild("Button"), p.CurrentGem() >= s->ticket_buy_ads0());
}

void ShopUIController::Update() {
  if (!isShowing_) return;
  const PlayerStat& p = UserData::GetPlayerData();
  if (p.isAdsGem) {
    // Catches the moment the free gems become ready while the shop is open. ShopSetting hides the
    // timer, so this condition fails on the next frame and the refresh is not repeated.
    if (gem_free_timer && gem_free_timer->activeSelf()) ShopSetting();
    return;
  }
  const IngameUIController* hud = IngameUIController::Instance;
  if (gem_free_timer_text && hud) {
    const std::string text = TimerText(static_cast<int>(hud->remainFreeGemTime.TotalSeconds()));
    // Runs every frame, but the text changes only when a new second is reached.
    if (gem_free_timer_text->text() != text) gem_free_timer_text->SetText(text);
  }
}

void ShopUIController::Effect(RewardType type, const std::string& amount, glm::vec3 at) {
  if (UIFxController* fx = UIFxController::Instance) fx->GetRaiseGoodsUIAnchor(at, type, amount, true);
}

bool ShopUIController::SpendGems(int price) {
  PlayerStat& p = UserData::GetPlayerData();
  // A negative price is refused because subtracting it would add gems: -10 would turn 100 into
  // 110.
  if (price < 0 || p.CurrentGem() < price) return false;
  p.SetCurrentGem(p.CurrentGem() - price);
  return true;
}

// At 5 gold per second, 2 hours give 5 * 7200 = 36000.
Ulimf ShopUIController::GoldForHours(int hour) { return UserData::GetPlayerData().SecGold() * Decimal(hour * 3600); }

Ulimf ShopUIController::SolarForHours(int hour) {
  // Without a SolarPowerManager a default Ulimf is multiplied instead, so the window can still be
  // filled.
  const Ulimf perSecond = SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount : Ulimf();
  return perSecond * Decimal(hour * 3600);
}

// Nothing is granted here; PurchaseGemSuccess shows the effect once PackageStore has done so.
void ShopUIController::OnPackageButton(const std::string& package) { PackageStore::Buy(package); }

void ShopUIController::OnAdsGemButton() {
  if (!UserData::GetPlayerData().isAdsGem) return;
  // All three outcomes pay the gems; the last one alone passes true, which adds the analytics
  // event. GetAdsGem tests isAdsGem again because the outcome may arrive much later than the
  // press.
  AdsController::GetAds([this] { GetAdsGem(false); }, [this] { GetAdsGem(false); }, [this] { GetAdsGem(true); });
}

void ShopUIController::GetAdsGem(bool isAds) {
  PlayerStat& p = UserData::GetPlayerData();
  const EgyptState* s = Table();
  // Paid once per readiness: a second outcome after the first finds the offer taken.
  if (!s || !p.isAdsGem) return;
  p.SetCurrentGem(p.CurrentGem() + s->gem0_amount());
  p.isAdsGem = false;
  // Stamped before the HUD's timers are called. ShopSetting comes after both, since it prints the
  // remaining time held by the HUD.
  p.lastAdsGemTime = ServerClock::Now();
  if (IngameUIController* hud = IngameUIController::Instance) hud->FreeRewardTimers();
  if (adsPriceButtonImage) adsPriceButtonImage->SetActive(false);
  if (gem_free_timer) gem_free_timer->SetActive(true);
  // Saved before the effect and the repaint, so the gems and the used-up offer are recorded
  // together first.
  UserData::SaveData();
  Effect(RewardType::Gem, X(s->gem0_amount()), ButtonPos("gem_ads"));
  ShopSetting();
  if (isAds) AnalyticsManager::AdTypeLogEvent("FreeGem");
}

void ShopUIController::OnGoldButton(int index) {
  const EgyptState* s = Table();
  // Keeps an index from outside within the rows of kGold; anything else is ignored.
  if (!s || index < 0 || index > 2) return;
  const TimePack& t = kGold[index];
  eng::GameObject* name = Offer((std::string(t.offer) + "/Name").c_str());
  // The question shows the name as the player sees it in the list, or the offer's id when there is
  // no text.
  auto* text = name ? name->GetComponent<eng::Text>() : nullptr;
  GetGoldTicket((s->*t.hour)(), (s->*t.price)(), text ? text->text() : t.offer, ButtonPos(t.offer));
}

void ShopUIController::OnSolarButton(int index) {
  const EgyptState* s = Table();
  // Same steps as for gold, with kSolar's two rows as the limit.
  if (!s || index < 0 || index > 1) return;
  const TimePack& t = kSolar[index];
  eng::GameObject* name = Offer((std::string(t.offer) + "/Name").c_str());
  auto* text = name ? name->GetComponent<eng::Text>() : nullptr;
  GetSolarTicket((s->*t.hour)(), (s->*t.price)(), text ? text->text() : t.offer, ButtonPos(t.offer));
}

void ShopUIController::GetGoldTicket(int hour, int price, const std::string& itemName, glm::vec3 buttonPos) {
  BuyHours(RewardType::Gold, hour, price, itemName, buttonPos);
}

void ShopUIController::GetSolarTicket(int hour, int price, const std::string& itemName, glm::vec3 buttonPos) {
  BuyHours(RewardType::Solar, hour, price, itemName, buttonPos);
}

void ShopUIController::BuyHours(RewardType kind, int hour, int price, const std::string& itemName,
                                glm::vec3 buttonPos) {
  // Only spares the player a question that cannot succeed; no gems are taken yet. The popup's
  // callback opens the shop at section 1, the gems.
  if (UserData::GetPlayerData().CurrentGem() < price) {
    PopupFunction::LackOfGem([this] { OpenUI(1); });
    return;
  }
  PopupFunction::GemUse(price, itemName, [this, kind, hour, price, buttonPos] {
    // The balance is read again now: gems spent since the question was asked are not spent twice.
    if (!SpendGems(price)) {
      PopupFunction::LackOfGem([this] { OpenUI(1); });
      return;
    }
    PlayerStat& p = UserData::GetPlayerData();
    // Anything but Gold is treated as Solar; the two callers pass only these kinds.
    const bool gold = kind == RewardType::Gold;
    // Computed at the confirmation, so production at that moment counts, not at the press. The
    // same value is granted and shown in the effect.
    const Ulimf amount = gold ? GoldForHours(hour) : SolarForHours(hour);
    if (gold)
      p.SetCurrentGold(p.CurrentGold() + amount);
    else
      p.SetCurrentSolar(p.CurrentSolar() + amount);
    // A 4 hour gold pack is logged as "Gold_4Hours".
    AnalyticsManager::GemSpendItem((gold ? "Gold_" : "Solar_") + std::to_string(hour) + "Hours");
    Effect(kind, "x" + Ulimf::UlimfToString(amount), buttonPos);
    // The spent gems may have put other packs out of reach, so all sprites are refreshed.
    ShopSetting();
    UserData::SaveData();
  });
}

bool ShopUIController::BuyTicketWithGems(glm::vec3 buttonPos) {
  const EgyptState* s = Table();
  // The table is tested first, and the gems are taken before any ticket is added: a false return
  // means that nothing changed.
  if (!s || !SpendGems(s->ticket_buy_ads0())) return false;
  PlayerStat& p = UserData::GetPlayerData();
  // The same table number is added, shown and logged, so an amount of 5 appears as "x5" and
  // "AdsTicket5".
  p.adsTicketNum += s->ticket_amount_ads0();
  if (UIFxController* fx = UIFxController::Instance)
    fx->GetRaiseGoodsUIAnchor(buttonPos, RewardType::Ticket, X(s->ticket_amount_ads0()), true);
  AnalyticsManager::GemSpendItem("AdsTicket" + std::to_string(s->ticket_amount_ads0()));
  UserData::SaveData();
  return true;
}

void ShopUIController::OnTicketGemButton() {
  const EgyptState* s = Table();
  if (!s) return;
  if (UserData::GetPlayerData().CurrentGem() < s->ticket_buy_ads0()) {
    PopupFunction::LackOfGem();
    return;
  }
  eng::GameObject* name = Offer("ticket_gem/Name");
  auto* text = name ? name->GetComponent<eng::Text>() : nullptr;
  // The position is taken before the question and kept in the callback for the effect.
  const glm::vec3 at = ButtonPos("ticket_gem");
  PopupFunction::GemUse(s->ticket_buy_ads0(), text ? text->text() : "ticket_gem", [this, at] {
    // False here means the balance no longer covers the price at the confirmation, although it did
    // at the press.
    if (!BuyTicketWithGems(at)) {
      PopupFunction::LackOfGem();
      return;
    }
    ShopSetting();
  });
  UserData::SaveData();
}

void ShopUIController::OnTimerButton() {
  if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
}

void ShopUIController::PurchaseGemSuccess(const std::string& package, int amount) {
  // Any package other than these two ids is shown as gems, so a new ticket package must be added
  // here. "ticket_01" with 10 gives the ticket effect "x10" from that offer's own button.
  const bool ticket = package == "ticket_01" || package == "ticket_02";
  Effect(ticket ? RewardType::Ticket : RewardType::Gem, X(amount), ButtonPos(package.c_str()));
}
