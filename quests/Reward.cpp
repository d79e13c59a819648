#include "quests/Reward.h"

#include "game/AutoTapManager.h"
#include "game/GameManager.h"
#include "player/UserData.h"

namespace EgyptQuest {

Ulimf Reward::OtherRewardAmount() const {
  if (otherRewardType == RewardType::Gold) return GameManager::GetSecGoldProduct(OtherRewardSeconds());
  if (otherRewardType == RewardType::Solar) return GameManager::GetSecSolarProduct(OtherRewardSeconds());
  return Ulimf();
}

void Reward::GetReward() const {
  PlayerStat& p = UserData::GetPlayerData();
  if (isGold) p.SetCurrentGold(p.CurrentGold() + gold);
  if (isSolar) p.SetCurrentSolar(p.CurrentSolar() + solar);
  if (isGem) p.SetCurrentGem(p.CurrentGem() + gem);
  const int s = OtherRewardSeconds();
  switch (otherRewardType) {
    case RewardType::Gold: p.SetCurrentGold(p.CurrentGold() + GameManager::GetSecGoldProduct(s)); break;
    case RewardType::Solar: p.SetCurrentSolar(p.CurrentSolar() + GameManager::GetSecSolarProduct(s)); break;
    case RewardType::Opet:
      // The festival's own start (its music, icons and HUD timer) picks the running buff up from
      // the record; starting or extending it counts the festival once either way.
      if (!p.isLuxorBuff) {
        p.isLuxorBuff = true;
        p.luxorRemainTime = static_cast<float>(s);
      } else {
        p.luxorRemainTime += static_cast<float>(s);
      }
      p.GetDailyQuestCount(QuestType::Daily_Festival, false);
      break;
    case RewardType::Auto:
      if (AutoTapManager::Instance) {
        AutoTapManager::Instance->StartAutoTap(otherReward);  // adds to a running one, counts once
      } else {
        if (!p.isAutoTap) {
          p.isAutoTap = true;
          p.autoRemainTime = static_cast<float>(s);
        } else {
          p.autoRemainTime += static_cast<float>(s);
        }
        p.GetDailyQuestCount(QuestType::Daily_AutoTap, false);
      }
      break;
    default: break;
  }
}

}  // namespace EgyptQuest
