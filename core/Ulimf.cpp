#include "core/Ulimf.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "core/Constants_.h"

namespace {

constexpr int kRange = Constants_::Range;
// A unit name beyond this group index is a broken name, not an amount anyone can reach.
constexpr int kMaxUnitIndex = 4096;

// Number of groups with the high zero groups left out (at least 1): what Arrange would keep.
inline size_t EffectiveLength(const Ulimf::GroupList& g) {
  size_t n = g.size();
  while (n > 1 && g[n - 1] == 0) --n;
  return n == 0 ? 1 : n;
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
  Decimal t = v.Truncate();
  if (t.hi() != 0 || t.mid() != 0) return false;
  uint32_t m = t.lo();
  if (!t.IsNegative()) {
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

Ulimf AddImpl(const Ulimf& l, const Ulimf& r) {
  const size_t n = std::max(l.intList.size(), r.intList.size());
  Ulimf res;
  res.intList.assign(n == 0 ? 1 : n, 0);
  Decimal s = l.remainder + r.remainder;
  if (s > Decimal(1) || s < Decimal(0)) {
    int32_t t = 0;
    TruncToInt32(s, t);  // |s| < 2 for remainders in range
    res.intList[0] = t;
    res.remainder = s - Decimal(t);
  } else {
    res.remainder = s;
  }
  const bool lp = l.IsPositiveNumber();
  const bool rp = r.IsPositiveNumber();
  auto& g = res.intList;
  if (lp && rp) {
    for (size_t idx = 0; idx < g.size(); ++idx) {
      g[idx] += Group(l.intList, idx) + Group(r.intList, idx);
      if (g[idx] >= kRange) CarryAt(g, idx);
    }
  } else if (!lp && !rp) {
    for (size_t idx = 0; idx < g.size(); ++idx) {
      g[idx] += Group(l.intList, idx) + Group(r.intList, idx);
      if (g[idx] <= -kRange) CarryAt(g, idx);
    }
  } else {
    Ulimf absL = l, absR = r;
    for (auto& x : absL.intList) x = std::abs(x);
    for (auto& x : absR.intList) x = std::abs(x);
    if (absL.remainder.IsNegative()) absL.remainder = -absL.remainder;
    if (absR.remainder.IsNegative()) absR.remainder = -absR.remainder;
    const bool negative = (!lp && absL > r) || (!rp && absR > l);
    // Borrowing group by group never carries past the top group when the sign is judged right.
    // When it is misjudged (the remainders, already folded into group 0, decide the sign: [1]
    // r 0.5 + [-1] r 0.75) the borrow would run upward forever; the exact total is taken instead.
    for (size_t idx = 0; idx < g.size(); ++idx) {
      g[idx] += Group(l.intList, idx) + Group(r.intList, idx);
      if (negative ? g[idx] > 0 : g[idx] < 0) {
        if (idx + 1 == g.size()) {
          for (size_t j = idx + 1; j < n; ++j) g[j] += Group(l.intList, j) + Group(r.intList, j);
          NormaliseExact(g);
          break;
        }
        g[idx + 1] += negative ? 1 : -1;
        g[idx] += negative ? -kRange : kRange;
      }
    }
  }
  res.Arrange();
  return res;
}

Ulimf Negated(const Ulimf& r) {
  Ulimf n = r;
  for (auto& x : n.intList) x = -x;
  n.remainder = -n.remainder;
  return n;
}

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

Ulimf MultiplyImpl(const Ulimf& x, const Decimal& v) {
  int32_t t;
  if (!TruncToInt32(v, t)) {
    ReportOutOfRange("multiply", v);
    return x;
  }
  Decimal f = v - Decimal(t);
  Ulimf ti;
  ti.intList.clear();
  do {
    ti.intList.push_back(t % kRange);
    t /= kRange;
  } while (t != 0);
  return AddImpl(Ulimf::SubIntMultiply(x, ti), Ulimf::SubMultiply(x, f));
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

}  // namespace

Ulimf::Ulimf() { intList.push_back(0); }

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

Ulimf operator+(const Ulimf& l, const Ulimf& r) { return AddImpl(l, r); }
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
Ulimf operator-(const Ulimf& l, const Ulimf& r) { return AddImpl(l, Negated(r)); }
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
bool Less(const Ulimf& l, const Ulimf& r) {
  const bool lp = l.IsPositiveNumber(), rp = r.IsPositiveNumber();
  if (lp && (!rp || r.IsZero())) return false;
  if (rp && (!lp || l.IsZero())) return true;
  const size_t ln = EffectiveLength(l.intList), rn = EffectiveLength(r.intList);
  if (lp) {  // both positive
    if (ln != rn) return ln < rn;
  } else {  // neither positive: more groups is further below zero
    if (ln != rn) return ln > rn;
  }
  for (size_t i = ln; i-- > 0;) {
    int32_t a = Group(l.intList, i), b = Group(r.intList, i);
    if (a != b) return a < b;
  }
  return l.remainder < r.remainder;
}
bool Same(const Ulimf& l, const Ulimf& r) {
  if (l.intList.size() != r.intList.size()) return false;
  if (!(l.remainder == r.remainder)) return false;
  for (size_t i = 0; i < l.intList.size(); ++i)
    if (l.intList[i] != r.intList[i]) return false;
  return true;
}
// The decimal side of a comparison; an out-of-range value is reported and counts as zero.
Ulimf Side(const Decimal& v) {
  Ulimf u;
  FromOperand("compare", v, u);
  return u;
}
}  // namespace

bool operator<(const Ulimf& l, const Ulimf& r) { return Less(l, r); }
bool operator<(const Ulimf& l, const Decimal& r) { return Less(l, Side(r)); }
bool operator<(const Decimal& l, const Ulimf& r) { return Less(Side(l), r); }
bool operator>(const Ulimf& l, const Ulimf& r) { return !Less(l, r) && !Same(l, r); }
bool operator>(const Ulimf& l, const Decimal& r) { return l > Side(r); }
bool operator>(const Decimal& l, const Ulimf& r) { return Side(l) > r; }
bool operator<=(const Ulimf& l, const Ulimf& r) { return Less(l, r) || Same(l, r); }
bool operator<=(const Ulimf& l, const Decimal& r) { return l <= Side(r); }
bool operator<=(const Decimal& l, const Ulimf& r) { return Side(l) <= r; }
bool operator>=(const Ulimf& l, const Ulimf& r) { return l > r || Same(l, r); }
bool operator>=(const Ulimf& l, const Decimal& r) { return l >= Side(r); }
bool operator>=(const Decimal& l, const Ulimf& r) { return Side(l) >= r; }
bool operator==(const Ulimf& l, const Ulimf& r) { return Same(l, r); }
bool operator==(const Ulimf& l, const Decimal& r) { return Same(l, Side(r)); }
bool operator==(const Decimal& l, const Ulimf& r) { return Same(Side(l), r); }
bool operator!=(const Ulimf& l, const Ulimf& r) { return !Same(l, r); }
bool operator!=(const Ulimf& l, const Decimal& r) { return !Same(l, Side(r)); }
bool operator!=(const Decimal& l, const Ulimf& r) { return !Same(Side(l), r); }

Ulimf Ulimf::Add(const Ulimf& l, const Ulimf& r) { return l + r; }
Ulimf Ulimf::Add(const Ulimf& ulimf, const Decimal& value) { return ulimf + value; }
Ulimf Ulimf::Add(const Ulimf& ulimf, const Decimal& value, std::string_view unit) {
  return ulimf + Ulimf(unit, value);
}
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
  const Decimal thousand(kRange);
  for (size_t index = 0; index < x.intList.size(); ++index) {
    Decimal p = Decimal(x.intList[index]) * f;
    if (index == 0) {
      res.remainder = p;
      if (p >= Decimal(1) || p <= Decimal(-1)) {
        int32_t t = 0;
        TruncToInt32(p, t);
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
  Ulimf arranged = *this;
  arranged.Arrange();
  return std::to_string(arranged.GetAmountInt()) + arranged.GetUnit();
}

std::string Ulimf::UlimfToString(const Ulimf& value) {
  return value >= Decimal(kRange) ? value.ToString() : value.ToStringInt();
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
