#pragma once
// The special building's build and upgrade window.
// Not built yet: opening only remembers the building.

#include "engine/SingletonBehaviour.h"
#include "world/BuildingController.h"

class SpecialBuildUIController : public eng::SingletonBehaviour<SpecialBuildUIController> {
 public:
  void OpenUI(BuildingController* building) { selectBuilding = building; }
  BuildingController* selectBuilding = nullptr;
};
