/*
 * Sells the shop's packages through the engine's store and makes sure that a paid transaction is
 * granted once. InstallDesktop registers a desktop store, whose sandbox mode asks the player
 * through AskConfirmation. Buy starts a purchase and passes a completed one to Grant, which
 * records it in the journal before handing the product to EgyptManager. SettlePending grants what
 * an earlier run recorded but did not mark as granted.
 */
#include "shop/PackageStore.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/StoreDesktop.h"
#include "engine/StoreJournal.h"
#include "game/EgyptManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"

namespace {

std::unique_ptr<eng::StoreDesktop> g_desktop;
eng::Event<const eng::StoreProduct&>::Subscription g_confirmSub;

std::string Loc(const std::string& key) {
  auto* m = LocalizationParsingManager::instance();
  auto s = m ? m->LocalizationText(key) : std::nullopt;
  // A key without a translation is shown as it is, so the dialog never ends up with blank text.
  return s ? *s : key;
}

// The sandbox's confirmation panel: the message dialog, saying plainly that it is a test.
void AskConfirmation(const eng::StoreProduct& product) {
  eng::StoreDesktop* store = g_desktop.get();
  PopupUIController* p = PopupUIController::Get();
  if (!p || !store) {
    // The store is waiting for an answer, so without a dialog to ask in, the purchase is declined
    // instead of staying open.
    if (store) store->Confirm(false);
    return;
  }
  std::string text = Loc("Store_test_txt");
  const std::string name = Loc(PackageStore::NameKey(product.id));
  // Only the first occurrence of each mark is replaced: for gem_small, "@ costs $" becomes the
  // package's name followed by " costs $4.99".
  for (auto [mark, value] : {std::pair{std::string("@"), name}, std::pair{std::string("$"), product.price}})
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, 1, value);
  p->SetOnUI(Loc("Store_test"), text, Loc("Button_Yes"),
             [] {
               // Reads g_desktop again when the button is pressed, because the store may have been
               // reset while the dialog was open.
               if (g_desktop) g_desktop->Confirm(true);
             })
      .SetNegativeButton(Loc("Button_No"),
                         [] {
                           if (g_desktop) g_desktop->Confirm(false);
                         })
      .SetIsCloseButtuon(false);
  // With the close button off and the back button ignored, the player has to answer Yes or No, and
  // the store gets its reply.
  p->IgnoreBackButton();
}

}  // namespace

std::string PackageStore::NameKey(const std::string& package) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"gem_subscribe", "Shop_premium_name"}, {"gem_normal", "Shop_gem1_name"}, {"gem_small", "Shop_gem2_name"},
      {"gem_medium", "Shop_gem3_name"},       {"gem_large", "Shop_gem4_name"},  {"gem_special", "Shop_gem5_name"}};
  for (const auto& [id, key] : kNames)
    if (package == id) return key;
  // Ids that are not in the table, such as ticket_01 and ticket_02, share this one name.
  return "Adsticket";
}

std::vector<eng::StoreProduct> PackageStore::Products() {
  return {{"gem_subscribe", "$9.99"}, {"gem_normal", "$0.99"},   {"gem_small", "$4.99"}, {"gem_medium", "$9.99"},
          {"gem_large", "$19.99"},    {"gem_special", "$49.99"}, {"ticket_01", "$2.99"}, {"ticket_02", "$6.99"}};
}

void PackageStore::InstallDesktop(const std::string& mode) {
  // The subscription belongs to the old store's event, so it is dropped before that store is
  // replaced.
  g_confirmSub.Reset();
  const bool sandbox = mode == "sandbox";
  g_desktop = std::make_unique<eng::StoreDesktop>(
      sandbox ? eng::StoreDesktop::Mode::Sandbox : eng::StoreDesktop::Mode::Unavailable, Products());
  if (sandbox) g_confirmSub = g_desktop->confirmationAsked.Subscribe(AskConfirmation);
  eng::SetStore(g_desktop.get());
  eng::Log::Info(std::string("store: ") + (sandbox ? "sandbox (test purchases)" : "not available in this build"));
}

void PackageStore::ResetStatics() {
  g_confirmSub.Reset();
  // Unregister first, and only if the registered store is this one; after the reset the pointer
  // would dangle.
  if (eng::GetStore() == g_desktop.get()) eng::SetStore(nullptr);
  g_desktop.reset();
}

void PackageStore::Buy(const std::string& package) {
  eng::Store* store = eng::GetStore();
  if (!store) {
    PopupUIController* p = PopupUIController::Get();
    if (p) p->SetOnUI_ChangeKey("", "Store_unavailable", "Button_confirm", nullptr);
    eng::Log::Info(std::string("store: ") + eng::StoreDesktop::kUnavailable);
    return;
  }
  // Only a completed purchase grants anything. A cancelled one is just logged, since the player
  // chose it, while a failure also opens a dialog.
  store->Purchase(package, [](eng::PurchaseResult result, const eng::StoreTransaction& t, const std::string& message) {
    switch (result) {
      case eng::PurchaseResult::Completed: Grant(t); break;
      case eng::PurchaseResult::Cancelled:
        eng::Log::Info("store: purchase of " + t.product + " cancelled; nothing granted");
        break;
      case eng::PurchaseResult::Failed: {
        eng::Log::Info("store: purchase of " + t.product + " failed (" + message + "); nothing granted");
        if (PopupUIController* p = PopupUIController::Get())
          p->SetOnUI_ChangeKey("", message == eng::StoreDesktop::kUnavailable ? "Store_unavailable" : "Store_failed",
                               "Button_confirm", nullptr);
        break;
      }
    }
  });
}

bool PackageStore::Grant(const eng::StoreTransaction& t) {
  eng::StoreJournal journal(eng::GetSettings());
  const auto recorded = journal.Record(t);
  // Stops a transaction from paying twice: if the store reports the same one again, the journal
  // answers Replayed and the product is not granted a second time.
  if (recorded == eng::StoreJournal::RecordResult::Replayed || recorded == eng::StoreJournal::RecordResult::BadId)
    return false;
  // The mark and the grant are written by the same save (the record's), so they reach the disk
  // together.
  journal.MarkGranted(t.id);
  EgyptManager::PurchaseSuccess(t.product);
  return true;
}

int PackageStore::SettlePending() {
  eng::StoreJournal journal(eng::GetSettings());
  int granted = 0;
  for (const eng::StoreTransaction& t : journal.Pending()) {
    eng::Log::Info("store: granting " + t.product + " of transaction " + t.id + " recorded in an earlier run");
    // Marks first and grants second, the same order as in Grant, because the save that
    // PurchaseSuccess makes is meant to carry both.
    journal.MarkGranted(t.id);
    EgyptManager::PurchaseSuccess(t.product);
    ++granted;
  }
  return granted;
}
