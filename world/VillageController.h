#pragma once
// One village on the map (on its plot object); a tap on the plot finds it there.
// Not built yet: the state the touch router reads.

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class VillageController : public eng::Behaviour {
 public:
  VillageType villageType = VillageType::None;
  Building_Direction state = Building_Direction::Lock;
  bool isBuildDirect = false;  // its build sequence is playing
  bool isBuildable = true;     // a buildable plot may already be built (its hammer is offered)
};
