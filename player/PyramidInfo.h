#pragma once
#include <vector>

#include "core/GameTypes.h"

// What one pyramid level unlocks and which buildings it needs. The table travels inside the
// stored record.
class PyramidInfo {
 public:
  std::vector<SpecialBuildingType> unlockBuilding;
  std::vector<VillageType> unlockVillage;
  std::vector<SpecialBuildingType> essentialsBuilding;

  PyramidInfo() = default;
  PyramidInfo(std::vector<SpecialBuildingType> unlockBuilding, std::vector<VillageType> unlockVillage,
              std::vector<SpecialBuildingType> essentialsBuilding)
      : unlockBuilding(std::move(unlockBuilding)),
        unlockVillage(std::move(unlockVillage)),
        essentialsBuilding(std::move(essentialsBuilding)) {}
  bool operator==(const PyramidInfo&) const = default;
};
