#pragma once
// A monotonic clock in seconds. The engine reads real time only through one of these, so a test
// can hand it a ManualClock and never sleep.

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed origin; never goes backwards.
  virtual double NowSeconds() = 0;
};

}  // namespace eng
