#pragma once
// A typed notice with many listeners, for a lower layer to tell the game something:
//   static eng::Event<int> onLevelChanged;             // in the lower layer
//   sub_ = onLevelChanged.Subscribe([](int l) {...});  // in the class that reacts
//   onLevelChanged.Invoke(3);
// Listeners run in subscription order. Subscribe returns a handle that unsubscribes when it is
// destroyed or reset (keep it as a member of the listening object). During Invoke a listener
// may unsubscribe itself or any other (an unsubscribed one that has not run yet is skipped) and
// may subscribe new ones (they run from the next Invoke on). Main thread only, like the rest
// of the scene code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
  struct Entry {
    uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> fn;  // null once unsubscribed
  };
  struct State {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    int depth = 0;  // Invoke calls running
    bool holes = false;

    void Remove(uint64_t id) {
      for (Entry& e : entries)
        if (e.id == id) {
          e.fn.reset();
          holes = true;
        }
      Compact();
    }
    void Compact() {
      if (depth > 0 || !holes) return;
      std::erase_if(entries, [](const Entry& e) { return !e.fn; });
      holes = false;
    }
  };

 public:
  using Listener = std::function<void(Args...)>;

  // Unsubscribes when destroyed; movable, not copyable. An empty handle does nothing.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Reset();
        state_ = std::move(o.state_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
      if (auto s = state_.lock()) s->Remove(id_);
      state_.reset();
      id_ = 0;
    }
    // True while the listener is subscribed (false after Reset, or once the event was cleared).
    bool active() const {
      auto s = state_.lock();
      if (!s) return false;
      for (const Entry& e : s->entries)
        if (e.id == id_) return static_cast<bool>(e.fn);
      return false;
    }

   private:
    friend class Event;
    Subscription(std::weak_ptr<State> s, uint64_t id) : state_(std::move(s)), id_(id) {}
    std::weak_ptr<State> state_;
    uint64_t id_ = 0;
  };

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Listener listener) {
    const uint64_t id = state_->nextId++;
    state_->entries.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return Subscription(state_, id);
  }

  void Invoke(Args... args) const {
    std::shared_ptr<State> s = state_;  // a listener may destroy the event's owner
    ++s->depth;
    const std::size_t count = s->entries.size();  // listeners added now wait for the next call
    for (std::size_t i = 0; i < count && i < s->entries.size(); ++i) {
      std::shared_ptr<Listener> fn = s->entries[i].fn;
      if (fn && *fn) (*fn)(args...);
    }
    --s->depth;
    s->Compact();
  }

  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const Entry& e : state_->entries) n += e.fn ? 1 : 0;
    return n;
  }

  // Drops every listener (the test reset); their handles become empty.
  void Clear() {
    for (Entry& e : state_->entries) e.fn.reset();
    state_->holes = true;
    state_->Compact();
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
