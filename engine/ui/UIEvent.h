#pragma once
// A list of listeners an interface element calls (button clicks, presses, scrolling).
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class UIEvent {
 public:
  using Listener = std::function<void()>;

  int AddListener(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Listeners added or removed while it runs take effect from the next call.
  void Invoke() {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l.second) l.second();
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace eng
