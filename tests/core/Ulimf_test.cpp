/*
 * Each test checks a big number kept as base-1000 groups, lowest first, plus a decimal remainder
 * for the part below one. Many tests run a table of rows that pair an expression with the groups
 * and remainder it must leave, so the stored form is pinned as well as the value. Random sums are
 * checked against plain decimal arithmetic instead. Two tests change shared state and put it back:
 * the overflow test swaps the default logger, and the notation test sets a static display mode.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "core/Constants_.h"
#include "core/Ulimf.h"

namespace {

// Sets the fields directly, past the constructors, so a test can hold mixed signs, groups beyond
// 999, zeros on top or no group at all. The clear is needed because a default Ulimf already has
// one group, 0.
Ulimf Make(std::vector<int32_t> groups, Decimal remainder = Decimal()) {
  Ulimf u;
  u.intList.clear();
  for (int32_t g : groups) u.intList.push_back(g);
  u.remainder = remainder;
  return u;
}

std::vector<int32_t> Groups(const Ulimf& u) { return std::vector<int32_t>(u.intList.begin(), u.intList.end()); }

// The exact value, for numbers small enough for a decimal.
Decimal Value(const Ulimf& u) {
  // The weight w grows by 1000 a group: {567, 234, 1} gives 567 + 234,000 + 1,000,000 = 1,234,567.
  // The remainder may have the other sign than the groups.
  Decimal v = u.remainder, w = Decimal(1);
  for (int32_t g : u.intList) {
    v += Decimal(g) * w;
    w *= Decimal(1000);
  }
  return v;
}

// Compares the stored form: {1000} and {0, 1} are worth the same but do not match here, so a
// missing or extra carry shows.
void ExpectIs(const Ulimf& u, std::vector<int32_t> groups, Decimal remainder, const char* what) {
  EXPECT_EQ(Groups(u), groups) << what << ": " << u;
  EXPECT_EQ(u.remainder, remainder) << what << ": " << u;
}

}  // namespace

TEST(Ulimf, Constructors) {
  struct Row {
    Ulimf u;
    std::vector<int32_t> groups;
    Decimal remainder;
  } rows[] = {
      {Ulimf(), {0}, Decimal()},
      {Ulimf(Decimal(1234567)), {567, 234, 1}, Decimal()},
      {Ulimf(-5.5_m), {-5}, -0.5_m},
      {Ulimf(Decimal(-1234)), {-234, -1}, Decimal()},
      {Ulimf(999.5_m), {999}, 0.5_m},
      {Ulimf(Decimal(INT32_MAX)), {647, 483, 147, 2}, Decimal()},
      {Ulimf("A", 1.5_m), {500, 1}, Decimal()},
      {Ulimf("B", 2.25_m), {0, 250, 2}, Decimal()},
      {Ulimf("", 5.5_m), {5}, 0.5_m},
      {Ulimf(" ", Decimal(3)), {3}, Decimal()},
      {Ulimf("A", 2.0005_m), {0, 2}, Decimal()},  // finer digits than a thousandth dropped
      {Ulimf("A", Decimal(1500)), {0, 500, 1}, Decimal()},
      {Ulimf("A", Decimal(2000000)), {0, 0, 2000}, Decimal()},  // one carry step only
      {Ulimf("A", Decimal(-1500)), {0, -1500}, Decimal()},      // no carry below -1000
  };
  // With a unit, the number goes into the group the unit names and its thousandths into the group
  // below: 2.25 with B gives 2 in group 2 and 250 in group 1. Without one, the fraction stays in
  // the remainder with the number's sign.
  for (const auto& r : rows) ExpectIs(r.u, r.groups, r.remainder, "constructor");
  EXPECT_EQ(Ulimf("B", Decimal(1)), Ulimf(Decimal(1000000)));
  EXPECT_EQ(Ulimf("A", 1.5_m), Ulimf(Decimal(1500)));
}

TEST(Ulimf, UnitNamesAndLetters) {
  struct Row {
    const char* unit;
    int index;
  } rows[] = {{"", 0}, {" ", 0}, {"A", 1}, {"B", 2}, {"Z", 26}, {"AA", 27}, {"AB", 28}, {"AZ", 52}, {"BA", 53}};
  // The letters count from 1 to 26 with no zero: AZ is 1 x 26 + 26 = 52 and BA is 2 x 26 + 1 = 53.
  for (const auto& r : rows) {
    EXPECT_EQ(Ulimf::UnitIndex(r.unit), r.index) << r.unit;
    // A number whose top group has that index shows the unit that names it.
    Ulimf u = Ulimf(r.unit, Decimal(1));
    // Group 0 has no unit, so a top group at index n means n + 1 groups. The blank unit also has
    // index 0 but reads back as an empty string.
    EXPECT_EQ(u.GetLength(), r.index + 1) << r.unit;
    EXPECT_EQ(u.GetUnit(), r.index == 0 ? "" : r.unit);
  }
  EXPECT_EQ(Ulimf("AA", Decimal(1)).ToString(), "1.00AA");  // 28 groups
}

TEST(Ulimf, AdditionAndSubtraction) {
  Ulimf half = Ulimf(0.5_m);
  // A remainder moves into the groups only once it is past 1: two halves stay as {0} with 1, and a
  // third makes {1} with 0.5. Its sign may also differ from the groups', as in 1 - 0.5.
  struct Row {
    Ulimf result;
    std::vector<int32_t> groups;
    Decimal remainder;
    const char* what;
  } rows[] = {
      {Ulimf(Decimal(999999)) + Decimal(1), {0, 0, 1}, Decimal(), "999,999 + 1"},
      {Ulimf(Decimal(1000)) - Decimal(1), {999}, Decimal(), "1,000 - 1"},
      {Ulimf(Decimal(1500)) + Ulimf(Decimal(-2200)), {-700}, Decimal(), "1,500 + -2,200"},
      {half + half, {0}, Decimal(1), "0.5 + 0.5 keeps 1 in the remainder"},
      {half + half + half, {1}, 0.5_m, "0.5 + 0.5 + 0.5"},
      {Decimal(1) - half, {1}, -0.5_m, "1 - 0.5"},
      {Ulimf(Decimal(5)) - 7.25_m, {-2}, -0.25_m, "5 - 7.25"},
      {Ulimf(Decimal(-1234)) + Decimal(-1000), {-234, -2}, Decimal(), "both negative"},
      {Ulimf(999.5_m) + 0.75_m, {1000}, 0.25_m, "mixed sum may leave a group at 1000"},
      {Ulimf::Add(Ulimf(Decimal(1)), Decimal(2), "A"), {1, 2}, Decimal(), "Add with a unit"},
      {Ulimf::Minus(Decimal(3), "A", Ulimf(Decimal(1))), {999, 2}, Decimal(), "Minus(value, unit, x)"},
      {Ulimf::Minus(Decimal(10), Ulimf(Decimal(4))), {6}, Decimal(), "Minus(value, x)"},
      // Sums whose sign the group-by-group rule misjudges; they used to never end.
      {Make({1}, 0.5_m) + Make({-1}, 0.75_m), {1}, 0.25_m, "[1] r 0.5 + [-1] r 0.75"},
      {Make({-1}, 0.75_m) + Make({1}, 0.5_m), {1}, 0.25_m, "[-1] r 0.75 + [1] r 0.5"},
      {Make({0, 1}, 0.5_m) + Make({0, -1}, 0.75_m), {1}, 0.25_m, "1,000.5 + -999.25"},
      {Ulimf(1.5_m) + (Ulimf(Decimal(-1)) + 0.75_m), {1}, 0.25_m, "1.5 + (-1 + 0.75)"},
      {Ulimf(Decimal(-1)) - Make({-1}, 0.25_m) - 0.5_m, {0}, -0.75_m, "-1 - (-0.75) - 0.5"},
  };
  // One sign case worked out: {0, 1} with 0.5 is 1,000.5 and {0, -1} with 0.75 is -999.25. The
  // groups cancel, so the remainders' 1.25 alone gives the sum its sign, and it ends as {1} with
  // 0.25.
  for (const auto& r : rows) ExpectIs(r.result, r.groups, r.remainder, r.what);
}

TEST(Ulimf, EverySumEndsWithTheTrueValue) {
  // Random chains of sums and differences of small amounts in quarter steps (where the
  // remainders, of either sign, decide the sign of a sum) and a few large ones: each result
  // must hold exactly the sum of its operands' values.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> small(-2, 2), amount(-3'000'000, 3'000'000), quarter(-3, 4), pick(0, 3);
  std::vector<Ulimf> pool;
  for (int i = 0; i < 40; ++i)
    pool.push_back(Ulimf(Decimal(i % 8 == 0 ? amount(rng) : small(rng)) + Decimal(quarter(rng)) * 0.25_m));
  for (int i = 0; i < 4000; ++i) {
    // These references point into the pool, and the end of the loop may overwrite either entry, so
    // nothing may read a or b after that.
    const Ulimf& a = pool[size_t(rng() % pool.size())];
    const Ulimf& b = pool[size_t(rng() % pool.size())];
    const bool subtract = pick(rng) == 0;
    Ulimf c = subtract ? a - b : a + b;
    ASSERT_EQ(Value(c), subtract ? Value(a) - Value(b) : Value(a) + Value(b)) << a << (subtract ? " - " : " + ") << b;
    // One-group results from -2 to 2 go back into the pool each time, others about once in eight.
    // This leans the pool toward zero, where remainders decide the sign.
    const bool small_result = c.GetLength() == 1 && c.intList[0] < 3 && c.intList[0] > -3;
    if (small_result || rng() % 8 == 0) pool[size_t(rng() % pool.size())] = c;
  }
}

TEST(Ulimf, Multiplication) {
  struct Row {
    Ulimf result;
    std::vector<int32_t> groups;
    Decimal remainder;
    const char* what;
  } rows[] = {
      {Ulimf(10.5_m) * Decimal(2), {20}, Decimal(), "the big number's remainder takes no part"},
      {Ulimf(1234.5_m) * 2.5_m, {85, 3}, Decimal(), "1,234.5 x 2.5"},
      {Ulimf(Decimal(999)) * 1.15_m, {148, 1}, 0.85_m, "999 x 1.15"},
      {Ulimf(Decimal(567000)) * 0.07_m, {690, 39}, Decimal(), "567,000 x 0.07"},
      {Ulimf(Decimal(1000000)) * 0.0001_m, {0}, Decimal(), "shares below a thousandth are dropped"},
      {Ulimf(Decimal(1000)) / Decimal(3), {333}, Decimal(), "1,000 / 3"},
      {Ulimf(Decimal(-1234)) * Decimal(2), {-468, -2}, Decimal(), "negative x positive"},
      {Decimal(3) * Ulimf(Decimal(400)), {200, 1}, Decimal(), "decimal x Ulimf"},
      {Ulimf(Decimal(999999)) * Decimal(999999), {1, 0, 998, 999}, Decimal(), "carries across groups"},
      {Ulimf::Multiply(Ulimf(Decimal(5)), Decimal(2), "A"), {0, 10}, Decimal(), "Multiply with a unit"},
  };
  // A group's product is cut at a thousandth, the last digit the group below can take, so
  // 1,000,000 x 0.0001 gives 0 and not 100. In the lowest group the fraction goes to the remainder
  // instead: 999 x 1.15 = 1,148.85 leaves {148, 1} with 0.85.
  for (const auto& r : rows) ExpectIs(r.result, r.groups, r.remainder, r.what);
}

TEST(Ulimf, OutOfRangeOperandsLeaveTheNumberAsItWas) {
  const Decimal huge = Decimal(int64_t(3'000'000'000));
  Ulimf x = Ulimf(Decimal(1234));
  EXPECT_EQ(x + huge, x);
  // The refused operand drops out, and x comes back with its own sign, not negated.
  EXPECT_EQ(huge - x, x);
  EXPECT_EQ(x * huge, x);
  EXPECT_EQ(x / 0.0000000001_m, x);  // 1 / v is out of range
  EXPECT_EQ(x / Decimal(), x);
  EXPECT_TRUE(Ulimf(huge).IsZero());
}

TEST(Ulimf, Comparison) {
  EXPECT_TRUE(Ulimf(0.5_m) > Decimal(0));
  EXPECT_FALSE(Decimal(0) >= Ulimf(0.5_m));
  EXPECT_TRUE(Ulimf(-5.2_m) < -5.1_m);
  // With a negative sign, more groups mean a smaller number: {-500, -1} against {-700}.
  EXPECT_TRUE(Ulimf(Decimal(-1500)) < Ulimf(Decimal(-700)));
  EXPECT_TRUE(Ulimf(Decimal(1000)) > 999.9_m);
  EXPECT_TRUE(Ulimf(Decimal(1000000)) > Ulimf(Decimal(999999)));
  EXPECT_TRUE(Ulimf(Decimal(5)) <= Decimal(5));
  EXPECT_TRUE(Ulimf(Decimal(5)) >= Decimal(5));
  EXPECT_TRUE(Ulimf(1.5_m) == Ulimf(1.50_m));  // remainders compare by value
  EXPECT_TRUE(Ulimf(Decimal(7)) != Decimal(8));
  EXPECT_TRUE(Ulimf::Equal(Ulimf("A", Decimal(1)), Ulimf(Decimal(1000))));
  EXPECT_FALSE(Ulimf(Decimal(3)) < Ulimf(Decimal(3)));
}

TEST(Ulimf, Queries) {
  Ulimf zero;
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.IsPositiveNumber());
  // A fraction alone does not count as positive here, although the comparison operators put 0.5
  // above zero.
  EXPECT_FALSE(Ulimf(0.5_m).IsPositiveNumber());
  EXPECT_TRUE(Ulimf(1.5_m).IsPositiveNumber());
  EXPECT_FALSE(Ulimf(1.5_m).IsZero());
  EXPECT_TRUE((Ulimf(0.5_m) - 0.5_m).IsZero());
  // The top group plus thousandths from the one below: 1 + 234 / 1000, with 567 left out. With a
  // single group the remainder supplies the fraction.
  EXPECT_EQ(Ulimf(Decimal(1234567)).GetAmount(), 1.234_m);
  EXPECT_EQ(Ulimf(999.5_m).GetAmount(), 999.5_m);
  EXPECT_EQ(Ulimf(Decimal(1234567)).GetAmountInt(), 1);
  Ulimf loose = Make({5, 0, 0});
  loose.Arrange();
  EXPECT_EQ(Groups(loose), std::vector<int32_t>{5});
  // An empty list gets one zero group, so after Arrange there is a group to read.
  Ulimf empty = Make({});
  empty.Arrange();
  EXPECT_EQ(Groups(empty), std::vector<int32_t>{0});
}

TEST(Ulimf, Texts) {
  struct Row {
    Ulimf u;
    const char* text;
    const char* integer;
    const char* display;
  } rows[] = {
      {Ulimf(), "0.00", "0", "0"},
      {Ulimf(Decimal(5)), "5.00", "5", "5"},
      {Ulimf(Decimal(999)), "999.00", "999", "999"},
      {Ulimf(999.5_m), "999.50", "999", "999"},
      {Ulimf(Decimal(1000)), "1.00A", "1A", "1.00A"},
      {Ulimf(Decimal(1234)), "1.23A", "1A", "1.23A"},
      {Ulimf(Decimal(999999)), "999.99A", "999A", "999.99A"},
      {Ulimf(Decimal(1000000)), "1.00B", "1B", "1.00B"},
      {Ulimf(Decimal(1234567)), "1.23B", "1B", "1.23B"},
      {Ulimf(Decimal(-1234)), "-1.24A", "-1A", "-1A"},
  };
  // Digits are cut, not rounded, so 999,999 stays 999.99A. A negative number goes down to the next
  // hundredth, -1.234 to -1.24, while the integer form drops the fraction and gives -1A.
  for (const auto& r : rows) {
    EXPECT_EQ(r.u.ToString(), r.text) << r.u;
    EXPECT_EQ(r.u.ToStringInt(), r.integer) << r.u;
    EXPECT_EQ(Ulimf::UlimfToString(r.u), r.display) << r.u;
  }
}

TEST(Ulimf, PriceShaping) {
  Ulimf a = Ulimf(999.5_m);
  a.RemoveUnderUnit();
  ExpectIs(a, {999}, 0.5_m, "one group stays");
  Ulimf b = Ulimf(Decimal(1234567)) + 0.5_m;
  b.RemoveUnderUnit();
  // What is left is what the text shows: the top group and two digits of the next, 234 cut to 230.
  ExpectIs(b, {0, 230, 1}, Decimal(), "1,234,567.5");
  EXPECT_EQ(b.ToString(), "1.23B");

  struct CeilRow {
    Ulimf u;
    int index;
    std::vector<int32_t> groups;
  } ceils[] = {
      {Ulimf(Decimal(5000)), 0, {0, 5}},
      {Ulimf(Decimal(5001)), 0, {0, 6}},
      {Ulimf(Decimal(1234567)), 1, {0, 0, 2}},
      {Ulimf(Decimal(1234567)), 5, {567, 234, 1}},
      {Ulimf(5.5_m), 0, {0, 1}},        // the top group: a new group 1 goes on top
      {Ulimf(Decimal(-5)), 0, {0, 1}},  // also for a negative top group
      {Ulimf(Decimal(-5001)), 0, {0, -6}},
  };
  // Ceil empties the groups up to the index and, if they held something, moves the next group one
  // step away from zero: 5001 gives {0, 6}, -5001 gives {0, -6}, and 5000 stays. It changes the
  // number in place, so the rows are taken by reference.
  for (auto& c : ceils) {
    c.u.Ceil(c.index);
    EXPECT_EQ(Groups(c.u), c.groups) << c.index;
    EXPECT_TRUE(c.u.remainder.IsZero() || c.index >= c.u.GetLength());
  }

  Ulimf s = Ulimf(Decimal(1005));
  s.SetValue(0, 1500);
  ExpectIs(s, {500, 2}, Decimal(), "SetValue carries once");
  s.SetValue(0, -3);  // other sign than the number: refused
  ExpectIs(s, {500, 2}, Decimal(), "refused");
  s.SetValue(7, 1);
  ExpectIs(s, {500, 2}, Decimal(), "index beyond the top");
  Ulimf n = Ulimf(Decimal(-1005));
  // -2500 leaves -500 and carries -2 into a new group on top.
  n.SetValue(1, -2500);
  ExpectIs(n, {-5, -500, -2}, Decimal(), "negative carry");
}

namespace {

// The developer log while it lives.
class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)));
  }
  // The sink writes into out_ by reference, so the old logger has to be back before out_ goes;
  // members are destroyed only after this body has run.
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace

TEST(Ulimf, SubMultiplyReportsASharePastThirtyTwoBits) {
  // Each path of the building block (ordinary groups times a 32-bit fraction, a wide fraction,
  // groups beyond 2^21) leaves out and reports a part no 32-bit group can take, instead of
  // wrapping it (positive times positive used to give negative groups on the quick paths).
  const Decimal wide3 = Decimal::FromBits(uint32_t(30000000000ull), uint32_t(30000000000ull >> 32), 0, 10u << 16);
  // The limit falls on a product counted in thousandths: 1,048,576 x 2.048 = 2,147,483.648 is one
  // thousandth more than an int32_t can count. In the lowest group, a whole part that is too large
  // goes to the remainder, so 1,000,000 x 3000 is kept there.
  struct Row {
    Ulimf x;
    Decimal f;
    std::vector<int32_t> groups;
    Decimal remainder;
    const char* logged;  // nullptr: nothing to report
  } rows[] = {
      {Make({0, 999}), 1.15_m, {850, 1148}, Decimal(), nullptr},
      {Make({0, 1000000}), Decimal(3), {0}, Decimal(), "multiply share"},    // 3e9 thousandths
      {Make({0, 3000000}), Decimal(3), {0}, Decimal(), "multiply share"},    // the decimal path
      {Make({0, 1000000}), wide3, {0}, Decimal(), "multiply share"},         // 3.0000000000
      {Make({0, 1048576}), 2.048_m, {0}, Decimal(), "multiply share"},       // 2^31: one past the top
      {Make({0, -1048576}), 2.048_m, {-648, -2147483}, Decimal(), nullptr},  // -2^31 still fits
      {Make({1000000}), Decimal(3000), {0}, Decimal(3000000000ll), "multiply whole part"},
      {Make({3000000}), Decimal(1000), {0}, Decimal(3000000000ll), "multiply whole part"},
  };
  for (const auto& r : rows) {
    // A new capture for each row, so one row's message cannot satisfy the next.
    LogCapture log;
    Ulimf res = Ulimf::SubMultiply(r.x, r.f);
    ExpectIs(res, r.groups, r.remainder, r.logged ? r.logged : "in range");
    if (r.logged)
      EXPECT_NE(log.Text().find(r.logged), std::string::npos) << r.x << " x " << r.f << ": " << log.Text();
    else
      EXPECT_EQ(log.Text(), "") << r.x << " x " << r.f;
    if (r.x.IsPositiveNumber() && !r.f.IsNegative())
      for (int32_t g : res.intList) EXPECT_GE(g, 0) << r.x << " x " << r.f << " gave " << res;
  }
}

TEST(Ulimf, TwelveGroupAmountsStayOffTheHeap) {
  Ulimf big("K", Decimal(999));  // 12 groups
  ASSERT_EQ(big.GetLength(), 12);
  Ulimf all9 = big;
  for (auto& g : all9.intList) g = 999;
  // The top groups add up to at least 1,998 and carry into a thirteenth group, which has to fit in
  // the inline storage too.
  Ulimf sum = all9 + all9;
  EXPECT_EQ(sum.GetLength(), 13);
  EXPECT_TRUE(sum.intList.IsInline());
  EXPECT_TRUE((all9 * 1.5_m).intList.IsInline());
  EXPECT_TRUE((all9 - big).intList.IsInline());
  EXPECT_EQ(all9.ToString(), "999.99K");
}

TEST(Ulimf, Constants) {
  EXPECT_EQ(Constants_::Range, 1000);
  EXPECT_EQ(Constants_::ShownRange.ToString(), "0.01");
  EXPECT_EQ(Constants_::ASCII_Alphabet, 'A');
  EXPECT_EQ(Constants_::ASCII_Alphabet_Range, 'Z');
  EXPECT_EQ(Constants_::Alphabet_Amount, 26);
  EXPECT_EQ(Constants_::CloudFileName, "EgyptData");
  EXPECT_EQ(Constants_::notEnoughMoneyColor, (Rgba32{255, 101, 90, 255}));
}

// The three ways of writing a number for the player, over one table; the display rule keeps
// plain integers below 1,000 in every notation, and records keep the unit form.
TEST(Ulimf, NotationsOfTheDisplay) {
  using N = Ulimf::Notation;
  struct Case {
    std::vector<int32_t> groups;
    const char* units;
    const char* scientific;
    const char* engineering;
  };
  // Each form cuts digits: 12,999,999,999 is 12.99C, 1.29e10 and 12.99e9. The engineering form
  // keeps four digits wherever the point falls, as in 1.234e3 and 123.4e6, with an exponent that
  // is a multiple of three.
  const Case cases[] = {
      {{999}, "999", "999", "999"},
      {{0, 1}, "1.00A", "1.00e3", "1.000e3"},
      {{234, 1}, "1.23A", "1.23e3", "1.234e3"},
      {{789, 456, 123}, "123.45B", "1.23e8", "123.4e6"},
      {{0, 0, 0, 0, 0, 230, 1}, "1.23F", "1.23e18", "1.230e18"},
      {{999, 999, 999, 12}, "12.99C", "1.29e10", "12.99e9"},
      {{-500, 2}, "1.50A", "1.50e3", "1.500e3"},  // mixed signs are carried first
  };
  for (const Case& c : cases) {
    const Ulimf u = Make(c.groups);
    SCOPED_TRACE(c.units);
    for (auto [n, text] :
         {std::pair{N::Units, c.units}, {N::Scientific, c.scientific}, {N::Engineering, c.engineering}}) {
      Ulimf::SetNotation(n);
      EXPECT_EQ(Ulimf::UlimfToString(u), text);
    }
    // Back to units for the tests that follow. An ASSERT in the loop above would return on failure
    // and skip this line; EXPECT goes on to it.
    Ulimf::SetNotation(N::Units);
  }
  Ulimf::SetNotation(N::Engineering);
  EXPECT_EQ(Make({0, 0, 5}).ToString(), "5.00B");  // what records and logs write never changes
  EXPECT_EQ(Make({0, 0, 5}).ToDisplayString(), "5.000e6");
  EXPECT_EQ(Make({0, 0, -5}).ToDisplayString(), "-5.000e6");
  // Below 1,000 there is no exponent, but this call keeps the two decimals that UlimfToString
  // leaves off.
  EXPECT_EQ(Make({5}).ToDisplayString(), "5.00");
  Ulimf::SetNotation(N::Units);
}
