/*
 * Measures how long the player was away and keeps it as a stack to be paid. WriteExitTime stores
 * the moment of leaving, DormantSetting turns it into dormantTime and isStack, and GetDormant uses
 * the stack up. exitWrites_ counts the writes of this run, which lets DormantSetting tell a new
 * exit time from one it has already measured.
 */
#include "player/DormantManager.h"

#include <cctype>
#include <cstdio>

#include "core/Functions.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/GameManager.h"
#include "player/ServerClock.h"
#include "player/UserData.h"

namespace {

const SpecialBuildingStat* Hotel() {
  return UserData::GetPlayerData().BuiltSpecialBuilding(SpecialBuildingType::Hotel);
}

int HotelLevel() {
  const SpecialBuildingStat* hotel = UserData::GetPlayerData().specialBuildingState.Find(SpecialBuildingType::Hotel);
  return hotel ? hotel->level : 1;
}

int64_t CurrentOffsetTicks() {
  eng::Device& device = eng::GetDevice();
  return device.UtcOffsetTicks(device.UtcNowTicks());
}

// A run of 1 to `most` digits at `at`; moves `at` past them.
bool Digits(std::string_view t, size_t& at, size_t most, int& out) {
  // Digits beyond the limit stay unread, so the separator expected next fails on them. The limits
  // used here, at most 4, also keep the number far from overflow.
  size_t start = at;
  out = 0;
  while (at < t.size() && at - start < most && std::isdigit(static_cast<unsigned char>(t[at])))
    out = out * 10 + (t[at++] - '0');
  return at > start;
}

bool Expect(std::string_view t, size_t& at, char c) {
  if (at >= t.size() || t[at] != c) return false;
  ++at;
  return true;
}

// "M/d/yyyy h:mm:ss AM" (and "H:mm:ss" without the marker): the general date-and-time text of the
// culture older versions wrote.
std::optional<DateTime> ParseCultureForm(std::string_view t) {
  size_t at = 0;
  int mo, d, y, h, mi, s;
  if (!Digits(t, at, 2, mo) || !Expect(t, at, '/') || !Digits(t, at, 2, d) || !Expect(t, at, '/') ||
      !Digits(t, at, 4, y) || !Expect(t, at, ' ') || !Digits(t, at, 2, h) || !Expect(t, at, ':') ||
      !Digits(t, at, 2, mi) || !Expect(t, at, ':') || !Digits(t, at, 2, s))
    return std::nullopt;
  if (at < t.size()) {
    std::string_view marker = t.substr(at);
    const bool am = marker == " AM", pm = marker == " PM";
    if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
    // Maps the 12-hour clock: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    h = (h % 12) + (pm ? 12 : 0);
  }
  // A shorter year would be padded to four digits below and pass for a real one.
  if (y < 1000) return std::nullopt;
  char text[32];
  // Rewritten with leading zeros for ParseGeneral: "3/7/2021 5:04:09 PM" becomes "03/07/2021
  // 17:04:09".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", mo, d, y, h, mi, s);
  return DateTime::ParseGeneral(text);
}

}  // namespace

std::optional<DateTime> DormantManager::ParseExitTime(std::string_view text) {
  if (auto own = DateTime::ParseGeneral(text)) return own;
  return ParseCultureForm(text);
}

void DormantManager::DormantSetting() {
  eng::Settings& settings = eng::GetSettings();
  const std::string exit = settings.GetString(kExitTimeKey);
  // Nothing was written since the last measurement: the stack (or its absence) stands, so focus
  // coming and going never turns time spent in the game into away time.
  if (measuredExit_ && *measuredExit_ == exit && measuredWrite_ == exitWrites_) return;

  dormantTime = TimeSpan();
  isStack = false;
  // Returns without recording a measurement, so a later call tries again.
  if (!Hotel()) return;
  if (exit.empty()) {
    measuredExit_ = exit;
    measuredWrite_ = exitWrites_;
    return;
  }
  if (!ServerClock::IsServerTime()) return;  // measured once the server answers
  // Recorded before parsing, so an unreadable text is not parsed and warned about again until the
  // next write.
  measuredExit_ = exit;
  measuredWrite_ = exitWrites_;
  std::optional<DateTime> left = ParseExitTime(exit);
  if (!left) {
    eng::Log::Warning("offline reward: the stored exit time '" + exit + "' cannot be read; nothing is paid");
    return;
  }
  // Both times in universal time, so a new time zone changes nothing.
  const int64_t nowOffset = CurrentOffsetTicks();
  // Left at 22:00 with an offset of 60 minutes is 21:00 universal time; back at 09:00 with 120 is
  // 07:00. That makes 10 hours away, where the bare clock times would give 11. Without a stored
  // offset the current one is used on both sides and cancels out.
  const int64_t exitOffset = settings.IsInt(kExitOffsetKey)
                                 ? static_cast<int64_t>(settings.GetInt(kExitOffsetKey)) * TimeSpan::TicksPerMinute
                                 : nowOffset;
  const int64_t nowUtc = ServerClock::Now().Ticks() - nowOffset;
  const int64_t exitUtc = left->Ticks() - exitOffset;
  dormantTime = TimeSpan(nowUtc - exitUtc);
  // A negative difference also fails this test and makes no stack.
  if (dormantTime.TotalMinutes() >= kMinimumMinutes) {
    const TimeSpan cap = Functions::GetDormantTime(HotelLevel());
    if (dormantTime > cap) dormantTime = cap;
    isStack = true;
    eng::Log::Info("offline reward: " + std::to_string(static_cast<int64_t>(dormantTime.TotalSeconds())) +
                   " s waiting at the Hotel");
  }
}

Ulimf DormantManager::GetDormantGold() const { return GameManager::GetSecGoldProduct(dormantTime); }

Ulimf DormantManager::GetDormantSolar() const { return GameManager::GetSecSolarProduct(dormantTime); }

void DormantManager::GetDormant() {
  dormantTime = TimeSpan();
  eng::Settings& settings = eng::GetSettings();
  settings.SetString(kExitTimeKey, "");
  // Counts as a write, so the next DormantSetting does not take the old measurement as still
  // standing. isStack is left to the caller.
  ++exitWrites_;
  settings.Save();
}

void DormantManager::WriteExitTime() {
  eng::Settings& settings = eng::GetSettings();
  const bool server = ServerClock::IsServerTime();
  std::string text;
  if (isStack) {
    // Back-dating carries the unpaid time over: a stack of 3 hours at 15:00 stores 12:00, so the
    // next measurement includes those hours, up to the cap.
    if (server) text = (ServerClock::Now() - dormantTime).ToGeneralString();
  } else if (Hotel()) {
    if (server) text = ServerClock::Now().ToGeneralString();
  } else {
    return;  // no Hotel, nothing waiting: the old value stays
  }
  settings.SetString(kExitTimeKey, text);
  ++exitWrites_;
  // The offset belongs to the time just written, so it is left alone when there is no time to
  // store.
  if (!text.empty()) settings.SetInt(kExitOffsetKey, static_cast<int>(CurrentOffsetTicks() / TimeSpan::TicksPerMinute));
}
