#pragma once
// The holder of the eleven special buildings of the game scene: their controllers, indexed by
// type (found among its children), and their cached prices.
#include <array>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

class BuildingController;

class SpecialBuildingContainer : public eng::SingletonBehaviour<SpecialBuildingContainer> {
 public:
  std::array<BuildingController*, static_cast<size_t>(SpecialBuildingType::Count)> buildingCont{};

  // Brings one building's plot, state view and prices up from the record.
  void Initialize(SpecialBuildingType type);
  BuildingController* GetBuildingCont(SpecialBuildingType type) const;
  glm::vec3 BuildingPos(SpecialBuildingType type) const;
  Ulimf GetGoldPrice(SpecialBuildingType type) const;
  Ulimf GetSolarPrice(SpecialBuildingType type) const;
  Ulimf GetUpgradePrice(SpecialBuildingType type) const;
  // Every building's next upgrade price again (the Giraffe's discount changed).
  void GetUpgradeSetting();
  // Night lights of the built buildings that have them (not during a build sequence).
  void GetNightEffect(bool isTurn);

  void Awake() override;
};
