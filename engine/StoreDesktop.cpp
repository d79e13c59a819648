/*
 * Holds the installed store pointer and a desktop store that simulates purchases. Purchase either
 * fails at once or parks the request in pending_ and raises confirmationAsked; Confirm then takes
 * the request out and answers it.
 */
#include "engine/StoreDesktop.h"

#include <cstdio>
#include <random>

#include "engine/Device.h"
#include "engine/Log.h"

namespace eng {

namespace {
Store* g_store = nullptr;
}  // namespace

Store* GetStore() { return g_store; }
void SetStore(Store* store) { g_store = store; }

StoreDesktop::StoreDesktop(Mode mode, std::vector<StoreProduct> products)
    : mode_(mode), products_(std::move(products)) {}

std::string StoreDesktop::NewTransactionId() {
  // Unique across runs: the time of the purchase and a random part, then a counter.
  static std::random_device device;
  char buf[64];
  // The counter restarts with each store object. The longest result is 58 characters, which fits
  // the buffer.
  std::snprintf(buf, sizeof buf, "sandbox-%lld-%08x-%llu", static_cast<long long>(GetDevice().UtcNowTicks()),
                static_cast<unsigned>(device()), static_cast<unsigned long long>(++counter_));
  return buf;
}

// Without a callback nobody could receive the answer, so nothing is started.
void StoreDesktop::Purchase(const std::string& productId, Done done) {
  if (!done) return;
  StoreTransaction none;
  none.product = productId;
  if (mode_ == Mode::Unavailable) {
    Log::Info(std::string("store: ") + kUnavailable);
    done(PurchaseResult::Failed, none, kUnavailable);
    return;
  }
  if (pending_) {
    done(PurchaseResult::Failed, none, "a purchase is already open");
    return;
  }
  StoreProduct product{productId, {}};
  // An empty product list accepts any id, with an empty price; otherwise the id must be listed.
  bool known = products_.empty();
  for (const StoreProduct& p : products_)
    if (p.id == productId) {
      product = p;
      known = true;
    }
  if (!known) {
    done(PurchaseResult::Failed, none, "no such product: " + productId);
    return;
  }
  // Stored before anyone is asked, because Confirm does nothing without a pending purchase.
  pending_ = Pending{product, std::move(done)};
  if (confirmationAsked.ListenerCount() == 0) {
    // Nobody can show the confirmation: a purchase nobody confirmed is not made.
    Confirm(false);
    return;
  }
  confirmationAsked.Invoke(pending_->product);
}

void StoreDesktop::Confirm(bool confirmed) {
  if (!pending_) return;
  // Moved out and cleared before the callback runs, so done may start another purchase without
  // being told one is open.
  Pending p = std::move(*pending_);
  pending_.reset();
  StoreTransaction t;
  t.product = p.product.id;
  if (!confirmed) {
    Log::Info("store: test purchase of " + t.product + " cancelled");
    p.done(PurchaseResult::Cancelled, t, "cancelled");
    return;
  }
  t.id = NewTransactionId();
  t.utcTicks = GetDevice().UtcNowTicks();
  Log::Info("store: test purchase of " + t.product + " completed as " + t.id);
  p.done(PurchaseResult::Completed, t, {});
}

}  // namespace eng
