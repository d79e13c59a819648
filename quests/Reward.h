#pragma once
// What one quest pays: fixed gold, solar power and gems, and one timed reward (production of a
// duration, or the festival or auto-tap for a duration).
#include <cstdint>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"

namespace EgyptQuest {

class Reward {
 public:
  Ulimf gold;
  Ulimf solar;
  TimeSpan otherReward;  // the duration of the timed reward
  int32_t gem = 0;
  bool isGold = false;
  bool isSolar = false;
  bool isGem = false;
  RewardType otherRewardType = RewardType::None;

  // Pays everything to the player's record.
  void GetReward() const;
  // The timed reward's worth in gold or solar power at today's production (zero for the rest).
  Ulimf OtherRewardAmount() const;
  int OtherRewardSeconds() const { return static_cast<int>(otherReward.ticks / TimeSpan::TicksPerSecond); }
};

}  // namespace EgyptQuest
