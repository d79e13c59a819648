#pragma once
// Date-times and time spans as counts of 100-ns ticks from 1 January of year 1, with the
// kind bits the stored record keeps (unspecified, universal, local, local in the repeated DST hour).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

struct TimeSpan {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<int64_t>(s * TicksPerSecond)); }
  static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(static_cast<int64_t>(m * TicksPerMinute)); }
  static constexpr TimeSpan FromHours(double h) { return TimeSpan(static_cast<int64_t>(h * TicksPerHour)); }
  static constexpr TimeSpan FromDays(double d) { return TimeSpan(static_cast<int64_t>(d * TicksPerDay)); }

  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  // Components, truncated toward zero as .NET gives them.
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks), kind_(kind) {}
  // Calendar date and time of day; out-of-range parts are a programming error (clamped to valid).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static constexpr DateTime MinValue() { return DateTime(0); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

  // The 64-bit form kept in stored records: ticks in bits 0..61, kind in bits 62..63.
  static constexpr DateTime FromBinaryRaw(uint64_t raw) {
    return DateTime(static_cast<int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFULL), static_cast<DateTimeKind>(raw >> 62));
  }
  constexpr uint64_t ToBinaryRaw() const {
    return static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62);
  }

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  int DayOfWeek() const;  // 0 = Sunday
  constexpr int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  constexpr int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  constexpr int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  constexpr int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
  constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
  // Midnight of the same day, same kind.
  constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

  constexpr DateTime Add(TimeSpan span) const { return DateTime(ticks_ + span.ticks, kind_); }
  constexpr DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
  constexpr DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
  constexpr DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
  constexpr DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
  constexpr DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

  constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr DateTime operator+(TimeSpan s) const { return Add(s); }
  constexpr DateTime operator-(TimeSpan s) const { return Add(-s); }
  // Like .NET, comparison looks at the ticks only, never at the kind.
  constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  // "yyyy/MM/dd HH:mm:ss" style formatting with the tokens yyyy MM dd HH mm ss fff; other
  // characters are copied.
  std::string Format(const std::string& pattern) const;

  // The general date-and-time text of stored settings ("MM/dd/yyyy HH:mm:ss", the invariant
  // culture's form, so a change of the device's language never makes a stored time unreadable).
  std::string ToGeneralString() const { return Format("MM/dd/yyyy HH:mm:ss"); }
  // Reads that form back; nullopt for anything else (including the empty text).
  static std::optional<DateTime> ParseGeneral(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};
