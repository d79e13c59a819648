/*
 * Compares the device's present UTC offset with the stored one and adds the difference to the next
 * Nile reward time and to the reward times of pigeons in the Send direction. The new offset is
 * stored before the times move, so a second call in the same zone changes nothing.
 */
#include "game/TimedRewardZone.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/HomingPigeon.h"
#include "player/UserData.h"

int TimedRewardZone::Settle() {
  eng::Device& device = eng::GetDevice();
  const int64_t offsetTicks = device.UtcOffsetTicks(device.UtcNowTicks());
  const int minutes = static_cast<int>(offsetTicks / TimeSpan::TicksPerMinute);
  eng::Settings& settings = eng::GetSettings();
  const bool known = settings.HasKey(kOffsetKey);
  const int before = settings.GetInt(kOffsetKey, minutes);
  if (known && before == minutes) return 0;
  settings.SetInt(kOffsetKey, minutes);
  if (!known) return 0;
  // Going from an offset of 60 to 540 gives 480, so a due time of 10:00 becomes 18:00.
  const int moved = minutes - before;
  const TimeSpan shift(static_cast<int64_t>(moved) * TimeSpan::TicksPerMinute);
  PlayerStat& p = UserData::GetPlayerData();
  if (p.nextNileRewardTime) p.nextNileRewardTime = *p.nextNileRewardTime + shift;
  if (p.homingPigeonList)
    for (HomingPigeon& h : *p.homingPigeonList)
      if (h.pigeonDir == HomingPigeonDir::Send && h.rewardTime) h.rewardTime = *h.rewardTime + shift;
  eng::Log::Info("time zone changed by " + std::to_string(moved) + " minutes: the ship and pigeons follow");
  return moved;
}
