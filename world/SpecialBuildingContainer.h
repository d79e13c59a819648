#pragma once
// The holder of the eleven special buildings of the game scene.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"

class SpecialBuildingContainer : public eng::SingletonBehaviour<SpecialBuildingContainer> {
 public:
  // Brings one building's plot, state view and night lights up from the record.
  void Initialize(SpecialBuildingType /*type*/) {}
  // Shows or hides the buildings' night effects.
  void GetNightEffect(bool /*isNight*/) {}
};
