/*
 * A plain record of one animal's progress that starts out locked and at level 1.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "core/DateTime.h"
#include "core/GameTypes.h"

// Ownership, size, level and reward timer of one animal.
class AnimalState {
 public:
  // Empty until a reward time has been set.
  std::optional<DateTime> nextRewardTime;
  bool isUnlock = false;
  AnimalSize animalSize = AnimalSize::Small;
  int32_t level = 1;
  int32_t currentExp = 0;
  bool isFirstReward = true;
  bool isNew = false;

  AnimalState() = default;
  explicit AnimalState(AnimalSize size) : animalSize(size) {}
  // Compares every field, so a newly added one takes part automatically.
  bool operator==(const AnimalState&) const = default;
};
