#pragma once
// The holder of the ten villages of the game scene: their controllers, indexed by type, and the
// cached prices and productions of each, so that no formula runs again every frame.
#include <array>
#include <map>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class GameObject;
}
class VillageController;

class AllVillageContainer : public eng::SingletonBehaviour<AllVillageContainer> {
 public:
  std::array<VillageController*, static_cast<size_t>(VillageType::Count)> villageCont{};
  // The raw price of the next level (before the Giraffe discount).
  std::map<VillageType, Ulimf> currentUpgradeGoldPrice;
  std::map<VillageType, Ulimf> currentUpgradeSolarPrice;
  // Production per second at the current level (before the Elephant bonus).
  std::map<VillageType, Ulimf> currentGoldProduct;
  // The gold price of the next village to build (every buildable village costs the same).
  Ulimf buildPrice;

  // Fills the caches of one village from its record, then brings its controller up.
  void Initialize(VillageType type);
  // buildPrice from the number of villages built so far.
  void BuildPriceSetting();
  const Ulimf& GetBuildPrice() const { return buildPrice; }
  // The caches after a build, and after a level-up (incremental forms from the cached values).
  void GetVillageBuildFunctions(VillageType type);
  void GetVillageUpgradeFunctions(VillageType type);
  Ulimf GetVillageGoldProduction(VillageType type) const;
  // Cached prices with the Giraffe's discount, cut below the display unit.
  Ulimf GetVillageUpgradeGoldPrice(VillageType type) const;
  Ulimf GetVillageUpgradeSolarPrice(VillageType type) const;
  // Gold per second of every built village together.
  Ulimf GetSecGold() const;

  VillageController* GetVillageCont(VillageType type) const;
  glm::vec3 GetVillagePos(VillageType type) const;
  void GetBuilding(VillageType type);
  void GetSandObject(VillageType type);
  void GetConstructor(VillageType type);
  void AllPeopleSetUp(bool isDay);

  // The controllers found among this object's children (the scene's village plots).
  void Awake() override;

 private:
  static Ulimf Discounted(const Ulimf& price);
};
