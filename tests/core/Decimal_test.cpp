// The decimal's own contract in a few readable cases; the Mono comparison test covers the bulk.
#include <gtest/gtest.h>

#include "core/Decimal.h"

// The text shows the stored scale, so trailing zeros stay: 1.5 + 1.50 takes the larger scale and
// gives 3.00. An exact quotient such as 0.5 / 0.25 comes out as plain 2.
TEST(Decimal, TextKeepsTheScale) {
  struct Row {
    Decimal value;
    const char* text;
  } rows[] = {
      {1.50_m, "1.50"},
      {Decimal(), "0"},
      {-0.00_m, "0.00"},  // negative zero prints without its sign
      {Decimal::FromBits(0, 0, 0, Decimal::SignMask | (2u << 16)), "0.00"},
      {Decimal(-42), "-42"},
      {Decimal::MaxValue(), "79228162514264337593543950335"},
      {Decimal::FromBits(1, 0, 0, 28u << 16), "0.0000000000000000000000000001"},
      {Decimal(1) / Decimal(3), "0.3333333333333333333333333333"},
      {0.5_m / 0.25_m, "2"},
      {1.5_m + 1.50_m, "3.00"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.value.ToString(), r.text);
}

TEST(Decimal, FloatRoundsToSevenDigitsDoubleToFifteen) {
  EXPECT_EQ(Decimal::FromFloat(1.15f).ToString(), "1.15");
  EXPECT_EQ(Decimal::FromFloat(0.0001f).ToString(), "0.00010");
  // The nearest float is 123456792; seven digits keep 1234568 and the last two places become
  // zeros.
  EXPECT_EQ(Decimal::FromFloat(123456789.0f).ToString(), "123456800");
  EXPECT_EQ(Decimal::FromDouble(1.15).ToString(), "1.15");
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");
  EXPECT_THROW(Decimal::FromFloat(1e30f), DecimalOverflowError);
  EXPECT_FLOAT_EQ((1.15_m).ToFloat(), 1.15f);
}

TEST(Decimal, ComparesByValueAndTruncatesTowardZero) {
  EXPECT_EQ(1.5_m, 1.50_m);
  // Equality goes by value, while SameBits also sees that the scales are 1 and 2.
  EXPECT_FALSE((1.5_m).SameBits(1.50_m));
  EXPECT_LT(-5.2_m, -5.1_m);
  EXPECT_EQ(Decimal(0), -0.000_m);
  EXPECT_EQ((-7.9_m).Truncate().ToString(), "-7");
  EXPECT_EQ((-7.9_m).ToInt32(), -7);
  EXPECT_EQ(Decimal(INT32_MIN).ToInt32(), INT32_MIN);
  // The sum is made in 64 bits, so the test itself doesn't overflow before the decimal sees
  // 2147483648.
  EXPECT_THROW(Decimal(int64_t(INT32_MAX) + 1).ToInt32(), DecimalOverflowError);
  // Two halves are subtracted to reach -2147483649, one below the smallest int.
  EXPECT_THROW((Decimal(INT32_MIN) - 0.5_m - 0.5_m).ToInt32(), DecimalOverflowError);
}

TEST(Decimal, ErrorsAreReportedNeverWrapped) {
  EXPECT_THROW(Decimal::MaxValue() + Decimal(1), DecimalOverflowError);
  EXPECT_THROW(Decimal::MaxValue() * Decimal(2), DecimalOverflowError);
  EXPECT_THROW(Decimal(1) / Decimal(), DecimalDivideByZeroError);
  EXPECT_THROW(Decimal::Parse("1e5"), DecimalFormatError);
  EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), DecimalOverflowError);
  // A space between a leading minus and the digits is refused, while the next line accepts a minus
  // after the number.
  EXPECT_FALSE(Decimal::TryParse("- 5").has_value());
  EXPECT_EQ(Decimal::Parse(" 1,234.50- ").ToString(), "-1234.50");
}
