/*
 * Brings up the process-wide services at launch and turns a store purchase into what the player
 * owns. Start loads the player record first, then the balance and quest tables, then the
 * interface, notification and audio services, and leaves pending store transactions to the end.
 * PurchaseSuccess relies on that order: it reads its amounts from the balance table, adds them to
 * the player record and saves.
 */
#include "game/EgyptManager.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/CISceneManager.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/QuestXml.h"
#include "shop/AdvertManager.h"
#include "shop/PackageStore.h"
#include "shop/PremiumPackageUIController.h"
#include "shop/ShopUIController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/AppTrackingAuthorization.h"
#include "ui/AudioManager.h"
#include "ui/InterfaceShell.h"
#include "ui/LocalPushManager.h"
#include "ui/PopupFunction.h"
#include "ui/SettingUIController.h"

// Defined here because destroying balance_ needs the complete EgyptState type, which the header
// only forward-declares.
EgyptManager::EgyptManager() = default;
EgyptManager::~EgyptManager() = default;

bool EgyptManager::QuestTableLoaded() { return !QuestXml::Instance || QuestXml::Instance->isLoaded; }

void EgyptManager::Start() {
  UserData::LoadData();
  AppTrackingAuthorization::RequestAppTrackingAuthorization(
      [](int status) { eng::Log::Info("Tracking authorization status: " + std::to_string(status)); });

  // The balance table outlives scenes with this manager. A broken table is reported and the title
  // scene then simply never moves on, which keeps the player's record untouched.
  if (!EgyptState::Instance) balance_ = std::make_unique<EgyptState>();
  // Parsing goes through EgyptState::Instance and not balance_, which stays empty when an instance
  // already existed.
  std::string error;
  if (!EgyptState::Instance->Parsing(eng::Resources::DataRoot(), &error))
    eng::Log::Error("balance table not loaded: " + error);
  CISceneManager::CheckAvailable();
  if (QuestXml::Instance) QuestXml::Instance->Parsing();
  CISceneManager::CheckAvailable();

  // The popup functions and the back-button stack (with the pointer routing they rely on).
  InterfaceShell::Install();
  GameServicesManager::Initialized();
  LocalPushManager::SharedInstance().InitializePushNotification();
  SettingUIController::ApplyStoredNotation();
  // The time service starts its first read now, so server time is known as early as possible.
  TimeServer::Instance();
  eng::Log::Info("EgyptManager Initilaized");
  for (const char* clip : kBgmClips) AudioManager::GetSharedInstance()->AddBgmAudioClip(clip, true);
  AdvertManager::GetSharedInstance();
  // Store transactions recorded by an earlier run but not granted (it stopped in between).
  PackageStore::SettlePending();
}

void EgyptManager::ReviewRequestDelay(float delay) { StartCoroutine(ReviewRequestAfter(delay)); }

eng::Routine EgyptManager::ReviewRequestAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  PopupFunction::Review();
}

void EgyptManager::PurchaseSuccess(const std::string& package) {
  PlayerStat& p = UserData::GetPlayerData();
  const EgyptState* s = EgyptState::Instance;
  // Null unless the shop is showing. It only decides where the purchase effect plays; the grant
  // itself does not depend on a window.
  ShopUIController* shop =
      ShopUIController::Instance && ShopUIController::Instance->isShowing() ? ShopUIController::Instance : nullptr;
  if (!s) {
    eng::Log::Error("purchase of " + package + ": no balance table");
    return;
  }
  struct GemPack {
    const char* name;
    int amount;
    bool* firstBuy;  // null: never multiplied
  };
  // The flags point into the player record, so the loop below can mark a first purchase directly.
  const GemPack gems[] = {{"gem_normal", s->gem1_amount(), nullptr},
                          {"gem_small", s->gem2_amount(), &p.isGemSmallFirstBuy},
                          {"gem_medium", s->gem3_amount(), &p.isGemMediumFirstBuy},
                          {"gem_large", s->gem4_amount(), &p.isGemLargeFirstBuy},
                          {"gem_special", s->gem5_amount(), &p.isGemSpecialFirstBuy}};
  // Set by whichever branch recognises the package. If it stays false a warning is logged, while
  // the shop refresh and the save still run.
  bool known = false;
  for (const GemPack& g : gems) {
    if (package != g.name) continue;
    known = true;
    int amount = g.amount;
    // A false flag means the first purchase is still to come; it turns true once the bonus is
    // used. With an amount of 100 and a multiplier of 2, the first purchase grants 200 and later
    // ones 100.
    if (g.firstBuy && !*g.firstBuy) {
      amount *= s->firstbuy_multi();
      *g.firstBuy = true;
    }
    p.SetCurrentGem(p.CurrentGem() + amount);
    if (shop) shop->PurchaseGemSuccess(package, amount);
  }
  if (package == "ticket_01" || package == "ticket_02") {
    known = true;
    const int amount = package == "ticket_01" ? s->ticket_amount_ads1() : s->ticket_amount_ads2();
    p.adsTicketNum += amount;
    TicketPackageUIController* offer = TicketPackageUIController::Instance;
    // The shop comes first here; the ticket offer plays its effect and closes only when the shop
    // is not showing.
    if (shop) {
      shop->PurchaseGemSuccess(package, amount);
    } else if (offer && offer->isShowing()) {
      offer->PurchaseSuccess(package);
      offer->CloseUI();
    }
  }
  if (package == "gem_subscribe") {
    known = true;
    // Before any server time the device's date stands in (never an empty date).
    const DateTime today = ServerClock::Today();
    // Both dates count from the one `today` read above, so midnight cannot fall between them. If
    // Premium_day() gave 30, a purchase on 1 March would set 2 March and 31 March. The first gems
    // are granted right away.
    p.isSubscribed = true;
    p.nextSubscribedDay = today.AddDays(1);
    p.lastSubscribedDay = today.AddDays(s->Premium_day());
    p.SetCurrentGem(p.CurrentGem() + s->Premium_paid());
    PremiumPackageUIController* premium = PremiumPackageUIController::Instance;
    // Here the offer window is asked before the shop, the reverse of the tickets above.
    if (premium && premium->isShowing()) {
      premium->PurchaseSuccess(s->Premium_paid());
      premium->CloseUI();
    } else if (shop) {
      shop->PurchaseGemSuccess(package, s->Premium_paid());
    }
  }
  if (!known) eng::Log::Warning("purchase of an unknown package " + package + ": nothing granted");
  // Uses Instance instead of `shop`, so a shop that exists but is not showing is refreshed too.
  if (ShopUIController::Instance) ShopUIController::Instance->ShopSetting();
  UserData::SaveData(GameServicesManager::GetIsSignIn());
}
