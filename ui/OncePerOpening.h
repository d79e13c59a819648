#pragma once
// Pays a reward window at most once per opening. The advert service calls back when it likes
// (twice, or after the window was closed and opened again); each callback made here pays only
// while the opening it was made in is the current one and has not been paid yet.
#include <cstdint>
#include <functional>
#include <memory>

class OncePerOpening {
 public:
  // A new opening: nothing paid yet; callbacks of earlier openings are void from now on.
  void Open() {
    ++state_->opening;
    state_->paid = false;
  }
  // The pay could not be made after all (no server time): the opening may pay again.
  void Release() { state_->paid = false; }
  bool paid() const { return state_->paid; }
  // Marks this opening paid (a window that pays without a callback).
  bool TakeOnce() {
    if (state_->paid) return false;
    state_->paid = true;
    return true;
  }
  // A callback that runs `pay` once, for this opening only; safe to call after the window died.
  std::function<void()> Guard(std::function<void()> pay) const {
    return [weak = std::weak_ptr<State>(state_), opening = state_->opening, pay = std::move(pay)] {
      auto s = weak.lock();
      if (!s || s->opening != opening || s->paid) return;
      s->paid = true;
      pay();
    };
  }

 private:
  struct State {
    uint64_t opening = 0;
    bool paid = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
