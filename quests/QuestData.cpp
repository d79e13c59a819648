/*
 * Opens what a claimed quest unlocks: each follow-up id is an index into the controller's table,
 * and the quest's category picks the player's list it joins. Without follow-ups or a controller
 * nothing changes.
 */
#include "quests/QuestData.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "player/UserData.h"
#include "quests/QuestController.h"

namespace EgyptQuest {

void QuestData::GetNextUnlockQuest() const {
  if (!nextUnlockQuest || !QuestController::Instance) return;
  auto& list = QuestController::Instance->GetQuestList();
  PlayerStat& p = UserData::GetPlayerData();
  for (int32_t id : *nextUnlockQuest) {
    if (id < 0 || id >= static_cast<int32_t>(list.size())) {
      eng::Log::Warning("quest follow-up " + std::to_string(id) + " is not in the quest table; skipped");
      continue;
    }
    QuestData& next = list[static_cast<size_t>(id)];
    std::vector<int32_t>& open =
        CategoryOf(next.questForm.questType) == QuestCategorize::Upgrade ? p.upgradeQuestList : p.buildQuestList;
    // A quest two parents name is opened by the first of them only.
    if (std::find(open.begin(), open.end(), id) != open.end()) continue;
    open.push_back(id);
    // Runs after the id is listed; a goal the world already meets makes the follow-up claimable at
    // once.
    if (!next.isClear) next.questForm.Check(true);
  }
}

}  // namespace EgyptQuest
