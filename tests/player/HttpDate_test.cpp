#include "player/HttpDate.h"

#include <gtest/gtest.h>

#include "engine/Device.h"

namespace {

TEST(HttpDate, ReadsTheFixedFormAsUniversalTime) {
  auto t = HttpDate::ParseRfc1123("Tue, 22 Dec 2026 21:07:05 GMT");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, DateTime::FromParts(2026, 12, 22, 21, 7, 5));
  EXPECT_EQ(t->Kind(), DateTimeKind::Utc);
  // Leap day, first and last moments of a day, names in other letter case.
  EXPECT_EQ(*HttpDate::ParseRfc1123("Thu, 29 Feb 2024 00:00:00 GMT"), DateTime::FromParts(2024, 2, 29));
  EXPECT_EQ(*HttpDate::ParseRfc1123("fri, 31 DEC 1999 23:59:59 GMT"), DateTime::FromParts(1999, 12, 31, 23, 59, 59));
}

TEST(HttpDate, RefusesEveryOtherForm) {
  const char* bad[] = {
      "",
      "Tue, 22 Dec 2026 21:07:05 UTC",    // other zone name
      "Tue, 22 Dec 2026 21:07:05 gmt",    // the zone is a literal
      "Tuesday, 22-Dec-26 21:07:05 GMT",  // RFC 850
      "Tue Dec 22 21:07:05 2026",         // asctime
      "Tue, 2 Dec 2026 21:07:05 GMT",     // one-digit day
      "Tue,  22 Dec 2026 21:07:05 GMT",   // doubled space
      " Tue, 22 Dec 2026 21:07:05 GMT",   // leading blank
      "Tue, 22 Dec 2026 21:07:05 GMT ",   // trailing blank
      "Tue, 22 Dec 2026 21:07:05 +0000",  // numeric zone
      "2026-12-22T21:07:05Z",             // ISO 8601
      "Mon, 22 Dec 2026 21:07:05 GMT",    // weekday contradicts the date
      "Tue, 22 Dez 2026 21:07:05 GMT",    // not an English month
      "Xyz, 22 Dec 2026 21:07:05 GMT",
      "Sun, 29 Feb 2026 10:00:00 GMT",  // no 29 February in 2026
      "Tue, 32 Dec 2026 21:07:05 GMT",
      "Tue, 22 Dec 2026 24:00:00 GMT",
      "Tue, 22 Dec 2026 21:60:05 GMT",
      "Tue, 22 Dec 2026 21:07:60 GMT",  // no leap seconds
      "Tue, 22 Dec 2026 21:07:5a GMT",
      "Tue, 22 Dec 2026 21-07-05 GMT",
      "Mon, 01 Jan 0000 00:00:00 GMT",  // year 0 does not exist
  };
  for (const char* s : bad) EXPECT_FALSE(HttpDate::ParseRfc1123(s).has_value()) << '"' << s << '"';
}

TEST(HttpDate, ConvertsToTheDeviceZone) {
  const int64_t hour = TimeSpan::TicksPerHour;
  for (int64_t offset : {0 * hour, 9 * hour, -5 * hour}) {
    eng::ManualDevice device(eng::kUnixEpochTicks, offset);
    eng::SetDevice(&device);
    auto local = HttpDate::ParseRfc1123ToLocal("Tue, 22 Dec 2026 21:07:05 GMT");
    eng::SetDevice(nullptr);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->Ticks(), DateTime::FromParts(2026, 12, 22, 21, 7, 5).Ticks() + offset);
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);
  }
}

TEST(HttpDate, FormatAndParseAgree) {
  for (DateTime t : {DateTime::FromParts(2026, 1, 1), DateTime::FromParts(2024, 2, 29, 13, 5, 9),
                     DateTime::FromParts(2031, 7, 4, 23, 59, 59)}) {
    auto back = HttpDate::ParseRfc1123(HttpDate::FormatRfc1123(t));
    ASSERT_TRUE(back.has_value()) << HttpDate::FormatRfc1123(t);
    EXPECT_EQ(*back, t);
  }
  EXPECT_EQ(HttpDate::FormatRfc1123(DateTime::FromParts(2026, 12, 22, 21, 7, 5)), "Tue, 22 Dec 2026 21:07:05 GMT");
}

}  // namespace
