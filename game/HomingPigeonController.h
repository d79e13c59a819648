#pragma once
// The homing pigeons: sending them out and their returns on the timed-event list.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class HomingPigeonController : public eng::SingletonBehaviour<HomingPigeonController> {
 public:
  // Puts every pigeon that is out back on the timed-event list.
  void Initialized() {}
  // Gives a newly unlocked slot its first assignment.
  void AddPigeonList(int /*index*/) {}
};
