// The fast integer paths of the big number against a plain transcription of its rules in
// decimal arithmetic: groups, remainder digits, scale and even the sign of a zero must agree.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <random>
#include <vector>

#include "core/Ulimf.h"

namespace {

void ArrangeList(Ulimf& u) { u.Arrange(); }

bool PositiveRef(const Ulimf& u) {
  Ulimf a = u;
  a.Arrange();
  return a.intList.back() > 0;
}

// |x| > y by the type's own comparison.
bool AbsGreaterRef(const Ulimf& x, const Ulimf& y) {
  Ulimf a = x;
  for (auto& g : a.intList) g = std::abs(g);
  if (a.remainder.IsNegative()) a.remainder = -a.remainder;
  return a > y;
}

// The addition rules word for word; nullopt when the borrowing runs away (the known fault).
std::optional<Ulimf> AddRef(const Ulimf& l, const Ulimf& r) {
  const size_t n = std::max(l.intList.size(), r.intList.size());
  Ulimf res;
  res.intList.assign(n, 0);
  Decimal s = l.remainder + r.remainder;
  if (s > Decimal(1) || s < Decimal(0)) {
    int t = s.ToInt32();
    res.intList[0] = t;
    res.remainder = s - Decimal(t);
  } else {
    res.remainder = s;
  }
  const bool lp = PositiveRef(l), rp = PositiveRef(r);
  const bool mixed = lp != rp;
  const bool negative = mixed && ((!lp && AbsGreaterRef(l, r)) || (!rp && AbsGreaterRef(r, l)));
  auto& g = res.intList;
  for (size_t idx = 0; idx < g.size(); ++idx) {
    if (g.size() > 64) return std::nullopt;
    g[idx] += (idx < l.intList.size() ? l.intList[idx] : 0) + (idx < r.intList.size() ? r.intList[idx] : 0);
    auto carry = [&] {
      if (idx + 1 == g.size())
        g.push_back(g[idx] / 1000);
      else
        g[idx + 1] += g[idx] / 1000;
      g[idx] %= 1000;
    };
    if (lp && rp) {
      if (g[idx] >= 1000) carry();
    } else if (!lp && !rp) {
      if (g[idx] <= -1000) carry();
    } else if (negative) {
      if (g[idx] > 0) {
        if (idx + 1 == g.size())
          g.push_back(1);
        else
          g[idx + 1] += 1;
        g[idx] -= 1000;
      }
    } else if (g[idx] < 0) {
      if (idx + 1 == g.size())
        g.push_back(-1);
      else
        g[idx + 1] -= 1;
      g[idx] += 1000;
    }
  }
  ArrangeList(res);
  return res;
}

// l - r is l plus r with every group and the remainder negated.
std::optional<Ulimf> MinusRef(const Ulimf& l, const Ulimf& r) {
  Ulimf n = r;
  for (auto& g : n.intList) g = -g;
  n.remainder = -n.remainder;
  return AddRef(l, n);
}

// The integer part of a decimal, nullopt when it needs more than 32 bits.
std::optional<int> Int32Of(const Decimal& d) {
  try {
    return d.ToInt32();
  } catch (const DecimalOverflowError&) {
    return std::nullopt;
  }
}

// The rules, with the reported case spelled out: a share that no 32-bit group can take is left
// out; a whole part of group 0's product that cannot be taken leaves the product in the remainder.
Ulimf SubMultiplyRef(const Ulimf& x, const Decimal& f) {
  Ulimf res;
  res.intList.assign(x.intList.size(), 0);
  if (f.IsZero()) {
    res.Arrange();
    return res;
  }
  auto& g = res.intList;
  for (size_t i = 0; i < x.intList.size(); ++i) {
    Decimal p = Decimal(x.intList[i]) * f;
    if (i == 0) {
      res.remainder = p;
      if (p >= Decimal(1) || p <= Decimal(-1)) {
        int t = Int32Of(p).value_or(0);
        g[0] += t;
        res.remainder = p - Decimal(t);
      }
    } else {
      auto share = Int32Of(p * Decimal(1000));
      if (!share) continue;
      g[i - 1] += *share;
      if (g[i - 1] >= 1000 || g[i - 1] <= -1000) {
        g[i] += g[i - 1] / 1000;
        g[i - 1] %= 1000;
      }
    }
  }
  res.Arrange();
  return res;
}

std::optional<Ulimf> MultiplyRef(const Ulimf& x, const Decimal& v) {
  int t = v.ToInt32();
  Decimal f = v - Decimal(t);
  return AddRef(Ulimf::SubIntMultiply(x, Ulimf(Decimal(t))), SubMultiplyRef(x, f));
}

::testing::AssertionResult Identical(const Ulimf& ours, const Ulimf& ref) {
  if (ours.intList == ref.intList && ours.remainder.SameBits(ref.remainder)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ours " << ours << " (flags " << std::hex << ours.remainder.flags()
                                       << "), rules give " << ref << " (flags " << ref.remainder.flags() << ")";
}

class Values {
 public:
  std::mt19937 rng{99};
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  Decimal Fraction() {
    static const Decimal kWide[] = {Decimal(1) / Decimal(3),
                                    Decimal(2) / Decimal(7),
                                    Decimal(-1) / Decimal(9),
                                    Decimal::FromBits(1, 0, 0, 28u << 16),
                                    0.15_m,
                                    0.0001_m,
                                    Decimal::FromFloat(0.07f)};
    if (Int(0, 5) == 0) return kWide[Int(0, 6)];
    int scale = Int(0, 6);
    int mant = Int(0, 999999) % int(std::pow(10, scale) + 0.5);
    return Decimal::FromBits(uint32_t(mant), 0, 0, (Int(0, 4) == 0 ? Decimal::SignMask : 0u) | (uint32_t(scale) << 16));
  }
  Decimal Multiplier() {
    Decimal whole = Decimal(Int(0, 3) == 0 ? Int(-5000, 5000) : Int(0, 20));
    Decimal v = whole + Fraction();
    return v;
  }
  Ulimf Number() {
    Ulimf u;
    u.intList.clear();
    int n = Int(1, 12);
    bool negative = Int(0, 4) == 0;
    for (int i = 0; i < n; ++i) u.intList.push_back(negative ? -Int(0, 999) : Int(0, 999));
    if (u.intList.back() == 0 && n > 1) u.intList.back() = negative ? -1 : 1;
    int q = Int(-3, 4);
    u.remainder = Decimal(q) * 0.25_m;
    if (Int(0, 3) == 0) u.remainder = Fraction();
    return u;
  }
};

}  // namespace

TEST(UlimfReference, ProductsMatchTheDecimalRules) {
  Values v;
  int compared = 0;
  for (int i = 0; i < 5000; ++i) {
    Ulimf x = v.Number();
    Decimal m = v.Multiplier();
    auto ref = MultiplyRef(x, m);
    if (!ref) continue;
    ++compared;
    ASSERT_TRUE(Identical(x * m, *ref)) << x << " x " << m;
    ASSERT_TRUE(Identical(Ulimf::SubMultiply(x, m - m.Truncate()), SubMultiplyRef(x, m - m.Truncate())))
        << x << " x " << m;
  }
  EXPECT_GT(compared, 4500);
}

TEST(UlimfReference, SumsMatchTheDecimalRulesWhereTheyEnd) {
  Values v;
  int runaway = 0;
  for (int i = 0; i < 5000; ++i) {
    Ulimf a = v.Int(0, 2) == 0 ? Ulimf(Decimal(v.Int(-3, 3))) + v.Fraction() : v.Number();
    Ulimf b = v.Int(0, 2) == 0 ? Ulimf(Decimal(v.Int(-3, 3))) + v.Fraction() : v.Number();
    auto ref = AddRef(a, b);
    if (!ref) {
      ++runaway;  // ours ends with the true sum there, checked elsewhere
      continue;
    }
    ASSERT_TRUE(Identical(a + b, *ref)) << a << " + " << b;
    if (auto diff = MinusRef(a, b)) ASSERT_TRUE(Identical(a - b, *diff)) << a << " - " << b;
  }
  EXPECT_GT(runaway, 0) << "the generator should reach the sums the rules never finish";
}

namespace {

Ulimf Make(std::vector<int32_t> groups, Decimal remainder = Decimal()) {
  Ulimf u;
  u.intList.clear();
  for (int32_t g : groups) u.intList.push_back(g);
  u.remainder = remainder;
  return u;
}

// Group 0 + remainder = 0 with one group, after arranging.
bool ZeroRef(Ulimf u) {
  u.Arrange();
  return u.intList.size() == 1 && (Decimal(u.intList[0]) + u.remainder).IsZero();
}

// The comparison rules step by step, on copies (the sign test arranges them).
bool LessRef(Ulimf l, Ulimf r) {
  const bool lp = PositiveRef(l), rp = PositiveRef(r);
  if (lp && (!rp || ZeroRef(r))) return false;
  if (rp && (!lp || ZeroRef(l))) return true;
  l.Arrange();
  r.Arrange();
  const size_t ln = l.intList.size(), rn = r.intList.size();
  if (ln != rn) return lp ? ln < rn : ln > rn;
  for (size_t i = ln; i-- > 0;)
    if (l.intList[i] != r.intList[i]) return l.intList[i] < r.intList[i];
  return l.remainder < r.remainder;
}

bool SameRef(const Ulimf& l, const Ulimf& r) {
  if (l.intList.size() != r.intList.size() || !(l.remainder == r.remainder)) return false;
  for (size_t i = 0; i < l.intList.size(); ++i)
    if (l.intList[i] != r.intList[i]) return false;
  return true;
}

// The leading amount, the unit letters and the three text forms, in decimal and float arithmetic.
Decimal AmountRef(Ulimf u) {
  u.Arrange();
  if (u.intList.size() == 1) return Decimal(u.intList[0]) + u.remainder;
  for (size_t k = u.intList.size(); k-- > 0;) {
    if (u.intList[k] == 0) continue;
    if (k == 0) return Decimal(u.intList[k]);
    return Decimal(u.intList[k]) + Decimal(u.intList[k - 1]) / Decimal(1000);
  }
  return Decimal();
}

std::string UnitRef(Ulimf u) {
  if (u.intList.size() < 2) return "";
  u.Arrange();
  if (u.intList.size() < 2) return "";
  std::string text;
  int a = int(u.intList.size()) - 2, q;
  do {
    text.insert(text.begin(), char(65 + a % 26));
    q = a / 26;
    a = q - 1;
  } while (q != 0);
  return text;
}

std::string ToStringRef(const Ulimf& u) {
  float steps = std::floor((AmountRef(u) / 0.01_m).ToFloat());
  Decimal shown = Decimal::FromFloat(steps) * 0.01_m;
  // exactly two decimals, half away from zero
  Decimal scaled = shown * Decimal(100);
  Decimal t = scaled.Truncate();
  Decimal rest = scaled - t;
  if (rest.IsNegative()) rest = -rest;
  if (rest >= 0.5_m) t = t + Decimal(scaled.IsNegative() ? -1 : 1);
  int64_t c = t.ToInt64();
  std::string text = c < 0 ? "-" : "";
  uint64_t m = c < 0 ? uint64_t(-c) : uint64_t(c);
  text += std::to_string(m / 100) + "." + char('0' + m / 10 % 10) + char('0' + m % 10);
  return text + UnitRef(u);
}

std::string ToStringIntRef(const Ulimf& u) { return std::to_string(AmountRef(u).ToInt32()) + UnitRef(u); }

std::string UlimfToStringRef(const Ulimf& u) {
  Ulimf thousand(Decimal(1000));
  const bool atLeast = (!LessRef(u, thousand) && !SameRef(u, thousand)) || SameRef(u, thousand);
  return atLeast ? ToStringRef(u) : ToStringIntRef(u);
}

// Shapes the quick paths treat apart: zero, one group, the 999/1000 borders, remainders of both
// signs and of many digits, a one-group number its remainder cancels, high zero groups, groups
// out of range, mixed signs, many groups.
std::vector<Ulimf> EdgeNumbers() {
  std::vector<Ulimf> v = {
      Ulimf(),
      Make({0}, 0.5_m),
      Make({0}, -0.5_m),
      Make({0}, Decimal(1)),
      Make({1}),
      Make({1}, Decimal(-1)),
      Make({1}, -0.25_m),
      Make({-1}, Decimal(1)),
      Make({5}, -5.0_m),
      Make({999}),
      Make({999}, 0.5_m),
      Make({999}, 0.99999_m),
      Make({0, 1}),
      Make({999, 999}),
      Make({0, 0, 1}),
      Make({1, 0, 0}),
      Make({0, 0}),
      Make({}),
      Make({-234, -1}),
      Make({-999}),
      Make({-1}, -0.001_m),
      Make({0}, -0.001_m),
      Make({0, 2000}),
      Make({0, 0, 2000}),
      Make({500, -1}),
      Make({-500, 1}),
      Make({0, 1000}),
      // groups out of range past the first eight, where the range check takes a second block
      Make({1, 2, 3, 4, 5, 6, 7, 8, 1000, 1}),
      Make({999, 999, 999, 999, 999, 999, 999, 999, -1, 1}),
      Make({7}, Decimal(1) / Decimal(3)),
      Make({7}, Decimal(2) / Decimal(3)),
      Make({-7}, Decimal(-2) / Decimal(3)),
      Make({0}, 0.9999999_m),
      Make({5}, 0.0049_m),
      Make({5}, 0.0051_m),
      Make({5}, 0.005_m),
      Make({-5}, -0.005_m),
      Make({310, 1}, 0.75_m),
      Make({71, 131}),
      Make({72, 131}),
      Make({999, 130}),
      Make({1310}, 0.71_m),
      Make({1310}, 0.72_m),
      Make({1311}),
      Make({-1310}, -0.719_m),
      Make({999}, 0.999999999_m),
      Make({999}, Decimal::FromBits(1, 0, 0, 28u << 16)),
      Make({12}, Decimal::FromBits(0, 1, 0, 9u << 16)),
      // amounts whose steps a float no longer holds exactly
      Make({999, 30000}),
      Make({-999, -30000}),
      Make({30000}, 0.999_m),
      Make({999, 200000}),
      Make({1, 2000000}),
  };
  Ulimf many;
  many.intList.assign(15, 999);
  v.push_back(many);
  many.intList.assign(16, 999);
  v.push_back(many);
  many.intList.assign(28, 0);
  many.intList.back() = 1;
  v.push_back(many);
  return v;
}

}  // namespace

TEST(UlimfReference, ComparisonsMatchTheRules) {
  Values v;
  std::vector<Ulimf> pool = EdgeNumbers();
  for (int i = 0; i < 300; ++i) pool.push_back(v.Number());
  for (int i = 0; i < 60; ++i) {  // equal groups, remainders apart
    Ulimf u = v.Number(), w = u;
    w.remainder = v.Fraction();
    pool.push_back(u);
    pool.push_back(w);
  }
  for (const Ulimf& a : pool) {
    for (const Ulimf& b : pool) {
      const bool less = LessRef(a, b), same = SameRef(a, b);
      ASSERT_EQ(a < b, less) << a << " < " << b;
      ASSERT_EQ(a > b, !less && !same) << a << " > " << b;
      ASSERT_EQ(a <= b, less || same) << a << " <= " << b;
      ASSERT_EQ(a >= b, (!less && !same) || same) << a << " >= " << b;
      ASSERT_EQ(a == b, same) << a << " == " << b;
      ASSERT_EQ(a != b, !same) << a << " != " << b;
    }
  }
  // A decimal side is built as Ulimf(value) first.
  for (const Ulimf& a : pool) {
    for (Decimal d : {Decimal(), 0.5_m, -0.5_m, Decimal(999), 999.9_m, Decimal(1000), Decimal(-1500), -5.1_m}) {
      ASSERT_EQ(a < d, LessRef(a, Ulimf(d))) << a << " < " << d;
      ASSERT_EQ(d < a, LessRef(Ulimf(d), a)) << d << " < " << a;
      ASSERT_EQ(a >= d, !LessRef(a, Ulimf(d))) << a << " >= " << d;
    }
  }
}

TEST(UlimfReference, TextsMatchTheRules) {
  Values v;
  std::vector<Ulimf> pool = EdgeNumbers();
  for (int i = 0; i < 3000; ++i) pool.push_back(v.Number());
  for (int i = 0; i < 3000; ++i) {  // one group with remainders of every length, near the 0.01 steps
    Ulimf u(Decimal(v.Int(-2000, 2000)));
    int scale = v.Int(0, 9);
    int64_t mant = std::uniform_int_distribution<int64_t>(0, int64_t(std::pow(10, scale) + 0.5) - 1)(v.rng);
    if (v.Int(0, 2) == 0 && scale >= 3) mant = mant / 10000000 * 10000000 + (v.Int(0, 1) ? 9999999 : 1);
    u.remainder = Decimal::FromBits(
        uint32_t(mant), uint32_t(uint64_t(mant) >> 32), 0,
        ((u.intList[0] < 0) != (v.Int(0, 5) == 0) ? Decimal::SignMask : 0u) | (uint32_t(scale) << 16));
    pool.push_back(u);
  }
  for (const Ulimf& u : pool) {
    ASSERT_EQ(u.ToString(), ToStringRef(u)) << u;
    ASSERT_EQ(u.ToStringInt(), ToStringIntRef(u)) << u;
    ASSERT_EQ(Ulimf::UlimfToString(u), UlimfToStringRef(u)) << u;
  }
}

TEST(UlimfReference, EverydayProductsMatchTheRules) {
  // Factors on both sides of what the integer path takes: a whole part up to 999, a fraction
  // of 32 bits, every scale, negative and zero factors.
  std::vector<Decimal> factors = {Decimal(),
                                  Decimal(1),
                                  Decimal(999),
                                  Decimal(1000),
                                  1.15_m,
                                  0.07_m,
                                  1.5_m,
                                  999.999_m,
                                  0.0001_m,
                                  0.5_m,
                                  -1.15_m,
                                  -0.5_m,
                                  Decimal(-3),
                                  1.1500_m,
                                  Decimal::FromBits(0xFFFF'FFFFu, 0, 0, 10u << 16),  // 0.4294967295
                                  Decimal::FromBits(0, 1, 0, 10u << 16),             // 0.4294967296
                                  Decimal::FromBits(0xFFFF'FFFFu, 2, 0, 10u << 16),  // 1.2884901887
                                  Decimal::FromBits(1, 0, 0, 19u << 16),
                                  Decimal::FromBits(1, 0, 0, 28u << 16),
                                  Decimal(1) / Decimal(3),
                                  2.0000_m,
                                  12.345678_m,
                                  0.999999999_m};
  Values v;
  for (int i = 0; i < 200; ++i) factors.push_back(v.Multiplier());
  std::vector<Ulimf> pool = EdgeNumbers();
  for (int i = 0; i < 200; ++i) pool.push_back(v.Number());
  for (const Ulimf& x : pool) {
    if (x.intList.empty()) continue;  // the rules start from a list
    for (const Decimal& f : factors) {
      auto ref = MultiplyRef(x, f);
      if (!ref) continue;
      ASSERT_TRUE(Identical(x * f, *ref)) << x << " x " << f;
      ASSERT_TRUE(Identical(f * x, *ref)) << f << " x " << x;
    }
  }
}

TEST(UlimfReference, EverydaySumsMatchTheRules) {
  // Sums and differences. Remainders of one scale whose sum stays below 1, is exactly 1, passes 1 or reaches 2;
  // mixed scales and signs; 32-bit and wider digits; carries through 999s; 15 and 16 groups.
  // The groups are summed eight columns at a time: carries that run through a whole block of
  // 999s and over its edge, lengths on both sides of a block edge and of 16, lower groups that
  // are negative, above 999 or past 16 bits, and a short list held on the heap.
  std::vector<Decimal> rems = {Decimal(),
                               0.00_m,
                               0.25_m,
                               0.5_m,
                               0.75_m,
                               Decimal(1),
                               0.999999999_m,
                               0.0000000001_m,
                               -0.25_m,
                               0.5000_m,
                               Decimal::FromBits(0, 1, 0, 9u << 16),
                               Decimal(1) / Decimal(3)};
  std::vector<Ulimf> shapes = {Make({1}),          Make({999}),     Make({999, 999, 999}),
                               Make({1, 0, 0, 5}), Make({0, 2000}), Make({5, 1000}),
                               Make({-5, 1}),      Make({500, 1}),  Make({0, 0, 1})};
  for (std::vector<int32_t> groups :
       std::vector<std::vector<int32_t>>{{3, -7, 4},
                                         {1000, 999, 1},
                                         {70000, 0, 1},
                                         {-70000, 5, 1},
                                         {32768, 999, 1},
                                         {-32769, 999, 1},
                                         {1, 0, 0, 0, 0, 0, 0, 1},
                                         {999, 999, 999, 999, 999, 999, 999, 998, 1},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                         {999, 999, 999, 999, 999, 999, 999, 999, 5, -1, 2}})
    shapes.push_back(Make(groups));
  Ulimf wide;
  for (size_t n : {7, 8, 9, 15, 16, 17}) {
    wide.intList.assign(n, 999);
    shapes.push_back(wide);
  }
  Ulimf onHeap = Make({999, 999, 1});
  onHeap.intList.reserve(40);
  shapes.push_back(onHeap);
  Values v;
  for (int i = 0; i < 40; ++i) shapes.push_back(v.Number());
  for (const Ulimf& a0 : shapes)
    for (const Ulimf& b0 : shapes)
      for (const Decimal& ra : rems)
        for (const Decimal& rb : {rems[2], rems[3], rems[4], rems[5], rems[8], ra}) {
          Ulimf a = a0, b = b0;
          a.remainder = ra;
          b.remainder = rb;
          if (auto diff = MinusRef(a, b)) ASSERT_TRUE(Identical(a - b, *diff)) << a << " - " << b;
          auto ref = AddRef(a, b);
          if (!ref) continue;
          ASSERT_TRUE(Identical(a + b, *ref)) << a << " + " << b;
        }
}

TEST(UlimfReference, SubMultiplyOfSharesPastThirtyTwoBitsMatchesTheRules) {
  // Groups on both sides of 2^21 (where the building block leaves its integer paths) times
  // factors with narrow and wide mantissas: every path leaves out the same shares.
  const auto level = spdlog::get_level();
  spdlog::set_level(spdlog::level::off);  // thousands of expected reports
  Values v;
  int reported = 0;
  for (int i = 0; i < 4000; ++i) {
    Ulimf x;
    x.intList.clear();
    const int n = v.Int(1, 4);
    const bool negative = v.Int(0, 3) == 0;
    for (int k = 0; k < n; ++k) {
      int g = v.Int(0, 2) == 0 ? v.Int(0, 3'000'000) : v.Int(0, 999);
      x.intList.push_back(negative ? -g : g);
    }
    const int scale = v.Int(0, 12);
    const uint64_t mant =
        std::uniform_int_distribution<uint64_t>(0, 3'000'000'000'000ull)(v.rng) / (v.Int(0, 1) ? 1 : 1000);
    Decimal f = Decimal::FromBits(uint32_t(mant), uint32_t(mant >> 32), 0,
                                  (v.Int(0, 4) == 0 ? Decimal::SignMask : 0u) | (uint32_t(scale) << 16));
    if (f > Decimal(5000) || f < Decimal(-5000)) f = f / Decimal(1000000);
    Ulimf ref = SubMultiplyRef(x, f);
    for (size_t k = 1; k < x.intList.size(); ++k)
      if (!Int32Of(Decimal(x.intList[k]) * f * Decimal(1000))) ++reported;
    ASSERT_TRUE(Identical(Ulimf::SubMultiply(x, f), ref)) << x << " x " << f;
  }
  spdlog::set_level(level);
  EXPECT_GT(reported, 100) << "the generator should reach shares past 32 bits";
}
