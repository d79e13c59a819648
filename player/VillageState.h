#pragma once
#include <cstdint>

#include "core/GameTypes.h"

// Level, build state, villagers and production timers of one village.
class VillageState {
 public:
  float lastCostSec = 0;  // seconds gathered towards the next one-second production step
  float fxDirectSec = 0;  // seconds gathered towards the next production effect
  int32_t level = 1;
  Building_Direction state = Building_Direction::Lock;
  int32_t noble_man_num = 0;
  int32_t noble_woman_num = 0;
  int32_t worker_man_num = 0;
  int32_t worker_woman_num = 0;

  VillageState() = default;
  bool operator==(const VillageState&) const = default;
};
