/*
 * Checks that a date survives each way of taking it apart and putting it back: calendar parts, the
 * raw 64-bit form and the general text. The tests share no state and compare against fixed values,
 * so an error made equally in both directions still shows.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, CalendarRoundTripsThroughTicks) {
  struct Case {
    int y, mo, d, h, mi, s;
    int dow;
  };
  // Days of the week count from Monday as 1, so 2026-12-22, a Tuesday, gives 2.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 1},                                    // the epoch of ticks is a Monday
      {2000, 2, 29, 12, 30, 15, 2},                             // leap day of a 400-year leap year
      {2026, 12, 22, 21, 50, 43, 2}, {2100, 3, 1, 0, 0, 0, 1},  // 2100 is not a leap year
      {9999, 12, 31, 23, 59, 59, 5},
  };
  for (const auto& c : cases) {
    DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y;
  }
  // 1970-01-01 is the Unix epoch: 621355968000000000 ticks.
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), 621355968000000000LL);
}

TEST(DateTime, RawFormKeepsKindBitsAndComparesByTicksOnly) {
  // The top two bits hold the kind: 0xC8 starts with binary 11, which reads as LocalAmbiguous. The
  // lower 62 bits are the ticks.
  DateTime ambiguous = DateTime::FromBinaryRaw(0xC8DCFBA708789C00ULL);
  EXPECT_EQ(ambiguous.Kind(), DateTimeKind::LocalAmbiguous);
  EXPECT_EQ(ambiguous.ToBinaryRaw(), 0xC8DCFBA708789C00ULL);
  EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
  EXPECT_EQ(DateTime::MaxValue().ToBinaryRaw(), 0x2BCA2875F4373FFFULL);
}

TEST(DateTime, GeneralTextRoundTripsAndRejectsOtherForms) {
  DateTime t = DateTime::FromParts(2026, 3, 7, 9, 5, 1);
  EXPECT_EQ(t.ToGeneralString(), "03/07/2026 09:05:01");
  ASSERT_TRUE(DateTime::ParseGeneral(t.ToGeneralString()).has_value());
  EXPECT_EQ(*DateTime::ParseGeneral(t.ToGeneralString()), t);
  // Covers wrong field order, days, months and hours out of range, a one-digit hour with a
  // trailing space, and letters.
  for (const char* bad : {"", "2026/03/07 09:05:01", "02/30/2026 00:00:00", "13/01/2026 00:00:00",
                          "03/07/2026 24:00:00", "03/07/2026 9:05:01 ", "ab/07/2026 09:05:01"})
    EXPECT_FALSE(DateTime::ParseGeneral(bad).has_value()) << bad;
  EXPECT_EQ(t.Format("yyyy/MM/dd HH:mm:ss"), "2026/03/07 09:05:01");
}
