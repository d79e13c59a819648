/*
 * Converts between tick counts and calendar dates, and between dates and text. FromDays turns a
 * whole-day number into year, month, day and day of year; Format and the calendar getters other
 * than DayOfWeek go through it and repeat the walk at each call. FromParts goes the other way with
 * a closed formula, and ParseGeneral validates its text before handing the parts to it.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <cstdio>

namespace {

// Days before each month, with the year's length as entry 12. Month m spans entry m-1 up to entry
// m, so February of a common year has 59 - 31 = 28 days.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

struct Ymd {
  int year, month, day, dayOfYear;
};

// The 400/100/4/1-year cycle walk .NET uses, on whole days since 0001-01-01.
Ymd FromDays(int64_t n) {
  int y400 = static_cast<int>(n / 146097);
  n -= y400 * 146097LL;
  int y100 = static_cast<int>(n / 36524);
  // Only the last day of a 400-year cycle gives 4 (146096 / 36524); it still belongs to the fourth
  // century. The one-year step below needs the same cap for day 1460 of a four-year cycle.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524LL;
  int y4 = static_cast<int>(n / 1461);
  n -= y4 * 1461LL;
  int y1 = static_cast<int>(n / 365);
  if (y1 == 4) y1 = 3;
  n -= y1 * 365LL;
  int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  const int* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
  // n is now the zero-based day of the year. Day 59 of a common year passes entries 31 and 59,
  // stops at m = 3 and gives 1 March.
  int m = 1;
  while (n >= days[m]) ++m;
  return {year, m, static_cast<int>(n - days[m - 1]) + 1, static_cast<int>(n) + 1};
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  const int* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
  day = std::clamp(day, 1, days[month] - days[month - 1]);
  int y = year - 1;
  // Full years before this one plus their leap days, so 1 January of year 1 gives 0. Time parts
  // are not clamped: hour 24 lands on the next midnight.
  int64_t n = y * 365LL + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  int64_t t = n * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
              second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
  return DateTime(t, kind);
}

int DateTime::Year() const { return FromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return FromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return FromDays(ticks_ / TimeSpan::TicksPerDay).day; }
int DateTime::DayOfYear() const { return FromDays(ticks_ / TimeSpan::TicksPerDay).dayOfYear; }
// Day 0 is a Monday, so the added 1 makes Sunday come out as 0.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }

std::string DateTime::Format(const std::string& pattern) const {
  Ymd d = FromDays(ticks_ / TimeSpan::TicksPerDay);
  std::string out;
  char buf[8];
  for (size_t i = 0; i < pattern.size();) {
    auto starts = [&](const char* tok) { return pattern.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
    if (starts("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", d.year);
      out += buf;
      i += 4;
    } else if (starts("MM")) {
      std::snprintf(buf, sizeof buf, "%02d", d.month);
      out += buf;
      i += 2;
    } else if (starts("dd")) {
      std::snprintf(buf, sizeof buf, "%02d", d.day);
      out += buf;
      i += 2;
    } else if (starts("HH")) {
      std::snprintf(buf, sizeof buf, "%02d", Hour());
      out += buf;
      i += 2;
    } else if (starts("mm")) {
      std::snprintf(buf, sizeof buf, "%02d", Minute());
      out += buf;
      i += 2;
    } else if (starts("ss")) {
      std::snprintf(buf, sizeof buf, "%02d", Second());
      out += buf;
      i += 2;
    } else if (starts("fff")) {
      std::snprintf(buf, sizeof buf, "%03d", Millisecond());
      out += buf;
      i += 3;
    } else {
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view t, DateTimeKind kind) {
  // MM/dd/yyyy HH:mm:ss, digits exactly where the form puts them.
  if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
  auto num = [&](size_t at, size_t len, int& out) {
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int mo, d, y, h, mi, s;
  if (!num(0, 2, mo) || !num(3, 2, d) || !num(6, 4, y) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s))
    return std::nullopt;
  if (y < 1 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const int* days = IsLeap(y) ? kDaysToMonth366 : kDaysToMonth365;
  // FromParts would clamp a bad day instead of refusing it, so 02/29/2023 has to be turned away
  // here.
  if (d < 1 || d > days[mo] - days[mo - 1]) return std::nullopt;
  return FromParts(y, mo, d, h, mi, s, 0, kind);
}
