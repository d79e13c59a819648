#pragma once
#include <cstdint>

#include "core/GameTypes.h"

// Level and build state of one special building.
class SpecialBuildingStat {
 public:
  int32_t level = 1;
  Building_Direction state = Building_Direction::Lock;

  SpecialBuildingStat() = default;
  bool operator==(const SpecialBuildingStat&) const = default;
};
