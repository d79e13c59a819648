#pragma once
#include "engine/Clock.h"

namespace eng {

// The machine's monotonic clock.
class SteadyClock final : public Clock {
 public:
  double NowSeconds() override;
};

}  // namespace eng
