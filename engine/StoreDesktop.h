#pragma once
// The desktop build's store. There is no shop behind it: by default every purchase fails with
// "purchases are not available in this build". In sandbox mode (the command line's
// --store sandbox) a purchase asks for a local confirmation first, through confirmationAsked:
// the game shows a panel saying it is a test purchase and answers with Confirm(true/false).
// A confirmed purchase completes with a fresh transaction id; nothing is ever charged.
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "engine/Store.h"

namespace eng {

class StoreDesktop : public Store {
 public:
  enum class Mode { Unavailable, Sandbox };
  static constexpr const char* kUnavailable = "purchases are not available in this build";

  explicit StoreDesktop(Mode mode, std::vector<StoreProduct> products = {});

  std::vector<StoreProduct> Products() const override { return products_; }
  void Purchase(const std::string& productId, Done done) override;
  bool IsPurchasing() const override { return pending_.has_value(); }

  // Sandbox: a purchase waits for an answer; the listener shows the product and its price.
  Event<const StoreProduct&> confirmationAsked;
  // The player's answer to the open confirmation (cancel: false). Does nothing without one.
  void Confirm(bool confirmed);
  Mode mode() const { return mode_; }

 private:
  struct Pending {
    StoreProduct product;
    Done done;
  };
  std::string NewTransactionId();
  Mode mode_;
  std::vector<StoreProduct> products_;
  std::optional<Pending> pending_;
  uint64_t counter_ = 0;
};

}  // namespace eng
