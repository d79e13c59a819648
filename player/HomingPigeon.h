#pragma once
#include <cstdint>
#include <optional>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"

enum class HomingPigeonDir : int32_t { None = 0, Send = 1, Reward = 2 };

// One pigeon slot: where the pigeon flew, what it brings back and when.
class HomingPigeon {
 public:
  VillageType villageType = VillageType::None;
  HomingPigeonDir pigeonDir = HomingPigeonDir::None;
  Ulimf rewardGold;
  int32_t rewardGem = 0;
  std::optional<DateTime> rewardTime;
  int32_t rewardMinutes = 0;
  bool isUnlock = false;

  HomingPigeon() = default;
  explicit HomingPigeon(bool unlock) : isUnlock(unlock) {}

  // Pays the pigeon out into the current record and leaves it idle with nothing on board.
  void GetReward();
};
