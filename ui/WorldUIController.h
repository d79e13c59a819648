#pragma once
// The icons over the map (pigeon, offline gold, auto-tap, animal rewards).
// Not built yet: the icons only keep whether they are shown.

#include "engine/SingletonBehaviour.h"

class WorldUIController : public eng::SingletonBehaviour<WorldUIController> {
 public:
  void PigeonIcon(bool on) { isPigeonIcon = on; }
  void DormantGoldIcon(bool on) { isDormantGoldIcon = on; }

  bool isPigeonIcon = false;
  bool isDormantGoldIcon = false;
};
