#pragma once
// Keeps the ship's and the pigeons' due times in step with the device's time zone. Server time
// is kept as the device's wall clock, so a new time zone moves "now" at the next read; the due
// times in the record were written in the old zone and are moved by the same amount, so changing
// the zone neither brings a reward sooner nor delays it. The zone the record's times are written
// in is kept in the settings ("TimedRewardUtcOffset", minutes), so this holds across restarts.
#include <string>

class TimedRewardZone {
 public:
  static constexpr const char* kOffsetKey = "TimedRewardUtcOffset";

  // After each server-time read: moves the due times by the zone change since the last one.
  // Returns the minutes they were moved (0 the first time, or when the zone is the same).
  static int Settle();
};
