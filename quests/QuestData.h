#pragma once
// A build or upgrade quest while the game runs: its definition, whether it is met now (derived
// from the world, never stored) and the quests its claim opens.
#include <cstdint>
#include <optional>
#include <vector>

#include "quests/QuestForm.h"

namespace EgyptQuest {

class QuestData {
 public:
  QuestForm questForm;
  std::optional<std::vector<int32_t>> nextUnlockQuest;  // absent for "-1"
  bool isClear = false;

  // Opens the follow-up quests in the player's lists and checks each silently.
  void GetNextUnlockQuest() const;
};

}  // namespace EgyptQuest
