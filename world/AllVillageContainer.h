#pragma once
// The holder of the ten villages of the game scene.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

class AllVillageContainer : public eng::SingletonBehaviour<AllVillageContainer> {
 public:
  // Brings one village's plot, design stage and villagers up from the record.
  void Initialize(VillageType /*type*/) {}
  // The price of the next village to build.
  void BuildPriceSetting() {}
  // Gold per second of every built village together.
  Ulimf GetSecGold() const { return Ulimf(); }
};
