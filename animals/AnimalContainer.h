#pragma once
// The holder of the animals of the game scene.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class AnimalContainer : public eng::SingletonBehaviour<AnimalContainer> {
 public:
  // Places the unlocked animals on their paths and restores their reward icons.
  void Initialize() {}
};
