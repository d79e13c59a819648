#pragma once
// Quest progress: today's daily quests, the build and upgrade chain, the badge. Lives for the
// whole run.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "core/GameTypes.h"
#include "engine/PersistentSingleton.h"

class QuestController : public eng::PersistentSingleton<QuestController> {
 public:
  // Puts the daily-quest reset on the timed-event list.
  void AddDailyQuestCheckEvent() {}
  // Re-checks every open build and upgrade quest and refreshes the badge.
  void QuestClearInitialize(bool /*isSetting*/) {}
  // Every quest's cleared flag back to false (after taking over a cloud copy).
  void QuestReset() {}
  // Counts one build or upgrade of `type` towards the open quests.
  void CheckClear(QuestType /*type*/) {}
};
