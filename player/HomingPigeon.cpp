/*
 * Pays a pigeon's gold and gems into the player record, zeroing them before the event so a
 * repeated call adds neither.
 */
#include "player/HomingPigeon.h"

#include "player/UserData.h"

void HomingPigeon::GetReward() {
  PlayerStat& player = UserData::GetPlayerData();
  player.SetCurrentGold(player.CurrentGold() + rewardGold);
  player.SetCurrentGem(player.CurrentGem() + rewardGem);
  player.pigeonRewardCount += 1;
  rewardGold = Ulimf();
  rewardGem = 0;
  UserData::events.pigeonRewardTaken.Invoke(player.pigeonRewardCount);
  pigeonDir = HomingPigeonDir::None;
}
