#pragma once
#include "engine/Clock.h"

namespace eng {

// A clock that only moves when told to (tests, and the headless loop's frame clock).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : now_(start) {}
  double NowSeconds() override { return now_; }
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }
  void Set(double seconds) {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_;
};

}  // namespace eng
