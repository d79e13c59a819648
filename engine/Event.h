#pragma once
// A typed notice with many listeners: a lower layer raises it, upper layers subscribe.
//
//   eng::Event<int> changed;
//   eng::Subscription s = changed.Subscribe([](int v) { ... });   // ends when s is destroyed
//   changed.Raise(3);
//
// Listeners are called in the order they subscribed. A listener may unsubscribe itself or any
// other during a call: an unsubscribed listener is never called afterwards, and one that
// subscribes during a call is first called by the next Raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// Ends one subscription when destroyed (or on Reset). Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  explicit operator bool() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    const uint64_t id = ++state_->nextId;
    state_->listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    std::weak_ptr<State> weak = state_;
    // The handle may outlive the event; it then has nothing to cancel.
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        auto& l = s->listeners;
        for (auto it = l.begin(); it != l.end(); ++it)
          if (it->id == id) {
            l.erase(it);
            break;
          }
      }
    });
  }

  void Raise(Args... args) {
    // A copy, so listeners may (un)subscribe while we walk; each is checked again before its call.
    const std::vector<Entry> now = state_->listeners;
    for (const Entry& e : now) {
      if (!Subscribed(e.id)) continue;
      (*e.fn)(args...);
    }
  }

  std::size_t ListenerCount() const { return state_->listeners.size(); }
  // Drops every listener (test resets); their handles then cancel nothing.
  void Clear() { state_->listeners.clear(); }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Listener> fn;
  };
  struct State {
    uint64_t nextId = 0;
    std::vector<Entry> listeners;
  };
  bool Subscribed(uint64_t id) const {
    for (const Entry& e : state_->listeners)
      if (e.id == id) return true;
    return false;
  }
  std::shared_ptr<State> state_;
};

}  // namespace eng
