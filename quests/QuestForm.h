#pragma once
// One quest as the quest file defines it: its texts, target and reward, and the clear check
// its type brings.
#include <cstdint>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "quests/Reward.h"

namespace EgyptQuest {

class QuestForm {
 public:
  Reward reward;
  std::function<void(bool /*isSetting*/)> onCheckAction;
  QuestType questType = QuestType::Daily_Upgrade;
  std::string questTitle;     // localisation key
  std::string missionScript;  // localisation key; "*" is the target
  int32_t subInfo = 0;        // 1-based village or special building
  int32_t questCount = 0;     // events, 1-based pyramid level or level to reach

  void Check(bool isSetting) const {
    if (onCheckAction) onCheckAction(isSetting);
  }
};

// Build category: types 10-12; Upgrade: 13-14; the daily types 0-9.
inline QuestCategorize CategoryOf(QuestType t) {
  const int v = static_cast<int>(t);
  if (v <= 9) return QuestCategorize::Daily;
  return v <= 12 ? QuestCategorize::Build : QuestCategorize::Upgrade;
}

}  // namespace EgyptQuest
