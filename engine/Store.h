#pragma once
// The platform's store: products with ids and prices, bought one at a time. A purchase ends in
// exactly one answer: completed (with the store's transaction id), cancelled by the player, or
// failed (with the store's reason). A platform without a store has none installed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace eng {

struct StoreProduct {
  std::string id;
  std::string price;  // as the store shows it ("€1.99"); empty when the store does not say
};

struct StoreTransaction {
  std::string id;        // the store's own id, unique for every completed purchase
  std::string product;   // the product id bought
  int64_t utcTicks = 0;  // when the store completed it
};

enum class PurchaseResult { Completed, Cancelled, Failed };

class Store {
 public:
  using Done = std::function<void(PurchaseResult, const StoreTransaction&, const std::string& message)>;
  virtual ~Store() = default;
  virtual std::vector<StoreProduct> Products() const = 0;
  // Starts buying a product; done runs once, on the main thread, possibly on a later frame.
  // While a purchase is open a second one fails at once ("a purchase is already open").
  virtual void Purchase(const std::string& productId, Done done) = 0;
  // A purchase is open and has not been answered yet.
  virtual bool IsPurchasing() const = 0;
};

// The store of this run; null when the platform has none. Not owned.
Store* GetStore();
void SetStore(Store* store);

}  // namespace eng
