/*
 * Adds up what one tap pays and hands it out. TapRewardCalculator stores the sum, the flag and the
 * formatted text together, and GetTapReward reads the stored values without recomputing, so a new
 * building or level counts for taps once the calculator has run again.
 */
#include "game/TapRewardManager.h"

#include "core/Functions.h"
#include "player/UserData.h"
#include "ui/UIFxController.h"

void TapRewardManager::TapRewardCalculator() {
  const PlayerStat& p = UserData::GetPlayerData();
  Ulimf sum;
  bool any = false;
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    const auto type = static_cast<SpecialBuildingType>(t);
    if (type == SpecialBuildingType::Hotel) continue;
    const SpecialBuildingStat* stat = p.BuiltSpecialBuilding(type);
    if (!stat) continue;
    sum = sum + Functions::TapReward(stat->level);
    any = true;
  }
  tapReward = sum;
  // Follows from a building being present, not from the size of the sum.
  isTapReward = any;
  tapRewardText_ = Ulimf::UlimfToString(tapReward);
}

void TapRewardManager::GetTapReward(glm::vec3 pos) {
  if (UIFxController* fx = UIFxController::Instance)
    fx->GetRaiseGoods_2(glm::vec2(pos), RewardType::Solar, tapRewardText_, true);
  PlayerStat& p = UserData::GetPlayerData();
  p.SetCurrentSolar(p.CurrentSolar() + tapReward);
  p.GetDailyQuestCount(QuestType::Daily_ManualTap, false);
}
