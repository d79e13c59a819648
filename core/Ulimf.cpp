#include "core/Ulimf.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Constants_.h"
#include "core/Pow10.h"

namespace {

constexpr int kRange = Constants_::Range;
constexpr const uint64_t (&kPow10)[20] = pow10::kU64;

// v / 10^s with a constant divisor per scale, which compiles to a multiply instead of a divide.
inline uint64_t DivPow10(uint64_t v, int s) {
  switch (s) {
    // clang-format off
#define SR_CASE(n) \
  case n:          \
    return v / kPow10[n];
    SR_CASE(0) SR_CASE(1) SR_CASE(2) SR_CASE(3) SR_CASE(4) SR_CASE(5) SR_CASE(6) SR_CASE(7) SR_CASE(8)
    SR_CASE(9) SR_CASE(10) SR_CASE(11) SR_CASE(12) SR_CASE(13) SR_CASE(14) SR_CASE(15) SR_CASE(16)
    SR_CASE(17) SR_CASE(18) SR_CASE(19)
#undef SR_CASE
        // clang-format on
        default : return 0;
  }
}

inline uint64_t Low64(const Decimal& d) { return (uint64_t(d.mid()) << 32) | d.lo(); }

// s > 1 || s < 0, without building decimals for the bounds.
inline bool OutsideZeroToOne(const Decimal& s) {
  if (s.IsZero()) return false;
  if (s.IsNegative()) return true;
  if (s.hi() == 0 && s.Scale() <= 19) return Low64(s) > kPow10[s.Scale()];
  return s > Decimal(1);
}
// A unit name beyond this group index is a broken name, not an amount anyone can reach.
constexpr int kMaxUnitIndex = 4096;

// Number of groups with the high zero groups left out (at least 1): what Arrange would keep.
inline size_t EffectiveLength(const Ulimf::GroupList& g) {
  size_t n = g.size();
  while (n > 1 && g[n - 1] == 0) --n;
  return n == 0 ? 1 : n;
}

// Arrange of a list that is known not to be empty.
[[gnu::always_inline]] inline void TrimHighZeros(Ulimf::GroupList& g) {
  size_t n = g.size();
  // the top group first: it is almost never zero, while the count itself varies with the carry
  while (g[n - 1] == 0 && n > 1) --n;
  if (n != g.size()) g.resize_for_overwrite(n);
}

inline int32_t Group(const Ulimf::GroupList& g, size_t i) { return i < g.size() ? g[i] : 0; }

// The integer part of a decimal as a 32-bit integer, false when it does not fit.
inline bool TruncToInt32(const Decimal& v, int32_t& out) {
  if (v.Scale() == 0 && v.hi() == 0 && v.mid() == 0) {
    uint32_t m = v.lo();
    if (!v.IsNegative()) {
      if (m > uint32_t(INT32_MAX)) return false;
      out = int32_t(m);
    } else {
      if (m > 0x8000'0000u) return false;
      out = int32_t(uint32_t(0) - m);
    }
    return true;
  }
  uint64_t mag;
  if (v.hi() == 0 && v.Scale() <= 19) {
    mag = DivPow10((uint64_t(v.mid()) << 32) | v.lo(), v.Scale());
  } else {
    Decimal t = v.Truncate();
    if (t.hi() != 0) return false;
    mag = (uint64_t(t.mid()) << 32) | t.lo();
  }
  if (mag > 0x8000'0000u) return false;
  uint32_t m = uint32_t(mag);
  if (!v.IsNegative()) {
    if (m > uint32_t(INT32_MAX)) return false;
    out = int32_t(m);
  } else {
    if (m > 0x8000'0000u) return false;
    out = int32_t(uint32_t(0) - m);
  }
  return true;
}

void ReportOutOfRange(const char* where, const Decimal& v) {
  spdlog::error("Ulimf {}: decimal operand {} is outside the 32-bit integer range; operation skipped", where,
                v.ToString());
}

// A product's magnitude (below 2^96) with its sign and scale, as the decimal product holds it.
inline Decimal FromMagnitude(unsigned __int128 m, bool negative, int scale) {
  return Decimal::FromBits(uint32_t(m), uint32_t(uint64_t(m) >> 32), uint32_t(uint64_t(m >> 64)),
                           (negative ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift));
}

// The signed 32-bit value of a magnitude and sign, false when it does not fit (as TruncToInt32).
inline bool SignedInt32(uint64_t mag, bool negative, int32_t& out) {
  if (mag > (negative ? 0x8000'0000ull : 0x7FFF'FFFFull)) return false;
  out = negative ? int32_t(uint32_t(0) - uint32_t(mag)) : int32_t(mag);
  return true;
}

// A part of x * f that no 32-bit group can take: reported, and that part left out, on every path.
[[gnu::cold, gnu::noinline]] void ReportShare(const char* where, unsigned __int128 m, bool negative, int scale) {
  ReportOutOfRange(where, FromMagnitude(m, negative, scale));
}

// Carry of the addition and the integer product: the next group takes the truncating quotient.
inline void CarryAt(Ulimf::GroupList& g, size_t idx) {
  int32_t q = g[idx] / kRange;
  if (idx + 1 == g.size())
    g.push_back(q);
  else
    g[idx + 1] += q;
  g[idx] = g[idx] % kRange;
}

// Wrapping 32-bit arithmetic, as the groups of a product are summed in plain int.
inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Exact normalisation of column sums to groups of one sign, used when the group-by-group
// borrowing of a mixed-sign sum would never end.
void NormaliseExact(Ulimf::GroupList& g) {
  // Sign of the total, read from the top; lower columns can no longer turn it once it is large.
  int64_t v = 0;
  for (size_t i = g.size(); i-- > 0;) {
    v = v * kRange + g[i];
    if (v > (int64_t(1) << 50) || v < -(int64_t(1) << 50)) break;
  }
  const bool negative = v < 0;
  int64_t carry = 0;
  for (size_t i = 0; i < g.size() || carry != 0; ++i) {
    int64_t c = carry + (i < g.size() ? g[i] : 0);
    int64_t q = c / kRange, r = c % kRange;
    if (!negative && r < 0) {
      r += kRange;
      q -= 1;
    } else if (negative && r > 0) {
      r -= kRange;
      q += 1;
    }
    if (i < g.size())
      g[i] = int32_t(r);
    else
      g.push_back(int32_t(r));
    carry = q;
  }
}

// The carry pass of a sum or product: every group that needs it passes its truncating quotient
// by 1000 to the next group, a new top group when it is the last.
template <class Needs>
inline void CarryPass(Ulimf::GroupList& g, Needs needs) {
  size_t idx = 0;
  for (;;) {
    int32_t* d = g.data();
    const size_t top = g.size() - 1;
    for (; idx < top; ++idx) {
      if (needs(d[idx])) {
        const int32_t q = d[idx] / kRange;
        d[idx + 1] += q;
        d[idx] -= q * kRange;
      }
    }
    if (!needs(d[top])) return;
    const int32_t q = d[top] / kRange;
    d[top] -= q * kRange;
    g.push_back(q);
    idx = top + 1;
  }
}

// l.remainder + r.remainder split into a whole part (added to group 0) and the new remainder,
// in plain integers when both are small: the same digits, scale and signs (including the sign
// of a zero) as the decimal sum s and s - trunc(s) give. False when the decimals must do it.
inline bool AddRemaindersFast(const Decimal& lr, const Decimal& rr, int32_t& group0, Decimal& out) {
  if ((lr.hi() | rr.hi()) != 0 || ((lr.mid() | rr.mid()) >> 30) != 0) return false;
  // The operand with the smaller scale is brought up to the other's and lends its sign.
  const Decimal* a = &lr;
  const Decimal* b = &rr;
  if (rr.Scale() < lr.Scale()) std::swap(a, b);
  const int diff = b->Scale() - a->Scale();
  if (diff > 9) return false;
  static constexpr uint64_t kLimit[10] = {(uint64_t(1) << 62) / kPow10[0], (uint64_t(1) << 62) / kPow10[1],
                                          (uint64_t(1) << 62) / kPow10[2], (uint64_t(1) << 62) / kPow10[3],
                                          (uint64_t(1) << 62) / kPow10[4], (uint64_t(1) << 62) / kPow10[5],
                                          (uint64_t(1) << 62) / kPow10[6], (uint64_t(1) << 62) / kPow10[7],
                                          (uint64_t(1) << 62) / kPow10[8], (uint64_t(1) << 62) / kPow10[9]};
  uint64_t am = Low64(*a);
  if (am >= kLimit[diff]) return false;
  am *= kPow10[diff];
  const uint64_t bm = Low64(*b);
  const int scale = b->Scale();
  bool neg = a->IsNegative();
  uint64_t m;
  if (diff > 0 && am == 0) {  // a zero brought up to the other's scale hands it over as it is
    m = bm;
    neg = b->IsNegative();
  } else if (a->IsNegative() == b->IsNegative()) {
    m = am + bm;
  } else if (am >= bm) {
    m = am - bm;
  } else {
    m = bm - am;
    neg = !neg;
  }
  const uint64_t one = kPow10[scale > 19 ? 0 : scale];
  if (scale > 19) return false;
  uint32_t flags = (neg ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift);
  const bool outside = m != 0 && (neg || m > one);  // s > 1 or s < 0
  if (outside) {
    if (m >= 2 * one) return false;
    if (m >= one) {
      m -= one;
      group0 += neg ? -1 : 1;
      // a whole s leaves a zero signed as the decimal subtraction signs it
      if (m == 0 && scale > 0) flags ^= Decimal::SignMask;
    }
  }
  out = Decimal::FromBits(uint32_t(m), uint32_t(m >> 32), 0, flags);
  return true;
}

// Groups of ordinary size (below 2^21) times a fraction with a 32-bit mantissa at scale S:
// every decimal product and share is exact, so 64-bit integers give the same digits, signs and
// scales; the scale is a constant here so the divisions become multiplications.
template <int S>
void SubMultiplyScaled(const Ulimf& x, const Decimal& f, Ulimf& res) {
  constexpr uint64_t p10 = kPow10[S];
  const uint64_t fm = f.lo();
  const bool fneg = f.IsNegative();
  int32_t* g = res.intList.data();
  const size_t n = x.intList.size();
  const int32_t* xs = x.intList.data();
  {
    const int32_t xi = xs[0];
    const uint64_t ax = xi < 0 ? uint64_t(-int64_t(xi)) : uint64_t(xi);
    const bool pneg = (xi < 0) != fneg;
    const uint64_t pm = ax * fm;
    int32_t whole;
    if (pm < p10) {
      res.remainder = Decimal::FromBits(uint32_t(pm), uint32_t(pm >> 32), 0,
                                        (pneg ? Decimal::SignMask : 0u) | (uint32_t(S) << Decimal::ScaleShift));
    } else if (const uint64_t t = pm / p10; !SignedInt32(t, pneg, whole)) {
      // the whole part does not fit a group: the product stays in the remainder, as the decimal path
      ReportShare("multiply whole part", pm, pneg, S);
      res.remainder = FromMagnitude(pm, pneg, S);
    } else {
      const uint64_t frac = pm - t * p10;
      g[0] += whole;
      // p - trunc(p); an exact integer leaves a zero signed as the decimal subtraction signs it
      const bool remNeg = frac != 0 ? pneg : (S == 0 ? pneg : !pneg);
      res.remainder = Decimal::FromBits(uint32_t(frac), uint32_t(frac >> 32), 0,
                                        (remNeg ? Decimal::SignMask : 0u) | (uint32_t(S) << Decimal::ScaleShift));
    }
  }
  for (size_t index = 1; index < n; ++index) {
    const int32_t xi = xs[index];
    const uint64_t ax = xi < 0 ? uint64_t(-int64_t(xi)) : uint64_t(xi);
    const bool pneg = (xi < 0) != fneg;
    const uint64_t q = ax * fm * 1000u / p10;
    int32_t share;
    if (!SignedInt32(q, pneg, share)) [[unlikely]] {
      ReportShare("multiply share", static_cast<unsigned __int128>(ax) * fm, pneg, S);
      continue;
    }
    int32_t below = g[index - 1] + share;
    if (below >= kRange || below <= -kRange) {
      const int32_t c = below / kRange;
      g[index] += c;
      below -= c * kRange;
    }
    g[index - 1] = below;
  }
}

void SubMultiplySmall(const Ulimf& x, const Decimal& f, Ulimf& res) {
  switch (f.Scale()) {
    // clang-format off
#define SR_CASE(n) \
  case n:          \
    return SubMultiplyScaled<n>(x, f, res);
    SR_CASE(0) SR_CASE(1) SR_CASE(2) SR_CASE(3) SR_CASE(4) SR_CASE(5) SR_CASE(6) SR_CASE(7) SR_CASE(8)
    SR_CASE(9) SR_CASE(10) SR_CASE(11) SR_CASE(12) SR_CASE(13) SR_CASE(14) SR_CASE(15) SR_CASE(16)
    SR_CASE(17) SR_CASE(18) SR_CASE(19)
#undef SR_CASE
    // clang-format on
  }
}

// The comparison of this type, on operands read with or without their signs.
struct Side {
  const Ulimf& u;
  bool abs;
  int32_t At(size_t i) const {
    int32_t g = Group(u.intList, i);
    return abs ? std::abs(g) : g;
  }
  Decimal Rem() const { return abs && u.remainder.IsNegative() ? -u.remainder : u.remainder; }
  size_t Length() const { return EffectiveLength(u.intList); }
  bool Positive() const { return !u.intList.empty() && At(Length() - 1) > 0; }
  bool Zero() const {
    if (Length() != 1) return false;
    const int32_t g0 = At(0);
    if (g0 == 0) return u.remainder.IsZero();
    const Decimal rem = Rem();
    if (rem.IsZero() || rem.IsNegative() == (g0 < 0)) return false;  // nothing to cancel the group
    return (Decimal(g0) + rem).IsZero();
  }
};

bool LessSides(const Side& l, const Side& r) {
  const bool lp = l.Positive(), rp = r.Positive();
  if (lp && (!rp || r.Zero())) return false;
  if (rp && (!lp || l.Zero())) return true;
  const size_t ln = l.Length(), rn = r.Length();
  if (ln != rn) return lp ? ln < rn : ln > rn;  // neither positive: more groups is further below zero
  for (size_t i = ln; i-- > 0;) {
    int32_t a = l.At(i), b = r.At(i);
    if (a != b) return a < b;
  }
  return l.Rem() < r.Rem();
}

bool SameSides(const Side& l, const Side& r) {
  if (l.u.intList.size() != r.u.intList.size()) return false;
  if (!(l.Rem() == r.Rem())) return false;
  for (size_t i = 0; i < l.u.intList.size(); ++i)
    if (l.At(i) != r.At(i)) return false;
  return true;
}

// |a| > b, |a| having every group and the remainder made non-negative.
bool AbsGreater(const Ulimf& a, const Ulimf& b) {
  Side l{a, true}, r{b, false};
  return !LessSides(l, r) && !SameSides(l, r);
}

// One pass over the columns with the carry of a same-sign sum: a column that needs it passes
// its truncating quotient by 1000 on before the next column is judged, a new top group when it
// is the last. The same values as carrying group by group in the list.
template <class Needs>
inline void SumWithCarry(const Ulimf& l, const Ulimf& r, int32_t carry, Ulimf::GroupList& g, Needs needs) {
  const size_t ln = l.intList.size(), rn = r.intList.size();
  const size_t common = std::min(ln, rn);
  const int32_t* a = l.intList.data();
  const int32_t* b = r.intList.data();
  int32_t* d = g.data();
  auto put = [&](size_t i, int32_t c) {
    int32_t q;
    if (uint32_t(c + (2 * kRange - 1)) < uint32_t(4 * kRange - 1)) [[likely]] {  // -1999..1999
      // A column of groups in range carries at most one, of the sum's sign: no branch to
      // mispredict on random digits.
      q = needs(kRange) ? int32_t(needs(c)) : -int32_t(needs(c));
    } else {
      q = needs(c) ? c / kRange : 0;
    }
    d[i] = c - q * kRange;
    carry = q;
  };
  for (size_t i = 0; i < common; ++i) put(i, a[i] + b[i] + carry);
  for (size_t i = common; i < ln; ++i) put(i, a[i] + carry);
  for (size_t i = common; i < rn; ++i) put(i, b[i] + carry);
  if (ln == 0 && rn == 0) put(0, carry);
  const size_t n = g.size();
  if (carry >= -1 && carry <= 1 && n < g.capacity()) [[likely]] {
    // The new top group, if any, without a branch on the random top carry.
    g.data()[n] = carry;
    g.resize_for_overwrite(n + (carry != 0));
    return;
  }
  while (carry != 0) {
    const int32_t c = carry;
    if (needs(c)) {
      g.push_back(c % kRange);
      carry = c / kRange;
    } else {
      g.push_back(c);
      carry = 0;
    }
  }
}

#if defined(__SSE2__)
// Lane masks of the carries: entry m has lane i all ones when bit i of m is set.
struct CarryLanes {
  alignas(16) int16_t lanes[256][8];
  constexpr CarryLanes() : lanes() {
    for (int m = 0; m < 256; ++m)
      for (int i = 0; i < 8; ++i) lanes[m][i] = int16_t((m >> i) & 1 ? -1 : 0);
  }
};
constexpr CarryLanes kCarryLanes;

// Eight groups from p as 16-bit lanes, the lanes from count on cleared (count <= 8; the list has
// room for eight groups there, and nothing reads the lanes past its size before they are cleared).
[[gnu::always_inline]] inline __m128i LoadGroups(const int32_t* p, size_t count) {
  static constexpr int16_t kLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
  const __m128i packed = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)));
  return _mm_and_si128(packed, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes + 8 - count)));
}

// Every lane of both within 0..999: a negative group, or one saturated by the packing, reads as
// a large unsigned value.
[[gnu::always_inline]] inline bool GroupsInRange(__m128i ga, __m128i gb) {
  const __m128i k999 = _mm_set1_epi16(999);
  const __m128i over = _mm_or_si128(_mm_subs_epu16(ga, k999), _mm_subs_epu16(gb, k999));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xFFFF;
}

// Eight columns with their carries settled, stored as eight groups at d: bit i of `in` is the
// carry into column i (one more there, 1000 less in column i - 1); for a difference, the borrow
// from column i (one less there, 1000 more in column i - 1).
template <bool Borrow>
[[gnu::always_inline]] inline void StoreSettled(__m128i columns, uint32_t in, int32_t* d) {
  // all ones (-1) in the lanes the bit names
  const __m128i into = _mm_load_si128(reinterpret_cast<const __m128i*>(kCarryLanes.lanes[in & 0xFFu]));
  const __m128i out = _mm_and_si128(
      _mm_load_si128(reinterpret_cast<const __m128i*>(kCarryLanes.lanes[(in >> 1) & 0xFFu])), _mm_set1_epi16(1000));
  const __m128i digits =
      Borrow ? _mm_add_epi16(_mm_add_epi16(columns, into), out) : _mm_sub_epi16(_mm_sub_epi16(columns, into), out);
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(digits, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_unpackhi_epi16(digits, zero));
}

// Eight columns of SumDigits: groups a[0..la) and b[0..lb) (la, lb <= 8, the lists with room
// for eight groups), the carry in, the digits written to d[0..8) (lanes past the top hold 0, and
// the carry out of the top in the lane above it). The carry out of column `top`, or -1 when a
// group lies outside 0..999.
[[gnu::always_inline]] inline int SumBlock(const int32_t* a, size_t la, const int32_t* b, size_t lb, uint32_t carry,
                                           size_t top, int32_t* d) {
  const __m128i ga = LoadGroups(a, la), gb = LoadGroups(b, lb);
  if (!GroupsInRange(ga, gb)) return -1;
  const __m128i sum = _mm_add_epi16(ga, gb), k999 = _mm_set1_epi16(999);
  // One bit per column: those that start a carry (low byte), those that pass one on (high byte).
  const uint32_t masks =
      uint32_t(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(sum, k999), _mm_cmpeq_epi16(sum, k999))));
  const uint32_t passes = masks >> 8;
  const uint32_t in = ((((masks & 0xFFu) << 1) | carry) + passes) ^ passes;  // bit i: carry into column i
  StoreSettled<false>(sum, in, d);
  return int((in >> top) & 1);
}
#endif

// The same-sign sum of SumWithCarry for 3 to 16 groups that all lie in 0..999: the carry rule
// is then plain base-1000 addition, done eight columns at a time in 16-bit lanes. A column of
// 1000 or more starts a carry and a column of 999 passes one on, so the carries of all eight
// come from one integer addition of those two column masks. g has room for max(ln, rn) groups;
// false (g to be overwritten) for any other shape.
[[gnu::always_inline]] inline bool SumDigits(const Ulimf& l, const Ulimf& r, uint32_t carry, Ulimf::GroupList& g) {
#if defined(__SSE2__)
  const size_t ln = l.intList.size(), rn = r.intList.size(), n = g.size();
  // Both lists have room for 16 groups (inline or on the heap), so eight-group loads stay inside
  // them; the lanes past a list's size are masked off before anything reads them.
  const int32_t* a = l.intList.data();
  const int32_t* b = r.intList.data();
  int32_t* d = g.data();
  int out;
  if (n < 3) {
    return false;  // one or two groups: the column loop is quicker
  } else if (n <= 8) {
    out = SumBlock(a, ln, b, rn, carry, n, d);
  } else if (n <= 16) {
    out = SumBlock(a, std::min<size_t>(ln, 8), b, std::min<size_t>(rn, 8), carry, 8, d);
    if (out < 0) return false;
    out = SumBlock(a + 8, ln > 8 ? ln - 8 : 0, b + 8, rn > 8 ? rn - 8 : 0, uint32_t(out), n - 8, d + 8);
  } else {
    return false;
  }
  if (out < 0) return false;
  if (n < g.capacity()) [[likely]] {
    d[n] = out;  // the new top group, if any, without a branch on the random top carry
    g.resize_for_overwrite(n + size_t(out));
  } else if (out) {
    g.push_back(1);
  }
  return true;
#else
  (void)l, (void)r, (void)carry, (void)g;
  return false;
#endif
}

// Whether two remainders have the shape the everyday sums take: one flags word, no sign, a scale
// up to 9 (the flags hold nothing else) and 32-bit digits.
[[gnu::always_inline]] inline bool EverydayRemainders(const Decimal& lr, const Decimal& rr) {
  return ((lr.flags() ^ rr.flags()) | lr.hi() | rr.hi() | lr.mid() | rr.mid()) == 0 &&
         lr.flags() <= (9u << Decimal::ScaleShift);
}

// The sum of two positive amounts (non-zero positive top groups) whose remainders are
// non-negative with one scale and 32-bit digits, the shape of nearly every sum the game makes:
// the remainders' sum is then exact in 64 bits and above 1 only by less than 1. False (res
// untouched) for any other shape.
[[gnu::flatten, gnu::always_inline]] inline bool AddEveryday(const Ulimf& l, const Ulimf& r, Ulimf& res) {
  const Decimal& lr = l.remainder;
  const Decimal& rr = r.remainder;
  const size_t ln = l.intList.size(), rn = r.intList.size();
  if (!EverydayRemainders(lr, rr)) return false;
  if (ln == 0 || rn == 0 || l.intList[ln - 1] <= 0 || r.intList[rn - 1] <= 0) return false;
  const uint64_t one = kPow10[lr.Scale()];
  uint64_t m = uint64_t(lr.lo()) + rr.lo();
  if (m >= 2 * one) return false;
  int32_t whole = 0;
  if (m > one) {  // s > 1: its whole part goes to group 0, s - 1 keeps the scale and the sign
    m -= one;
    whole = 1;
  }
  auto& g = res.intList;
  const size_t n = std::max(ln, rn);
  res.remainder = Decimal::FromBits(uint32_t(m), uint32_t(m >> 32), 0, lr.flags());
  g.resize_for_overwrite(n);
  // Positive tops and carries that are never negative leave a non-zero top group: nothing to trim.
  if (!SumDigits(l, r, uint32_t(whole), g)) SumWithCarry(l, r, whole, g, [](int32_t v) { return v >= kRange; });
  return true;
}

// Every other sum, into res (a fresh zero).
[[gnu::noinline]] void AddGeneral(const Ulimf& l, const Ulimf& r, Ulimf& res) {
  const size_t ln = l.intList.size(), rn = r.intList.size();
  const size_t n = std::max<size_t>(std::max(ln, rn), 1);
  auto& g = res.intList;
  g.resize_for_overwrite(n);
  int32_t whole = 0;  // the whole part of the remainders' sum goes into group 0
  if (!AddRemaindersFast(l.remainder, r.remainder, whole, res.remainder)) {
    Decimal s = l.remainder + r.remainder;
    if (OutsideZeroToOne(s)) {
      TruncToInt32(s, whole);  // |s| < 2 for remainders in range
      res.remainder = s - Decimal(whole);
    } else {
      res.remainder = s;
    }
  }
  const bool lp = l.IsPositiveNumber();
  const bool rp = r.IsPositiveNumber();
  if (lp && rp) {
    SumWithCarry(l, r, whole, g, [](int32_t v) { return v >= kRange; });
  } else if (!lp && !rp) {
    SumWithCarry(l, r, whole, g, [](int32_t v) { return v <= -kRange; });
  } else {
    const size_t common = std::min(ln, rn);
    for (size_t i = 0; i < common; ++i) g[i] = l.intList[i] + r.intList[i];
    for (size_t i = common; i < ln; ++i) g[i] = l.intList[i];
    for (size_t i = common; i < rn; ++i) g[i] = r.intList[i];
    if (ln == 0 && rn == 0) g[0] = 0;
    g[0] += whole;
    const bool negative = (!lp && AbsGreater(l, r)) || (!rp && AbsGreater(r, l));
    // Borrowing group by group never carries past the top group when the sign is judged right.
    // When it is misjudged (the remainders, already folded into group 0, decide the sign: [1]
    // r 0.5 + [-1] r 0.75) the borrow would run upward forever; the exact total is taken instead.
    for (size_t idx = 0; idx < g.size(); ++idx) {
      if (negative ? g[idx] > 0 : g[idx] < 0) {
        if (idx + 1 == g.size()) {
          NormaliseExact(g);
          break;
        }
        g[idx + 1] += negative ? 1 : -1;
        g[idx] += negative ? -kRange : kRange;
      }
    }
  }
  TrimHighZeros(g);
}

[[gnu::always_inline]] inline Ulimf AddImpl(const Ulimf& l, const Ulimf& r) {
  Ulimf res;  // the one object returned, so it is built in place
  if (!AddEveryday(l, r, res)) AddGeneral(l, r, res);
  return res;
}

#if defined(__SSE2__)
// Eight columns of l - r, as SumBlock: groups a[0..la) less b[0..lb), the whole part of the
// remainders' difference (-1, 0 or 1) added to column 0 and the borrow in taken from it. The
// rule of a difference that ends positive: a column below 0 takes 1000 and borrows one from the
// next, so a column below 0 starts a borrow and a column of 0 passes one on. The borrow out of
// column `top`, or -1 when a group lies outside 0..999.
[[gnu::always_inline]] inline int DifferenceBlock(const int32_t* a, size_t la, const int32_t* b, size_t lb, int whole,
                                                  uint32_t borrow, size_t top, int32_t* d) {
  const __m128i ga = LoadGroups(a, la), gb = LoadGroups(b, lb);
  if (!GroupsInRange(ga, gb)) return -1;
  const __m128i diff = _mm_add_epi16(_mm_sub_epi16(ga, gb), _mm_cvtsi32_si128(whole & 0xFFFF));
  const __m128i zero = _mm_setzero_si128();
  const uint32_t masks =
      uint32_t(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(zero, diff), _mm_cmpeq_epi16(diff, zero))));
  // past the top nothing passes a borrow on
  const uint32_t passes = (masks >> 8) & ((1u << top) - 1u);
  const uint32_t in = ((((masks & 0xFFu) << 1) | borrow) + passes) ^ passes;  // bit i: borrow from column i
  StoreSettled<true>(diff, in, d);
  return int((in >> top) & 1);
}
#endif

// l - r for two positive amounts of up to 16 groups of 0..999, l the larger by its groups alone
// (more groups, or a higher top group), and remainders as AddEveryday takes them: what the
// general sum of l and -r gives, without building -r. False (res to be overwritten) otherwise.
[[gnu::always_inline]] inline bool MinusEveryday(const Ulimf& l, const Ulimf& r, Ulimf& res) {
#if defined(__SSE2__)
  const Decimal& lr = l.remainder;
  const Decimal& rr = r.remainder;
  const size_t ln = l.intList.size(), rn = r.intList.size();
  if (!EverydayRemainders(lr, rr)) return false;
  if (ln == 0 || rn == 0 || ln > 16 || rn > ln) return false;
  const int32_t* a = l.intList.data();
  const int32_t* b = r.intList.data();
  if (b[rn - 1] <= 0 || (ln == rn ? a[ln - 1] <= b[rn - 1] : a[ln - 1] <= 0)) return false;
  int32_t whole = 0;
  if (!AddRemaindersFast(lr, -rr, whole, res.remainder)) return false;
  auto& g = res.intList;
  g.resize_for_overwrite(ln);
  int32_t* d = g.data();
  int out;
  if (ln <= 8) {
    out = DifferenceBlock(a, ln, b, rn, whole, 0, ln, d);
  } else {
    out = DifferenceBlock(a, 8, b, std::min<size_t>(rn, 8), whole, 0, 8, d);
    if (out < 0) return false;
    out = DifferenceBlock(a + 8, ln - 8, b + 8, rn > 8 ? rn - 8 : 0, 0, uint32_t(out), ln - 8, d + 8);
  }
  if (out != 0) return false;  // a group out of range (l above r never borrows past its top)
  TrimHighZeros(g);
  return true;
#else
  (void)l, (void)r, (void)res;
  return false;
#endif
}

Ulimf Negated(const Ulimf& r) {
  Ulimf n = r;
  for (auto& x : n.intList) x = -x;
  n.remainder = -n.remainder;
  return n;
}

// Every other difference: the sum with r negated, into res.
[[gnu::noinline]] void MinusGeneral(const Ulimf& l, const Ulimf& r, Ulimf& res) { res = AddImpl(l, Negated(r)); }

// Ulimf(decimal) for an operand: false (and a log line) when it is out of range.
bool FromOperand(const char* where, const Decimal& v, Ulimf& out) {
  int32_t t;
  if (!TruncToInt32(v, t)) {
    ReportOutOfRange(where, v);
    return false;
  }
  out = Ulimf(v);
  return true;
}

template <int S>
[[gnu::flatten]] bool MultiplyEveryday(const Ulimf& x, const Decimal& v, Ulimf& out) {
  constexpr uint64_t p10 = kPow10[S];
  const uint64_t vm = Low64(v);
  const size_t n = x.intList.size();
  const int32_t* xs = x.intList.data();
  uint64_t t, fm, p0, whole;
  if constexpr (S <= 3) {
    // the factor below 1,000,000 units of its last digit: 32-bit divisions throughout
    if (vm >= 1000 * p10) return false;
    t = uint32_t(vm) / uint32_t(p10);
    fm = uint32_t(vm) - uint32_t(t * p10);
    p0 = uint32_t(xs[0]) * uint32_t(fm);  // below 999 * 999 for a group in range
    whole = uint32_t(p0) / uint32_t(p10);
  } else {
    t = vm / p10;
    fm = vm - t * p10;
    if (t >= 1000 || (fm >> 32) != 0) return false;
    p0 = uint64_t(uint32_t(xs[0])) * fm;
    whole = p0 / p10;
  }
  auto& list = out.intList;
  list.resize_for_overwrite(n);
  int32_t* g = list.data();
  // The share of group i + 1 in column i: trunc(x * f * 1000), exact in integers (with three
  // decimals or fewer it is a plain product, taken below).
  auto share = [fm](int32_t xi) -> uint32_t {
    if constexpr (S > 3) return uint32_t(uint64_t(uint32_t(xi)) * fm / kPow10[S - 3]);
    return 0;
  };
  // Column i takes x[i] * t and the share of group i + 1: below 999 * 999 + 999 * 1000, so two
  // columns and the carry fit 31 bits. The groups are the base-1000 digits of the column sums,
  // carried two columns at a time in base 1,000,000 (half the steps that wait for a carry); the
  // carry stays below 2000. Groups outside 0..999 are only noted on the way.
  uint32_t outside = 0;
  uint32_t carry = uint32_t(whole);
  size_t i = 0;
  if constexpr (S <= 3) {
    // The share is x * F with F = f * 1000 whole, so two columns are x[i] * t + x[i + 1] * (1000 t
    // + F) + x[i + 2] * 1000 F: three products, no division, nothing stored in between.
#if defined(__SSE2__)
    if (n >= 3 && n <= 16) {  // one or two groups: the loop is quicker
      if (!GroupsInRange(LoadGroups(xs, std::min<size_t>(n, 8)), LoadGroups(xs + 8, n > 8 ? n - 8 : 0)))
        return false;  // the general path overwrites out
    } else
#endif
    {
      for (size_t k = 0; k < n; ++k) outside |= uint32_t(uint32_t(xs[k]) > 999u);
      if (outside) return false;  // the general path overwrites out
    }
    const uint32_t tt = uint32_t(t), f = uint32_t(fm) * uint32_t(1000 / p10);
    const uint32_t pair = 1000u * tt + f, next = 1000u * f;
    auto digits = [&](uint32_t acc) {
      carry = acc / 1000000u;
      const uint32_t low = acc - carry * 1000000u;
      g[i] = int32_t(low % 1000u);
      g[i + 1] = int32_t(low / 1000u);
    };
    for (; i + 2 < n; i += 2)
      digits(uint32_t(xs[i]) * tt + uint32_t(xs[i + 1]) * pair + uint32_t(xs[i + 2]) * next + carry);
    if (i + 2 == n) {
      digits(uint32_t(xs[i]) * tt + uint32_t(xs[i + 1]) * pair + carry);
      i += 2;
    }
  } else {
    for (size_t k = 0; k + 1 < n; ++k) {
      outside |= uint32_t(uint32_t(xs[k]) > 999u);
      g[k] = int32_t(uint32_t(xs[k]) * uint32_t(t) + share(xs[k + 1]));
    }
    outside |= uint32_t(uint32_t(xs[n - 1]) > 999u);
    if (outside) return false;  // the general path overwrites out
    g[n - 1] = int32_t(uint32_t(xs[n - 1]) * uint32_t(t));
    for (; i + 1 < n; i += 2) {
      const uint32_t acc = uint32_t(g[i]) + 1000u * uint32_t(g[i + 1]) + carry;
      carry = acc / 1000000u;
      const uint32_t low = acc - carry * 1000000u;
      g[i] = int32_t(low % 1000u);
      g[i + 1] = int32_t(low / 1000u);
    }
  }
  if (i < n) {
    const uint32_t acc = uint32_t(xs[i]) * uint32_t(t) + carry;  // the top column has no share
    carry = acc / 1000u;
    g[i] = int32_t(acc - carry * 1000u);
  }
  if (n + 2 <= list.capacity()) [[likely]] {
    // none, one or two new top groups, counted without a branch on the digits
    g[n] = int32_t(carry % 1000u);
    g[n + 1] = int32_t(carry / 1000u);
    list.resize_for_overwrite(n + (carry != 0) + (carry >= 1000u));
  } else if (carry != 0) {
    list.push_back(int32_t(carry % 1000u));
    if (carry >= 1000u) list.push_back(int32_t(carry / 1000u));
  }
  const uint64_t frac = p0 - whole * p10;
  // A whole multiplier takes no fraction part at all: the remainder is a plain 0. Otherwise it
  // is the fraction of x[0] * f; when that product is whole, the zero left by taking off its
  // integer part carries a minus sign, as the decimal subtraction leaves it.
  const uint32_t sign = (frac == 0 && whole != 0) ? Decimal::SignMask : 0u;
  out.remainder =
      fm == 0 ? Decimal()
              : Decimal::FromBits(uint32_t(frac), uint32_t(frac >> 32), 0, sign | (uint32_t(S) << Decimal::ScaleShift));
  TrimHighZeros(list);
  return true;
}

// x * v for the everyday case: groups 0..999, 0 <= v < 1000 with a fraction of a 32-bit
// mantissa. The general path's two partial products and their sum then only ever carry upward
// in non-negative groups, so the groups are just the base-1000 digits of the column sums, and
// the remainder is the fraction of x[0] * f with f's scale and a plus sign.
inline bool TryMultiplyEveryday(const Ulimf& x, const Decimal& v, Ulimf& out) {
  if (v.IsNegative() || v.hi() != 0 || x.intList.empty()) return false;
  switch (v.Scale()) {
    // clang-format off
#define SR_CASE(n) \
  case n:          \
    return MultiplyEveryday<n>(x, v, out);
    SR_CASE(0) SR_CASE(1) SR_CASE(2) SR_CASE(3) SR_CASE(4) SR_CASE(5) SR_CASE(6) SR_CASE(7) SR_CASE(8)
    SR_CASE(9) SR_CASE(10) SR_CASE(11) SR_CASE(12) SR_CASE(13) SR_CASE(14) SR_CASE(15) SR_CASE(16)
    SR_CASE(17) SR_CASE(18) SR_CASE(19)
#undef SR_CASE
    // clang-format on
  }
  return false;
}

// x * v by the two partial products and their sum, into out.
[[gnu::noinline]] void MultiplyGeneral(const Ulimf& x, const Decimal& v, Ulimf& out) {
  int32_t t;
  if (!TruncToInt32(v, t)) {
    ReportOutOfRange("multiply", v);
    out = x;
    return;
  }
  Decimal f;
  if (v.hi() == 0 && v.Scale() <= 19) {
    const uint64_t frac = Low64(v) - DivPow10(Low64(v), v.Scale()) * kPow10[v.Scale()];
    if (frac != 0) f = Decimal::FromBits(uint32_t(frac), uint32_t(frac >> 32), 0, v.flags());
  } else {
    f = v - Decimal(t);
  }
  Ulimf ti;
  ti.intList.clear();
  do {
    ti.intList.push_back(t % kRange);
    t /= kRange;
  } while (t != 0);
  out = AddImpl(Ulimf::SubIntMultiply(x, ti), Ulimf::SubMultiply(x, f));
}

[[gnu::always_inline]] inline Ulimf MultiplyImpl(const Ulimf& x, const Decimal& v) {
  Ulimf out;  // the one object returned, so it is built in place
  if (!TryMultiplyEveryday(x, v, out)) MultiplyGeneral(x, v, out);
  return out;
}

// Fixed-point text with exactly two decimals (half away from zero), no grouping.
std::string FixedTwo(const Decimal& v) {
  Decimal d = v;
  if (d.Scale() > 2) {
    // round half away from zero at two decimals
    Decimal scaled = d * Decimal(100);
    Decimal t = scaled.Truncate();
    Decimal frac = scaled - t;
    if (frac.IsNegative()) frac = -frac;
    if (frac >= Decimal::FromBits(5, 0, 0, 1u << Decimal::ScaleShift)) t = t + Decimal(scaled.IsNegative() ? -1 : 1);
    d = t / Decimal(100);
  }
  std::string s = d.ToString();  // a negative zero prints as 0, as .NET prints it
  size_t dot = s.find('.');
  if (dot == std::string::npos) {
    s += ".00";
  } else {
    size_t decimals = s.size() - dot - 1;
    if (decimals < 2) s.append(2 - decimals, '0');
    if (decimals > 2) s.resize(dot + 3);
  }
  return s;
}

// The text forms in integers. The leading amount that GetAmount gives, as p / 10^s exactly, for
// a number whose groups are g[0..n) with a non-zero top group (or a single group): false when it
// does not fit 64 bits comfortably, and the decimal path decides.
bool AmountFixed(const int32_t* g, size_t n, const Decimal& rem, int64_t& p, int& s) {
  if (n >= 2) {
    p = int64_t(g[n - 1]) * kRange + g[n - 2];
    s = 3;
    return true;
  }
  if (rem.IsZero()) {
    p = g[0];
    s = 0;
    return true;
  }
  if (rem.hi() != 0 || rem.Scale() > 9 || (Low64(rem) >> 40) != 0) return false;
  const int64_t m = int64_t(Low64(rem));
  s = rem.Scale();
  p = int64_t(g[0]) * int64_t(kPow10[s]) + (rem.IsNegative() ? -m : m);
  return true;
}

// The whole steps of 0.01 that ToString shows for the amount p / 10^s: the amount times 100,
// rounded to single precision, then down. Below 2^17 steps a float is finer than 1/256, so an
// amount at least 1/128 of a step away from a whole step rounds down to the step below it, and a
// whole step stays whole: floor of the exact value. Amounts nearer a whole step, and larger
// ones, are left to the float path (false).
bool ShownSteps(int64_t p, int s, int64_t& steps) {
  constexpr int64_t kLimit = int64_t(1) << 17;
  if (s <= 2) {
    steps = p * int64_t(kPow10[2 - s]);
    return steps < kLimit && steps > -kLimit;
  }
  const int64_t d = int64_t(kPow10[s - 2]);
  if (p >= kLimit * d || p <= -kLimit * d) return false;
  int64_t fl = p / d, frac = p - fl * d;
  if (frac < 0) {
    fl -= 1;
    frac += d;
  }
  if (frac != 0 && (frac * 128 <= d || (d - frac) * 128 <= d)) return false;
  steps = fl;
  return true;
}

// Unit letters for a number of len >= 2 groups, written at out; returns their count.
size_t UnitLetters(size_t len, char* out) {
  char buf[16];
  size_t k = sizeof buf;
  int a = static_cast<int>(len) - 2;
  int q;
  do {
    buf[--k] = char(Constants_::ASCII_Alphabet + a % Constants_::Alphabet_Amount);
    q = a / Constants_::Alphabet_Amount;
    a = q - 1;
  } while (q != 0);
  std::memcpy(out, buf + k, sizeof buf - k);
  return sizeof buf - k;
}

// "-12.34" for steps -1234, "0.05" for 5: two decimals, no grouping, a zero without a sign.
size_t StepsText(int64_t steps, char* out) {
  char* o = out;
  uint64_t m = steps < 0 ? uint64_t(-steps) : uint64_t(steps);
  if (steps < 0) *o++ = '-';
  o = std::to_chars(o, o + 24, m / 100).ptr;
  *o++ = '.';
  *o++ = char('0' + m / 10 % 10);
  *o++ = char('0' + m % 10);
  return size_t(o - out);
}

}  // namespace

Ulimf::Ulimf(const Decimal& value) {
  int32_t t;
  if (!TruncToInt32(value, t)) {
    ReportOutOfRange("constructor", value);
    intList.push_back(0);
    return;
  }
  remainder = value - Decimal(t);
  do {
    intList.push_back(t % kRange);
    t /= kRange;
  } while (t != 0);
}

Ulimf::Ulimf(std::string_view unit, const Decimal& value) {
  int k = UnitIndex(unit);
  int32_t t;
  if (!TruncToInt32(value, t)) {
    ReportOutOfRange("unit constructor", value);
    intList.push_back(0);
    return;
  }
  if (k < 0 || k > kMaxUnitIndex) {
    spdlog::error("Ulimf unit constructor: unit \"{}\" names no usable group", unit);
    intList.push_back(0);
    return;
  }
  intList.assign(size_t(k) + 1, 0);
  if (value >= Decimal(kRange)) {
    intList[size_t(k)] = t % kRange;
    intList.push_back(t / kRange);  // a single step: a million or more leaves the top group above 999
  } else {
    intList[size_t(k)] = t;
  }
  Decimal f = value - Decimal(t);
  if (k == 0) {
    remainder = f;
  } else {
    int32_t sub = 0;
    TruncToInt32(f * Decimal(kRange), sub);
    intList[size_t(k) - 1] = sub;
  }
  Arrange();
}

int Ulimf::UnitIndex(std::string_view unit) {
  if (unit.empty() || unit == " ") return 0;
  int index = 0;
  const int len = static_cast<int>(unit.size());
  for (int k = 0; k < len; ++k) {
    float p = static_cast<float>(std::pow(26.0, double(len - 1 - k)));
    int pw = p >= 2147483648.0f ? INT32_MIN : static_cast<int>(p);
    int letter = static_cast<unsigned char>(unit[size_t(k)]) - Constants_::ASCII_Alphabet + 1;
    index = WrapAdd(index, WrapMul(letter, pw));
  }
  return index;
}

// Flattened: the sum is one function, without calls into the list helpers on the way.
[[gnu::flatten]] Ulimf operator+(const Ulimf& l, const Ulimf& r) { return AddImpl(l, r); }
Ulimf operator+(const Ulimf& l, const Decimal& r) {
  Ulimf u;
  if (!FromOperand("add", r, u)) return l;
  return AddImpl(l, u);
}
Ulimf operator+(const Decimal& l, const Ulimf& r) {
  Ulimf u;
  if (!FromOperand("add", l, u)) return r;
  return AddImpl(u, r);
}
[[gnu::flatten]] Ulimf operator-(const Ulimf& l, const Ulimf& r) {
  Ulimf res;  // the one object returned, so it is built in place
  if (!MinusEveryday(l, r, res)) MinusGeneral(l, r, res);
  return res;
}
Ulimf operator-(const Ulimf& l, const Decimal& r) {
  Ulimf u;
  if (!FromOperand("minus", r, u)) return l;
  return AddImpl(l, Negated(u));
}
Ulimf operator-(const Decimal& l, const Ulimf& r) {
  Ulimf u;
  if (!FromOperand("minus", l, u)) return r;
  return AddImpl(u, Negated(r));
}
Ulimf operator*(const Ulimf& l, const Decimal& r) { return MultiplyImpl(l, r); }
Ulimf operator*(const Decimal& l, const Ulimf& r) { return MultiplyImpl(r, l); }
Ulimf operator/(const Ulimf& l, const Decimal& r) {
  if (r.IsZero()) {
    spdlog::error("Ulimf divide: division by zero; operation skipped");
    return l;
  }
  Decimal q;
  try {
    q = Decimal(1) / r;
  } catch (const DecimalOverflowError&) {
    ReportOutOfRange("divide", r);
    return l;
  }
  return MultiplyImpl(l, q);
}
Ulimf Ulimf::operator-() const { return Negated(*this); }

namespace {

using ulimf_detail::Order;
using ulimf_detail::OrderOf;

// Group 0 + remainder = 0 for a number of one group: only a remainder of the other sign cancels.
inline bool OneGroupZero(int32_t g0, const Decimal& rem) {
  if (g0 == 0) return rem.IsZero();
  if (rem.IsZero() || rem.IsNegative() == (g0 < 0)) return false;
  return (Decimal(g0) + rem).IsZero();
}

}  // namespace

Order ulimf_detail::OrderAnyShape(const Ulimf& l, const Ulimf& r) {
  const size_t lraw = l.intList.size(), rraw = r.intList.size();
  if (lraw == 0 || rraw == 0) [[unlikely]]
    return {LessSides(Side{l, false}, Side{r, false}), SameSides(Side{l, false}, Side{r, false})};
  const int32_t* a = l.intList.data();
  const int32_t* b = r.intList.data();
  size_t ln = lraw, rn = rraw;
  while (ln > 1 && a[ln - 1] == 0) --ln;
  while (rn > 1 && b[rn - 1] == 0) --rn;
  const bool lp = a[ln - 1] > 0, rp = b[rn - 1] > 0;
  if (lp != rp) return {rp, false};  // the positive one is larger; their top groups differ
  if (lp && (ln == 1 || rn == 1)) [[unlikely]] {
    // A positive number can still be zero ([1] r -1): that counts as not positive here.
    const bool lz = ln == 1 && OneGroupZero(a[0], l.remainder);
    const bool rz = rn == 1 && OneGroupZero(b[0], r.remainder);
    if (lz || rz) return {!rz, SameSides(Side{l, false}, Side{r, false})};
  }
  // Same sign: more groups is larger when positive, further below zero when not.
  if (ln != rn) return {lp ? ln < rn : ln > rn, false};
  for (size_t i = ln; i-- > 0;)
    if (a[i] != b[i]) return {a[i] < b[i], false};
  // Equal groups up to the same top; the zero groups above it are equal too.
  const int c = Decimal::Compare(l.remainder, r.remainder);
  return {c < 0, c == 0 && lraw == rraw};
}

namespace {

bool Less(const Ulimf& l, const Ulimf& r) { return OrderOf(l, r).less; }
bool Same(const Ulimf& l, const Ulimf& r) {
  if (l.intList.size() != r.intList.size()) return false;
  for (size_t i = 0; i < l.intList.size(); ++i)
    if (l.intList[i] != r.intList[i]) return false;
  return l.remainder == r.remainder;
}
// The decimal side of a comparison; an out-of-range value is reported and counts as zero.
Ulimf Operand(const Decimal& v) {
  Ulimf u;
  FromOperand("compare", v, u);
  return u;
}
}  // namespace

bool operator<(const Ulimf& l, const Decimal& r) { return Less(l, Operand(r)); }
bool operator<(const Decimal& l, const Ulimf& r) { return Less(Operand(l), r); }
bool operator>(const Ulimf& l, const Decimal& r) { return l > Operand(r); }
bool operator>(const Decimal& l, const Ulimf& r) { return Operand(l) > r; }
bool operator<=(const Ulimf& l, const Decimal& r) { return l <= Operand(r); }
bool operator<=(const Decimal& l, const Ulimf& r) { return Operand(l) <= r; }
bool operator>=(const Ulimf& l, const Decimal& r) { return l >= Operand(r); }
bool operator>=(const Decimal& l, const Ulimf& r) { return Operand(l) >= r; }
bool operator==(const Ulimf& l, const Ulimf& r) { return Same(l, r); }
bool operator==(const Ulimf& l, const Decimal& r) { return Same(l, Operand(r)); }
bool operator==(const Decimal& l, const Ulimf& r) { return Same(Operand(l), r); }
bool operator!=(const Ulimf& l, const Ulimf& r) { return !Same(l, r); }
bool operator!=(const Ulimf& l, const Decimal& r) { return !Same(l, Operand(r)); }
bool operator!=(const Decimal& l, const Ulimf& r) { return !Same(Operand(l), r); }

Ulimf Ulimf::Add(const Ulimf& l, const Ulimf& r) { return l + r; }
Ulimf Ulimf::Add(const Ulimf& ulimf, const Decimal& value) { return ulimf + value; }
Ulimf Ulimf::Add(const Ulimf& ulimf, const Decimal& value, std::string_view unit) { return ulimf + Ulimf(unit, value); }
Ulimf Ulimf::Minus(const Ulimf& l, const Ulimf& r) { return l - r; }
Ulimf Ulimf::Minus(const Ulimf& ulimf, const Decimal& value) { return ulimf - value; }
Ulimf Ulimf::Minus(const Decimal& value, const Ulimf& ulimf) { return value - ulimf; }
Ulimf Ulimf::Minus(const Ulimf& ulimf, const Decimal& value, std::string_view unit) {
  return ulimf - Ulimf(unit, value);
}
Ulimf Ulimf::Minus(const Decimal& value, std::string_view unit, const Ulimf& ulimf) {
  return Ulimf(unit, value) - ulimf;
}
Ulimf Ulimf::Multiply(const Ulimf& ulimf, const Decimal& value) { return ulimf * value; }
Ulimf Ulimf::Multiply(const Ulimf& ulimf, const Decimal& value, std::string_view unit) {
  if (UnitIndex(unit) == 0) return ulimf * value;
  return SubIntMultiply(ulimf, Ulimf(unit, value));
}
bool Ulimf::Equal(const Ulimf& l, const Ulimf& r) { return l == r; }

Ulimf Ulimf::SubIntMultiply(const Ulimf& l, const Ulimf& r) {
  const size_t ln = std::max<size_t>(l.intList.size(), 1), rn = std::max<size_t>(r.intList.size(), 1);
  Ulimf res;
  res.intList.assign(ln + rn - 1, 0);
  auto& g = res.intList;
  for (size_t i = 0; i < l.intList.size(); ++i) {
    const int32_t a = l.intList[i];
    if (a == 0) continue;
    for (size_t j = 0; j < r.intList.size(); ++j) g[i + j] = WrapAdd(g[i + j], WrapMul(a, r.intList[j]));
  }
  const bool positive = res.IsPositiveNumber();
  for (size_t idx = 0; idx < g.size(); ++idx) {
    if (positive ? g[idx] >= kRange : g[idx] <= -kRange) CarryAt(g, idx);
  }
  res.Arrange();
  return res;
}

Ulimf Ulimf::SubMultiply(const Ulimf& x, const Decimal& f) {
  Ulimf res;
  res.intList.assign(std::max<size_t>(x.intList.size(), 1), 0);
  if (f.IsZero()) {
    res.Arrange();
    return res;
  }
  auto& g = res.intList;
  const int scale = f.Scale();
  bool exact = f.hi() == 0 && scale <= 19;
  for (int32_t xi : x.intList)
    if (xi > (1 << 21) || xi < -(1 << 21)) exact = false;
  if (exact && (Low64(f) >> 32) == 0) {
    SubMultiplySmall(x, f, res);
    res.Arrange();
    return res;
  }
  if (exact) {
    // Groups of ordinary size times a fraction below 2^64: every decimal product and share
    // below is exact, so plain integers give the same digits, signs and scales.
    using u128 = unsigned __int128;
    const uint64_t fm = Low64(f), p10 = kPow10[scale];
    const bool fneg = f.IsNegative();
    for (size_t index = 0; index < x.intList.size(); ++index) {
      const int32_t xi = x.intList[index];
      const uint64_t ax = xi < 0 ? uint64_t(-int64_t(xi)) : uint64_t(xi);
      const bool pneg = (xi < 0) != fneg;
      const u128 pm = u128(ax) * fm;
      if (index == 0) {
        if (pm < p10) {
          // p itself; a zero product of a wide fraction is a plain zero
          res.remainder =
              (pm == 0 && (fm >> 32) != 0)
                  ? Decimal()
                  : Decimal::FromBits(uint32_t(pm), uint32_t(uint64_t(pm) >> 32), 0,
                                      (pneg ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift));
        } else {
          const u128 tw = pm / p10;
          const uint64_t t = uint64_t(tw);
          int32_t whole;
          if ((tw >> 64) != 0 || !SignedInt32(t, pneg, whole)) {
            ReportShare("multiply whole part", pm, pneg, scale);
            res.remainder = FromMagnitude(pm, pneg, scale);
            continue;
          }
          const uint64_t frac = uint64_t(pm - u128(t) * p10);
          g[0] += whole;
          // p - trunc(p); an exact integer leaves a zero signed as the decimal subtraction signs it
          const bool remNeg = frac != 0 ? pneg : (scale == 0 ? pneg : !pneg);
          res.remainder =
              Decimal::FromBits(uint32_t(frac), uint32_t(frac >> 32), 0,
                                (remNeg ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift));
        }
      } else {
        const u128 scaled = pm * 1000u;
        const u128 qw = (scaled >> 64) == 0 ? u128(DivPow10(uint64_t(scaled), scale)) : scaled / p10;
        int32_t share;
        if ((qw >> 64) != 0 || !SignedInt32(uint64_t(qw), pneg, share)) {
          ReportShare("multiply share", pm, pneg, scale);
          continue;
        }
        int32_t& below = g[index - 1];
        below += share;
        if (below >= kRange || below <= -kRange) {
          g[index] += below / kRange;
          below = below % kRange;
        }
      }
    }
    res.Arrange();
    return res;
  }
  const Decimal thousand(kRange);
  for (size_t index = 0; index < x.intList.size(); ++index) {
    Decimal p = Decimal(x.intList[index]) * f;
    if (index == 0) {
      res.remainder = p;
      if (p >= Decimal(1) || p <= Decimal(-1)) {
        int32_t t = 0;
        if (!TruncToInt32(p, t)) ReportOutOfRange("multiply whole part", p);  // p stays in the remainder
        g[0] += t;
        res.remainder = p - Decimal(t);
      }
    } else {
      int32_t share = 0;
      if (!TruncToInt32(p * thousand, share)) {
        ReportOutOfRange("multiply share", p);
        continue;
      }
      int32_t& below = g[index - 1];
      below += share;
      if (below >= kRange || below <= -kRange) {
        g[index] += below / kRange;
        below = below % kRange;
      }
    }
  }
  res.Arrange();
  return res;
}

bool Ulimf::IsPositiveNumber() const {
  if (intList.empty()) return false;
  return intList[EffectiveLength(intList) - 1] > 0;
}

bool Ulimf::IsZero() const {
  if (EffectiveLength(intList) > 1) return false;
  return (Decimal(Group(intList, 0)) + remainder).IsZero();
}

void Ulimf::Arrange() {
  if (intList.empty()) {
    intList.push_back(0);
    return;
  }
  while (intList.size() > 1 && intList.back() == 0) intList.pop_back();
}

Decimal Ulimf::GetAmount() const {
  if (intList.size() <= 1) return Decimal(Group(intList, 0)) + remainder;
  for (size_t k = intList.size(); k-- > 0;) {
    int32_t h = intList[k];
    if (h == 0) continue;
    if (k == 0) return Decimal(h);
    return Decimal(h) + Decimal(intList[k - 1]) / Decimal(kRange);
  }
  return Decimal();
}

int Ulimf::GetAmountInt() const {
  int32_t t = 0;
  Decimal a = GetAmount();
  if (!TruncToInt32(a, t)) ReportOutOfRange("amount", a);
  return t;
}

std::string Ulimf::GetUnit() const {
  const size_t len = EffectiveLength(intList);
  if (intList.size() < 2 || len < 2) return "";
  int a = static_cast<int>(len) - 2;
  std::string text;
  int q;
  do {
    text.insert(text.begin(), char(Constants_::ASCII_Alphabet + a % Constants_::Alphabet_Amount));
    q = a / Constants_::Alphabet_Amount;
    a = q - 1;
  } while (q != 0);
  return text;
}

std::string Ulimf::ToString() const {
  if (!intList.empty()) {
    const size_t len = EffectiveLength(intList);
    int64_t p, steps;
    int s;
    if (AmountFixed(intList.data(), len, remainder, p, s) && ShownSteps(p, s, steps)) {
      char buf[48];
      size_t n = StepsText(steps, buf);
      if (len >= 2) n += UnitLetters(len, buf + n);
      return std::string(buf, n);
    }
  }
  Ulimf arranged = *this;
  arranged.Arrange();
  Decimal a = arranged.GetAmount();
  // Shown in whole steps of 0.01, cut toward minus infinity in single precision as players
  // have always seen it (-1,234 shows -1.24A).
  float steps = std::floor((a / Constants_::ShownRange).ToFloat());
  Decimal shown = Decimal::FromFloat(steps) * Constants_::ShownRange;
  return FixedTwo(shown) + arranged.GetUnit();
}

std::string Ulimf::ToStringInt() const {
  if (!intList.empty()) {
    const size_t len = EffectiveLength(intList);
    int64_t p;
    int s;
    if (AmountFixed(intList.data(), len, remainder, p, s)) {
      const int64_t t = p / int64_t(kPow10[s]);  // toward zero, as the decimal truncation
      if (t >= INT32_MIN && t <= INT32_MAX) {
        char buf[40];
        char* o = std::to_chars(buf, buf + 16, t).ptr;
        size_t n = size_t(o - buf);
        if (len >= 2) n += UnitLetters(len, buf + n);
        return std::string(buf, n);
      }
    }
  }
  Ulimf arranged = *this;
  arranged.Arrange();
  return std::to_string(arranged.GetAmountInt()) + arranged.GetUnit();
}

namespace {
Ulimf::Notation g_notation = Ulimf::Notation::Units;
}  // namespace

void Ulimf::SetNotation(Notation notation) { g_notation = notation; }
Ulimf::Notation Ulimf::notation() { return g_notation; }

std::string Ulimf::UlimfToString(const Ulimf& value) {
  static const Ulimf thousand{Decimal(kRange)};  // what the decimal form of >= compares with
  return value >= thousand ? value.ToDisplayString() : value.ToStringInt();
}

std::string Ulimf::ToDisplayString() const { return ToDisplayString(g_notation); }

std::string Ulimf::ToDisplayString(Notation notation) const {
  if (notation == Notation::Units) return ToString();
  // The groups carried into 0..999 with one sign (a sum may leave them mixed); the fraction
  // below one unit cannot show at 1,000 and more.
  std::vector<int64_t> g(intList.begin(), intList.end());
  if (g.empty()) g.push_back(0);
  // Below the top: floor carries leave 0..999 and move the rest up. The top then holds the sign;
  // a positive top above 999 carries on upward.
  auto carry = [&g] {
    for (size_t i = 0; i + 1 < g.size(); ++i) {
      const int64_t c = g[i] >= 0 ? g[i] / kRange : -((-g[i] + kRange - 1) / kRange);
      g[i] -= c * kRange;
      g[i + 1] += c;
    }
    while (g.back() >= kRange) {
      const int64_t c = g.back() / kRange;
      g.back() -= c * kRange;
      g.push_back(c);
    }
    while (g.size() > 1 && g.back() == 0) g.pop_back();
  };
  carry();
  const bool negative = g.back() < 0;
  if (negative) {
    for (auto& v : g) v = -v;
    carry();
  }
  if (g.size() < 2) return ToString();
  const size_t len = g.size();
  std::string digits = std::to_string(g[len - 1]);
  const int lead = static_cast<int>(digits.size());  // 1..3 digits in the top group
  for (size_t k = 2; k <= 3 && k <= len; ++k) {
    char b[4];
    std::snprintf(b, sizeof b, "%03d", static_cast<int>(g[len - k]));
    digits += b;
  }
  const int exponent = 3 * static_cast<int>(len - 1);
  std::string out = negative ? "-" : "";
  if (notation == Notation::Scientific) {
    out += digits.substr(0, 1) + "." + digits.substr(1, 2) + "e" + std::to_string(exponent + lead - 1);
  } else {
    out += digits.substr(0, lead) + "." + digits.substr(lead, 4 - lead) + "e" + std::to_string(exponent);
  }
  return out;
}

void Ulimf::RemoveUnderUnit() {
  if (intList.size() < 2) return;
  const size_t top = intList.size() - 1;
  for (size_t i = 0; i + 1 < top; ++i) intList[i] = 0;
  float below = std::floor(float(intList[top - 1]) * 0.1f) * 10.0f;
  intList[top - 1] = static_cast<int32_t>(below);
  remainder = Decimal();
}

void Ulimf::Ceil(int index) {
  if (index < 0 || size_t(index) >= intList.size()) return;
  const size_t i = size_t(index);
  if (intList[i] != 0) {
    if (i + 1 == intList.size())
      intList.push_back(1);
    else
      intList[i + 1] += intList[i] > 0 ? 1 : -1;
  }
  for (size_t j = 0; j <= i; ++j) intList[j] = 0;
  remainder = Decimal();
}

void Ulimf::SetValue(int index, int value) {
  if (index < 0 || size_t(index) >= intList.size()) return;
  const bool positive = IsPositiveNumber();
  if ((value < 0 && positive) || (value > 0 && !positive)) {
    spdlog::error("Ulimf의 값과 value값이 부호가 다름");
    return;
  }
  const size_t i = size_t(index);
  intList[i] = value;
  if (value >= kRange || value <= -kRange) {
    if (i + 1 == intList.size())
      intList.push_back(value / kRange);
    else
      intList[i + 1] += value / kRange;
    intList[i] = value % kRange;
  }
}

std::string Ulimf::DebugString() const {
  std::string s = "[";
  for (size_t i = 0; i < intList.size(); ++i) {
    if (i) s += ", ";
    s += std::to_string(intList[i]);
  }
  s += "] r ";
  s += remainder.ToString();
  return s;
}

std::ostream& operator<<(std::ostream& os, const Ulimf& u) { return os << u.DebugString(); }

double Ulimf::ToApproxDouble() const {
  double v = 0, scale = 1;
  for (int32_t g : intList) {
    v += g * scale;
    scale *= 1000.0;
  }
  return v + remainder.ToDouble();
}
