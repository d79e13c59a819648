/*
 * Finds special buildings by type and passes on their position, prices and controller calls. Awake
 * must run first: it fills the slots from the child BuildingControllers and gives
 * EgyptUpgradeController its price callbacks, which come back here through Instance. An empty slot
 * gives null, a zero position or a default Ulimf, so the getters need no check before a call.
 */
#include "world/SpecialBuildingContainer.h"

#include "core/EgyptUpgradeController.h"
#include "engine/GameObject.h"
#include "world/BuildingController.h"

namespace {

// Instance is looked up on each call and not captured, so the callbacks set in Awake still answer,
// with a default Ulimf, while no container exists.
Ulimf Ask(Ulimf (SpecialBuildingContainer::*f)(SpecialBuildingType) const, int building) {
  return SpecialBuildingContainer::Instance
             ? (SpecialBuildingContainer::Instance->*f)(static_cast<SpecialBuildingType>(building))
             : Ulimf();
}

}  // namespace

void SpecialBuildingContainer::Awake() {
  EgyptUpgradeController::Source& s = EgyptUpgradeController::source;
  s.specialGoldPrice = [](int b) { return Ask(&SpecialBuildingContainer::GetGoldPrice, b); };
  s.specialSolarPrice = [](int b) { return Ask(&SpecialBuildingContainer::GetSolarPrice, b); };
  s.specialUpgradePrice = [](int b) { return Ask(&SpecialBuildingContainer::GetUpgradePrice, b); };
  for (BuildingController* b : gameObject()->GetComponentsInChildren<BuildingController>(true)) {
    const int t = static_cast<int>(b->buildingType);
    // A type outside the array is skipped, and if two children share a type the first one found
    // keeps the slot.
    if (t >= 0 && t < static_cast<int>(SpecialBuildingType::Count) && !buildingCont[static_cast<size_t>(t)])
      buildingCont[static_cast<size_t>(t)] = b;
  }
}

void SpecialBuildingContainer::Initialize(SpecialBuildingType type) {
  if (BuildingController* b = GetBuildingCont(type)) b->Initialize();
}

BuildingController* SpecialBuildingContainer::GetBuildingCont(SpecialBuildingType type) const {
  const int t = static_cast<int>(type);
  // The range check comes before the cast to size_t, since a negative type would otherwise become
  // a huge index.
  if (t < 0 || t >= static_cast<int>(SpecialBuildingType::Count)) return nullptr;
  return buildingCont[static_cast<size_t>(t)];
}

glm::vec3 SpecialBuildingContainer::BuildingPos(SpecialBuildingType type) const {
  BuildingController* b = GetBuildingCont(type);
  return b ? b->transform().position() : glm::vec3(0.0f);
}

Ulimf SpecialBuildingContainer::GetGoldPrice(SpecialBuildingType type) const {
  BuildingController* b = GetBuildingCont(type);
  return b ? b->goldPrice : Ulimf();
}

Ulimf SpecialBuildingContainer::GetSolarPrice(SpecialBuildingType type) const {
  BuildingController* b = GetBuildingCont(type);
  return b ? b->solarPrice : Ulimf();
}

Ulimf SpecialBuildingContainer::GetUpgradePrice(SpecialBuildingType type) const {
  BuildingController* b = GetBuildingCont(type);
  return b ? b->upgradePrice : Ulimf();
}

void SpecialBuildingContainer::GetUpgradeSetting() {
  for (BuildingController* b : buildingCont)
    if (b) b->UpgradePriceSetting();
}

void SpecialBuildingContainer::GetNightEffect(bool isTurn) {
  for (BuildingController* b : buildingCont) {
    // The continue statements, here and in the switch, move on to the next building.
    if (!b || b->isBuildDirect || b->GetBuildingDirection() != Building_Direction::Build_Complete) continue;
    switch (b->buildingType) {
      case SpecialBuildingType::PigeonHouse:
      case SpecialBuildingType::Hotel:
      case SpecialBuildingType::Store:
      case SpecialBuildingType::Bank: continue;
      default: b->GetNightEffect(isTurn);
    }
  }
}
