#include "game/TapRewardManager.h"

#include "core/Functions.h"
#include "player/UserData.h"

void TapRewardManager::TapRewardCalculator() {
  const PlayerStat& p = UserData::GetPlayerData();
  Ulimf sum;
  bool any = false;
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    const auto type = static_cast<SpecialBuildingType>(t);
    if (type == SpecialBuildingType::Hotel) continue;
    const SpecialBuildingStat* stat = p.specialBuildingState.Find(type);
    if (!stat || stat->state != Building_Direction::Build_Complete) continue;
    sum = sum + Functions::TapReward(stat->level);
    any = true;
  }
  tapReward = sum;
  isTapReward = any;
}

void TapRewardManager::GetTapReward(glm::vec3 /*pos*/) {
  PlayerStat& p = UserData::GetPlayerData();
  p.SetCurrentSolar(p.CurrentSolar() + tapReward);
  p.GetDailyQuestCount(QuestType::Daily_ManualTap, false);
}
