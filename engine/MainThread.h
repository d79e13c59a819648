#pragma once
// Hands work from other threads (network replies) to the main thread: posted functions run at
// the start of the next frame, in the order posted.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class MainThread {
 public:
  // Safe from any thread; dropped (with a log line) when no application is running.
  static void Post(std::function<void()> work);
  static bool IsMainThread();
};

// The queue itself (one per application).
class Dispatcher {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
  }
  // Runs what was posted before this call; work posted meanwhile waits for the next frame.
  void RunPending() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now.swap(queue_);
    }
    for (auto& f : now)
      if (f) f();
  }
  std::size_t Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace eng
