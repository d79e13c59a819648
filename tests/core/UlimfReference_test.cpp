// The fast integer paths of the big number against a plain transcription of its rules in
// decimal arithmetic: groups, remainder digits, scale and even the sign of a zero must agree.
#include <gtest/gtest.h>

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
        if (idx + 1 == g.size()) g.push_back(1); else g[idx + 1] += 1;
        g[idx] -= 1000;
      }
    } else if (g[idx] < 0) {
      if (idx + 1 == g.size()) g.push_back(-1); else g[idx + 1] -= 1;
      g[idx] += 1000;
    }
  }
  ArrangeList(res);
  return res;
}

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
        int t = p.ToInt32();
        g[0] += t;
        res.remainder = p - Decimal(t);
      }
    } else {
      g[i - 1] += (p * Decimal(1000)).ToInt32();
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
    static const Decimal kWide[] = {Decimal(1) / Decimal(3), Decimal(2) / Decimal(7), Decimal(-1) / Decimal(9),
                                    Decimal::FromBits(1, 0, 0, 28u << 16), 0.15_m, 0.0001_m, Decimal::FromFloat(0.07f)};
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
  }
  EXPECT_GT(runaway, 0) << "the generator should reach the sums the rules never finish";
}
