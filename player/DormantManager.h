#pragma once
// The offline reward: the gold gathered while the player was away, paid on return. One for the
// whole run (created at launch with the other run-long managers).
// Not built yet: nothing is ever stacked.
#include "core/DateTime.h"
#include "engine/PersistentSingleton.h"

class DormantManager : public eng::PersistentSingleton<DormantManager> {
 public:
  // Settles the time away since "ExitTime" into a stack (and its icon).
  void DormantSetting() {}

  // The away time that will be paid for; zero when none.
  TimeSpan dormantTime;
  // An offline reward is waiting to be collected.
  bool isStack = false;
};
