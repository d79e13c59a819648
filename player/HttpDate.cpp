/*
 * Converts between the fixed 29-character HTTP date and DateTime using its own English name
 * tables, so the device's language plays no part. Parsing checks the layout, then names and
 * digits, then ranges, and last the weekday; each stage relies on the one before, and a failure at
 * any of them gives no value. The local variant parses first and then shifts the ticks through the
 * device's time zone.
 */
#include "player/HttpDate.h"

#include <array>
#include <cstdio>

#include "engine/Device.h"

namespace {

// The order matters: the index is compared with DayOfWeek(), so Sunday must be 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare without regard to case, as the invariant culture's parser does; digits and
// the other literals must match exactly.
int FindName(std::string_view word, const std::string_view* names, int count) {
  for (int i = 0; i < count; ++i) {
    bool same = true;
    // Reads three characters unchecked, so the word must be at least that long.
    for (size_t k = 0; k < 3; ++k) same = same && AsciiLower(word[k]) == AsciiLower(names[i][k]);
    if (same) return i;
  }
  return -1;
}

// Accepts no sign or blank. The caller guarantees that pos + len lies inside the text, and with at
// most four digits the int cannot overflow.
bool Digits(std::string_view s, size_t pos, size_t len, int& out) {
  out = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be 1 to 12, or the table is read out of bounds. February has 29 days in
  // 2000 but 28 in 1900, which divides by 100 and not by 400.
  return month == 2 && IsLeap(year) ? 29 : kLen[month - 1];
}

}  // namespace

std::optional<DateTime> HttpDate::ParseRfc1123(std::string_view s) {
  // Positions in "Tue, 22 Dec 2026 21:07:05 GMT".
  if (s.size() != 29) return std::nullopt;
  if (s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' || s[22] != ':' ||
      s[25] != ' ' || s.substr(26) != "GMT")
    return std::nullopt;
  int weekday = FindName(s.substr(0, 3), kDays.data(), 7);
  // An unknown name gives -1 + 1 = 0, which the month < 1 test below refuses.
  int month = FindName(s.substr(8, 3), kMonths.data(), 12) + 1;
  int day, year, hour, minute, second;
  if (weekday < 0 || month < 1 || !Digits(s, 5, 2, day) || !Digits(s, 12, 4, year) || !Digits(s, 17, 2, hour) ||
      !Digits(s, 20, 2, minute) || !Digits(s, 23, 2, second))
    return std::nullopt;
  if (year < 1 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  DateTime utc = DateTime::FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
  // A weekday that contradicts the date means the header is not what it claims to be.
  if (utc.DayOfWeek() != weekday) return std::nullopt;
  return utc;
}

std::optional<DateTime> HttpDate::ParseRfc1123ToLocal(std::string_view text) {
  auto utc = ParseRfc1123(text);
  if (!utc) return std::nullopt;
  int64_t local = eng::GetDevice().UtcToLocalTicks(utc->Ticks());
  // Near either end of the calendar the zone offset can push a valid universal time out of
  // DateTime's range.
  if (local < 0 || local > DateTime::MaxTicks) return std::nullopt;
  return DateTime(local, DateTimeKind::Local);
}

std::string HttpDate::FormatRfc1123(DateTime utc) {
  char buf[40];
  // Passing data() to %s works because each view covers a whole literal, whose terminating zero
  // follows it.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.DayOfWeek()].data(), utc.Day(),
                kMonths[utc.Month() - 1].data(), utc.Year(), utc.Hour(), utc.Minute(), utc.Second());
  return buf;
}
