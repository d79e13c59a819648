#pragma once
// The village's build and upgrade window.
// Not built yet: opening only remembers the village.

#include "engine/SingletonBehaviour.h"
#include "world/VillageController.h"

class VillageBuildUIController : public eng::SingletonBehaviour<VillageBuildUIController> {
 public:
  void OpenUI(VillageController* village) { selectVillage = village; }
  VillageController* selectVillage = nullptr;
};
