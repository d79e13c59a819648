#pragma once
// The Nile ship and its timed reward.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "core/DateTime.h"
#include "engine/SingletonBehaviour.h"

class NileRewardController : public eng::SingletonBehaviour<NileRewardController> {
 public:
  // How long after a reward the ship comes again.
  TimeSpan GetRewardCoolTime() const { return TimeSpan(); }
};
