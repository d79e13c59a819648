/*
 * Implements the arithmetic, conversions and text forms of Decimal, whose value is a 96-bit whole
 * mantissa (lo, mid, hi) divided by ten to the power of a scale from 0 to 28, with sign and scale
 * packed in one flags word. Operations take the mantissa out as a 128-bit integer, work on it and
 * pack the result again through Make or FromBits. Sums and products that may outgrow 128 bits go
 * through Words, and FromWords then lets ScaleResult round them back into 96 bits. Results too
 * large to represent and division by zero end in exceptions, while TryParse reports failure as
 * nullopt.
 */
#include "core/Decimal.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>

#include "core/Pow10.h"

// Rounding and scale rules follow the .NET decimal (the managed DecCalc that Mono also runs), so
// that amounts computed here and in saved records agree digit for digit:
//  - + and -: the exact sum at the larger scale; when it needs more than 96 bits the scale drops
//    and the value is rounded half to even.
//  - *: the exact product; scale above 28 or more than 96 bits is reduced the same way.
//  - /: as many quotient digits as fit, rounded half to even, trailing zeros that only came from
//    the extra digits removed again (0.5 / 0.25 = 2, 1 / 3 = 0.3333333333333333333333333333).
namespace {

using u128 = unsigned __int128;

// Ten to the ninth is the largest power of ten that fits 32 bits, which is why scaling throughout
// goes in steps of at most nine digits.
constexpr uint32_t kPow10[10] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
constexpr const uint64_t (&kPow10u64)[20] = pow10::kU64;
// Powers of ten as the nearest doubles (the same values .NET's conversion tables hold).
constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                   1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27,
                                   1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
                                   1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55,
                                   1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68, 1e69,
                                   1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79, 1e80};

constexpr u128 kMax96 = (u128(1) << 96) - 1;

[[noreturn]] void ThrowOverflow() {
  throw DecimalOverflowError("Value was either too large or too small for a Decimal.");
}

inline u128 Mant(const Decimal& d) { return (u128(d.hi()) << 64) | (u128(d.mid()) << 32) | d.lo(); }

// Packs without checking: mantissa bits above 96 are silently dropped, so callers must have the
// mantissa within kMax96 and the scale within 0 to 28 already.
inline Decimal Make(u128 mant, bool negative, int scale) {
  return Decimal::FromBits(static_cast<uint32_t>(mant), static_cast<uint32_t>(mant >> 32),
                           static_cast<uint32_t>(mant >> 64),
                           (negative ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift));
}

// Little-endian 32-bit words, room for a 192-bit product plus carries.
struct Words {
  uint32_t w[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int Top() const {  // index of the highest non-zero word, -1 for zero
    for (int i = 7; i >= 0; --i)
      if (w[i]) return i;
    return -1;
  }
  void Load(u128 v) {
    w[0] = uint32_t(v);
    w[1] = uint32_t(v >> 32);
    w[2] = uint32_t(v >> 64);
    w[3] = uint32_t(v >> 96);
  }
  // A carry out of the last word is lost. The largest use here, a 96-bit mantissa times 10^28,
  // needs fewer than 192 bits and so leaves room in the 256.
  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (auto& x : w) {
      uint64_t t = uint64_t(x) * m + carry;
      x = uint32_t(t);
      carry = t >> 32;
    }
  }
  void MulPow10(int n) {
    while (n > 0) {
      int k = std::min(n, 9);
      MulSmall(kPow10[k]);
      n -= k;
    }
  }
  u128 Low128() const { return (u128(w[3]) << 96) | (u128(w[2]) << 64) | (u128(w[1]) << 32) | w[0]; }
};

// Goes from the most significant word down, so the first difference decides.
int CompareWords(const Words& a, const Words& b) {
  for (int i = 7; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}
void AddWords(Words& a, const Words& b) {
  uint64_t carry = 0;
  for (int i = 0; i < 8; ++i) {
    uint64_t t = uint64_t(a.w[i]) + b.w[i] + carry;
    a.w[i] = uint32_t(t);
    carry = t >> 32;
  }
}
void SubWords(Words& a, const Words& b) {  // a -= b, a >= b
  int64_t borrow = 0;
  for (int i = 0; i < 8; ++i) {
    int64_t t = int64_t(a.w[i]) - b.w[i] - borrow;
    // A negative difference means this word borrowed 2^32 from the next; the cast below keeps the
    // wrapped low 32 bits, which is the right digit.
    borrow = t < 0;
    a.w[i] = uint32_t(t);
  }
}

// Divides the value in res (highest non-zero word hiRes) by the fewest powers of ten that make
// it fit 96 bits with a scale of at most 28, rounding half to even over everything dropped.
// Returns the new scale, or -1 when the value cannot fit.
int ScaleResult(uint32_t* res, int hiRes, int scale) {
  int newScale = 0;
  if (hiRes > 2) {
    // Number of bits beyond the 96 available, less one. For 2^96 itself hiRes is 3 with 31 leading
    // zeros, so bits is 0 and one digit is dropped.
    int bits = hiRes * 32 - 64 - 1 - std::countl_zero(res[hiRes]);
    newScale = ((bits * 77) >> 8) + 1;  // log10(2) ~ 77/256, a lower bound on the digits to drop
    // Each dropped digit lowers the scale by one, so a value needing more digits dropped than it
    // has decimals cannot fit.
    if (newScale > scale) return -1;
  }
  if (newScale < scale - Decimal::MaxScale) newScale = scale - Decimal::MaxScale;
  if (newScale == 0) return scale;
  scale -= newScale;
  uint32_t sticky = 0;
  uint32_t rem = 0;
  for (;;) {
    // Remembers whether any earlier pass left a remainder. Without it, a last remainder of exactly
    // half would look like a tie although the dropped part is larger.
    sticky |= rem;
    uint32_t pwr = newScale > 9 ? kPow10[9] : kPow10[newScale];
    uint64_t r = 0;
    for (int i = hiRes; i >= 0; --i) {
      uint64_t cur = (r << 32) | res[i];
      res[i] = uint32_t(cur / pwr);
      r = cur % pwr;
    }
    rem = uint32_t(r);
    // One step down is enough: the divisor is below 2^32, so a pass can clear at most the top
    // word.
    if (hiRes > 0 && res[hiRes] == 0) hiRes--;
    newScale -= 9;
    if (newScale > 0) continue;
    if (hiRes > 2) {  // the estimate was one power short
      newScale = 1;
      scale--;
      continue;
    }
    uint32_t half = pwr >> 1;
    // Rounds up above half, and at exactly half only when the kept value is odd or sticky shows
    // that more was dropped.
    if (half <= rem && (half < rem || ((res[0] & 1) | sticky))) {
      int i = -1;
      // Adds one and carries into the next word for as long as a word wraps to zero; i ends at the
      // last word touched.
      while (++res[++i] == 0) {
      }
      // The mantissa has become exactly 2^96, so one more digit goes. The old remainders are
      // cleared because they are already part of this rounded value.
      if (i > 2) {  // rounding carried past 96 bits
        hiRes = i;
        sticky = 0;
        rem = 0;
        newScale = 1;
        scale--;
        continue;
      }
    }
    if (scale < 0) return -1;
    return scale;
  }
}

Decimal FromWords(Words& wd, bool negative, int scale) {
  int top = wd.Top();
  if (top > 2 || scale > Decimal::MaxScale) {
    // A zero can still arrive with a scale above 28; it needs a valid word index for the pass that
    // lowers the scale.
    if (top < 0) top = 0;
    scale = ScaleResult(wd.w, top, scale);
    if (scale < 0) ThrowOverflow();
  }
  return Decimal::FromBits(wd.w[0], wd.w[1], wd.w[2],
                           (negative ? Decimal::SignMask : 0u) | (uint32_t(scale) << Decimal::ScaleShift));
}

// Strips trailing zeros down to scale 0.
void Unscale(u128& mant, int& scale) {
  while (scale >= 8 && (mant & 0xFF) == 0 && mant % kPow10[8] == 0) {
    mant /= kPow10[8];
    scale -= 8;
  }
  if (scale >= 4 && (mant & 0xF) == 0 && mant % kPow10[4] == 0) {
    mant /= kPow10[4];
    scale -= 4;
  }
  if (scale >= 2 && (mant & 3) == 0 && mant % 100 == 0) {
    mant /= 100;
    scale -= 2;
  }
  if (scale >= 1 && (mant & 1) == 0 && mant % 10 == 0) {
    mant /= 10;
    scale -= 1;
  }
}

// The largest power of ten (at most 9, and not past scale 28) the quotient can be multiplied by
// without leaving 96 bits; -1 when even that cannot bring a negative scale up to 0.
int SearchScale(u128 quo, int scale) {
  int cap = std::min(9, Decimal::MaxScale - scale);
  int n = 0;
  u128 limit = (u128(1) << 96);
  for (int k = cap; k >= 1; --k) {
    // No power of ten from 10 up divides 2^96, so a quotient at or below this floor stays under
    // 2^96 once multiplied. The digits Divide then adds from the remainder can still push it over,
    // which is checked there.
    u128 ovfl = limit / kPow10[k];  // floor(2^96 / 10^k)
    if (quo <= ovfl) {
      n = k;
      break;
    }
  }
  if (n < 9 && n + scale < 0) return -1;
  return n;
}

uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
uint64_t DoubleBits(double d) { return std::bit_cast<uint64_t>(d); }

bool IsWhite(char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// Parse result: 0 ok, 1 format error, 2 overflow.
int ParseImpl(std::string_view s, Decimal& out) {
  constexpr int kMaxDigits = 30;  // digits kept; further non-zero digits only steer rounding
  char digits[kMaxDigits + 1];
  int digCount = 0, digEnd = 0;
  int numScale = 0;
  bool negative = false, hasNonZeroTail = false;
  bool haveSign = false, haveDigits = false, nonZero = false, haveDecimal = false;
  size_t p = 0;
  // Reading past the end yields a NUL, which ends each scanning loop without a separate length
  // check.
  auto at = [&](size_t i) -> char { return i < s.size() ? s[i] : '\0'; };
  char ch = at(p);
  for (;;) {
    // White space is skipped only before the sign; "- 5" stops here at the blank and then fails
    // for want of digits.
    if (!IsWhite(ch) || haveSign) {
      if (!haveSign && (ch == '+' || ch == '-')) {
        haveSign = true;
        negative = ch == '-';
      } else {
        break;
      }
    }
    ch = at(++p);
  }
  for (;;) {
    if (ch >= '0' && ch <= '9') {
      haveDigits = true;
      if (ch != '0' || nonZero) {
        if (digCount < kMaxDigits) {
          digits[digCount] = ch;
          digEnd = digCount + 1;
        } else if (ch != '0') {
          hasNonZeroTail = true;
        }
        if (!haveDecimal) numScale++;
        digCount++;
        nonZero = true;
      } else if (haveDecimal) {
        // A zero between the point and the first significant digit is not stored, it only shifts
        // the value down one place.
        numScale--;
      }
    } else if (!haveDecimal && ch == '.') {
      haveDecimal = true;
    } else if (haveDigits && !haveDecimal && ch == ',') {
      // thousands separator, anywhere among the integer digits
    } else {
      break;
    }
    ch = at(++p);
  }
  if (!haveDigits) return 1;
  if (!nonZero && !haveDecimal) negative = false;  // "-0" is plain zero, "-0.0" keeps its sign
  // A sign may follow the number if none came before it, so "5-" reads as -5.
  for (;;) {
    if (!IsWhite(ch)) {
      if (!haveSign && (ch == '+' || ch == '-')) {
        haveSign = true;
        negative = ch == '-';
      } else {
        break;
      }
    }
    ch = at(++p);
  }
  // NULs after the number are tolerated; anything else is a format error.
  for (; p < s.size(); ++p)
    if (s[p] != '\0') return 1;
  digits[digEnd] = '\0';

  // Digits to a 96-bit mantissa, at most 28 decimals, rounded half to even.
  const char* d = digits;
  int e = numScale;
  unsigned c = static_cast<unsigned char>(*d);
  if (c == 0) {
    out = Make(0, negative, std::clamp(-e, 0, Decimal::MaxScale));
    return 0;
  }
  // Thirty or more integer digits cannot fit, since the largest mantissa has 29.
  if (e > 29) return 2;
  uint64_t low64 = 0;
  while (e > -28) {
    e--;
    low64 = low64 * 10 + (c - '0');
    c = static_cast<unsigned char>(*++d);
    // Another factor of ten might no longer fit 64 bits, so the remaining digits go through the
    // 96-bit loop below.
    if (low64 >= UINT64_MAX / 10) break;
    if (c == 0) {
      while (e > 0) {
        e--;
        low64 *= 10;
        if (low64 >= UINT64_MAX / 10) break;
      }
      break;
    }
  }
  uint32_t high = 0;
  // Takes a digit only while ten times the mantissa plus that digit stays within 96 bits. The
  // largest mantissa divided by ten is 0x19999999 followed by sixteen hex nines, remainder 5,
  // hence the final test against '5'.
  while ((e > 0 || (c != 0 && e > -28)) &&
         (high < UINT32_MAX / 10 || (high == UINT32_MAX / 10 && (low64 < 0x9999999999999999ull ||
                                                                 (low64 == 0x9999999999999999ull && c <= '5'))))) {
    uint64_t tmpLow = uint64_t(uint32_t(low64)) * 10ull;
    uint64_t tmp64 = uint64_t(uint32_t(low64 >> 32)) * 10ull + (tmpLow >> 32);
    low64 = uint32_t(tmpLow) + (tmp64 << 32);
    high = uint32_t(tmp64 >> 32) + high * 10;
    if (c != 0) {
      c -= '0';
      low64 += c;
      // A sum smaller than its addend means the low 64 bits wrapped, so one is carried into high.
      if (low64 < c) high++;
      c = static_cast<unsigned char>(*++d);
    }
    e--;
  }
  // c is the first digit that was not taken in. A 5 after an even mantissa is a tie only if
  // everything behind it is zero, including digits beyond the thirty kept, which hasNonZeroTail
  // stands for.
  if (c >= '5') {
    bool round = true;
    if (c == '5' && (low64 & 1) == 0) {
      c = static_cast<unsigned char>(*++d);
      bool zeroTail = !hasNonZeroTail;
      while (c != 0 && zeroTail) {
        zeroTail = c == '0';
        c = static_cast<unsigned char>(*++d);
      }
      if (zeroTail) round = false;
    }
    if (round) {
      if (++low64 == 0 && ++high == 0) {
        // Rounding up wrapped all 96 bits to 2^96. This is 2^96 / 10 rounded, and e goes up by one
        // to match.
        low64 = 0x999999999999999Aull;
        high = UINT32_MAX / 10;
        e++;
      }
    }
  }
  // Integer digits are still waiting although the mantissa is full, so the value is too large.
  if (e > 0) return 2;
  // The first significant digit lies beyond the 29th decimal place, too small to round up to the
  // last one, so zero remains.
  if (e <= -29) {
    out = Make(0, negative, 28);
  } else {
    out = Make((u128(high) << 64) | low64, negative, -e);
  }
  return 0;
}

}  // namespace

// Keeps seven significant digits: scales the value to a seven-digit integer, rounds half to even,
// then removes trailing decimal zeros. 0.1f becomes 1000000 at scale 7 and ends as 1 at scale 1,
// which drops the binary noise behind 0.1.
Decimal Decimal::FromFloat(float input) {
  uint32_t bits = FloatBits(input);
  // The magnitude lies below 2^exp and at or above half of that. Anything under 2^-95 is less than
  // half of the last decimal place and gives zero; 2^96 and above throws, as do infinity and NaN,
  // whose exponent field is the highest.
  int exp = int((bits >> 23) & 0xFF) - 126;
  if (exp < -94) return Decimal();
  if (exp > 96) ThrowOverflow();
  bool negative = false;
  if (input < 0) {
    input = -input;
    negative = true;
  }
  double dbl = input;
  int power = 6 - ((exp * 19728) >> 16);  // digits above the 7th, from log10(2) ~ 19728/2^16
  if (power >= 0) {
    if (power > MaxScale) power = MaxScale;
    dbl *= kDoublePow10[power];
  } else {
    // The digit count is an estimate. At power -1 a value still below 1e7 already has no more than
    // seven integer digits, so dividing would lose one.
    if (power != -1 || dbl >= 1e7)
      dbl /= kDoublePow10[-power];
    else
      power = 0;
  }
  // Here the estimate came out one digit short, so one more decimal is taken in.
  if (dbl < 1e6 && power < MaxScale) {
    dbl *= 10;
    power++;
  }
  uint32_t mant = uint32_t(int32_t(dbl));
  dbl -= int32_t(mant);
  if (dbl > 0.5 || (dbl == 0.5 && (mant & 1) != 0)) mant++;
  if (mant == 0) return Decimal();
  if (power < 0) {
    u128 v = u128(mant) * kPow10u64[0];
    int p = -power;
    while (p > 0) {
      int k = std::min(p, 9);
      v *= kPow10[k];
      p -= k;
    }
    if (v > kMax96) ThrowOverflow();
    return Make(v, negative, 0);
  }
  // Only zeros behind the decimal point may go, and a seven-digit integer has at most six.
  int lmax = std::min(power, 6);
  if ((mant & 0xF) == 0 && lmax >= 4 && mant % 10000 == 0) {
    mant /= 10000;
    power -= 4;
    lmax -= 4;
  }
  if ((mant & 3) == 0 && lmax >= 2 && mant % 100 == 0) {
    mant /= 100;
    power -= 2;
    lmax -= 2;
  }
  if ((mant & 1) == 0 && lmax >= 1 && mant % 10 == 0) {
    mant /= 10;
    power--;
  }
  return Make(mant, negative, power);
}

// The same procedure as FromFloat with fifteen significant digits: 0.1 + 0.2, held as
// 0.30000000000000004, is scaled to 300000000000000 at scale 15 and comes out as 0.3.
Decimal Decimal::FromDouble(double input) {
  uint64_t bits = DoubleBits(input);
  int exp = int((bits >> 52) & 0x7FF) - 1022;
  if (exp < -94) return Decimal();
  if (exp > 96) ThrowOverflow();
  bool negative = false;
  if (input < 0) {
    input = -input;
    negative = true;
  }
  double dbl = input;
  int power = 14 - ((exp * 19728) >> 16);  // digits above the 15th
  if (power >= 0) {
    if (power > MaxScale) power = MaxScale;
    dbl *= kDoublePow10[power];
  } else {
    if (power != -1 || dbl >= 1e15)
      dbl /= kDoublePow10[-power];
    else
      power = 0;
  }
  if (dbl < 1e14 && power < MaxScale) {
    dbl *= 10;
    power++;
  }
  uint64_t mant = uint64_t(int64_t(dbl));
  dbl -= double(int64_t(mant));
  if (dbl > 0.5 || (dbl == 0.5 && (mant & 1) != 0)) mant++;
  if (mant == 0) return Decimal();
  if (power < 0) {
    u128 v = u128(mant) * kPow10u64[-power];
    if (v > kMax96) ThrowOverflow();
    return Make(v, negative, 0);
  }
  int lmax = std::min(power, 14);
  if ((mant & 0xFF) == 0 && lmax >= 8 && mant % 100000000ull == 0) {
    mant /= 100000000ull;
    power -= 8;
    lmax -= 8;
  }
  if ((mant & 0xF) == 0 && lmax >= 4 && mant % 10000 == 0) {
    mant /= 10000;
    power -= 4;
    lmax -= 4;
  }
  if ((mant & 3) == 0 && lmax >= 2 && mant % 100 == 0) {
    mant /= 100;
    power -= 2;
    lmax -= 2;
  }
  if ((mant & 1) == 0 && lmax >= 1 && mant % 10 == 0) {
    mant /= 10;
    power--;
  }
  return Make(mant, negative, power);
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal d;
  switch (ParseImpl(text, d)) {
    case 0: return d;
    case 1: throw DecimalFormatError("Input string was not in a correct format.");
    default: ThrowOverflow();
  }
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  Decimal d;
  if (ParseImpl(text, d) != 0) return std::nullopt;
  return d;
}

// Digits are collected lowest first and padded with zeros until one stands before the point:
// mantissa 5 at scale 2 becomes "0.05". Trailing zeros of the scale are printed, and a negative
// zero prints without its minus.
std::string Decimal::ToString() const {
  u128 m = Mant(*this);
  char buf[64];
  int n = 0;
  do {
    buf[n++] = char('0' + int(m % 10));
    m /= 10;
  } while (m != 0);
  int scale = Scale();
  while (n < scale + 1) buf[n++] = '0';
  std::string out;
  out.reserve(n + 2);
  if (IsNegative() && !IsZero()) out.push_back('-');
  for (int i = n - 1; i >= 0; --i) {
    out.push_back(buf[i]);
    if (i == scale && scale > 0) out.push_back('.');
  }
  return out;
}

double Decimal::ToDouble() const {
  constexpr double k2to64 = 1.8446744073709552e+019;
  uint64_t low64 = (uint64_t(mid_) << 32) | lo_;
  double dbl = (double(low64) + double(hi_) * k2to64) / kDoublePow10[Scale()];
  return IsNegative() ? -dbl : dbl;
}

float Decimal::ToFloat() const { return static_cast<float>(ToDouble()); }

Decimal Decimal::Truncate() const {
  int scale = Scale();
  if (scale == 0) return *this;
  // The 64-bit power table ends at 10^19, which bounds this shortcut; larger values are divided in
  // steps. The sign is kept, so -0.5 truncates to a negative zero.
  if (hi_ == 0 && scale <= 19) {
    uint64_t m = ((uint64_t(mid_) << 32) | lo_) / kPow10u64[scale];
    return FromBits(uint32_t(m), uint32_t(m >> 32), 0, flags_ & SignMask);
  }
  u128 m = Mant(*this);
  while (scale > 0) {
    int k = std::min(scale, 9);
    m /= kPow10[k];
    scale -= k;
  }
  return Make(m, IsNegative(), 0);
}

Decimal Decimal::Floor() const {
  Decimal t = Truncate();
  // Truncation moves negative values up, so one is taken off if anything was cut: -1.5 goes to -1
  // and then -2, while -2.0 stays -2.
  if (IsNegative() && !(t == *this)) return t - Decimal(1);
  return t;
}

int32_t Decimal::ToInt32() const {
  Decimal t = Truncate();
  if (t.hi_ == 0 && t.mid_ == 0) {
    if (!t.IsNegative()) {
      if (t.lo_ <= uint32_t(INT32_MAX)) return int32_t(t.lo_);
    } else if (t.lo_ <= 0x8000'0000u) {
      return int32_t(uint32_t(0) - t.lo_);
    }
  }
  throw DecimalOverflowError("Value was either too large or too small for an Int32.");
}

int64_t Decimal::ToInt64() const {
  Decimal t = Truncate();
  if (t.hi_ == 0) {
    uint64_t m = (uint64_t(t.mid_) << 32) | t.lo_;
    if (!t.IsNegative()) {
      if (m <= uint64_t(INT64_MAX)) return int64_t(m);
    } else if (m <= (uint64_t(1) << 63)) {
      return int64_t(uint64_t(0) - m);
    }
  }
  throw DecimalOverflowError("Value was either too large or too small for an Int64.");
}

Decimal Decimal::AddSlow(const Decimal& l, const Decimal& r, bool subtract) {
  // Subtraction is addition with the right operand's sign flipped, so the rest handles one
  // operation only.
  uint32_t rflags = r.flags_ ^ (subtract ? SignMask : 0u);
  // The operand with the smaller scale is brought up to the other's; the result starts with its
  // sign and flips when the other operand outweighs it (this decides the sign of a zero sum).
  const Decimal* a = &l;
  const Decimal* b = &r;
  uint32_t aflags = l.flags_, bflags = rflags;
  if (r.Scale() < l.Scale()) {
    std::swap(a, b);
    std::swap(aflags, bflags);
  }
  int diff = b->Scale() - a->Scale();
  int scale = b->Scale();
  // A zero brought up to the other's scale just hands over the other operand, sign included.
  if (diff > 0 && a->IsZero()) return FromBits(b->lo_, b->mid_, b->hi_, bflags);
  bool negative = (aflags & SignMask) != 0;
  bool differ = ((aflags ^ bflags) & SignMask) != 0;

  // A 64-bit mantissa times at most 10^9 stays below 2^94, so nothing here can wrap. For 1.5 -
  // 2.25 the operands become 150 and 225; the second is larger, so the result is 75 at scale 2
  // with the sign flipped, -0.75.
  if (a->hi_ == 0 && b->hi_ == 0 && diff <= 9) {
    u128 av = u128((uint64_t(a->mid_) << 32) | a->lo_) * kPow10[diff];
    u128 bv = (uint64_t(b->mid_) << 32) | b->lo_;
    u128 res;
    if (differ) {
      if (av >= bv) {
        res = av - bv;
      } else {
        res = bv - av;
        negative = !negative;
      }
    } else {
      res = av + bv;
    }
    if (res <= kMax96) return Make(res, negative, scale);
  }
  Words av, bv;
  av.Load(Mant(*a));
  av.MulPow10(diff);
  bv.Load(Mant(*b));
  if (differ) {
    // SubWords needs its first operand to be the larger, so the comparison picks the order and the
    // sign follows.
    if (CompareWords(av, bv) >= 0) {
      SubWords(av, bv);
    } else {
      SubWords(bv, av);
      av = bv;
      negative = !negative;
    }
  } else {
    AddWords(av, bv);
  }
  return FromWords(av, negative, scale);
}

Decimal Decimal::MultiplySlow(const Decimal& l, const Decimal& r) {
  int scale = l.Scale() + r.Scale();
  bool negative = ((l.flags_ ^ r.flags_) & SignMask) != 0;
  if ((l.mid_ | l.hi_ | r.mid_ | r.hi_) == 0) {
    uint64_t p = uint64_t(l.lo_) * r.lo_;
    if (scale > MaxScale) {
      int d = scale - MaxScale;
      // The product is below 2^64, less than half of 10^20, so dropping twenty or more digits
      // rounds it to zero.
      if (d > 19) return Decimal();
      uint64_t pwr = kPow10u64[d];
      uint64_t q = p / pwr, rem = p % pwr;
      pwr >>= 1;
      if (rem >= pwr && (rem > pwr || (q & 1))) q++;
      p = q;
      scale = MaxScale;
    }
    return Make(p, negative, scale);
  }
  // Full 96 x 96 product.
  uint32_t a[3] = {l.lo_, l.mid_, l.hi_};
  uint32_t b[3] = {r.lo_, r.mid_, r.hi_};
  Words prod;
  for (int i = 0; i < 3; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < 3; ++j) {
      // Cannot overflow: the largest product plus two full 32-bit words is exactly 2^64 - 1.
      uint64_t t = uint64_t(a[i]) * b[j] + prod.w[i + j] + carry;
      prod.w[i + j] = uint32_t(t);
      carry = t >> 32;
    }
    prod.w[i + 3] = uint32_t(carry);
  }
  if (prod.Top() < 0) return Decimal();
  return FromWords(prod, negative, scale);
}

Decimal Decimal::Divide(const Decimal& l, const Decimal& r) {
  u128 den = Mant(r);
  if (den == 0) throw DecimalDivideByZeroError("Attempted to divide by zero.");
  bool negative = ((l.flags_ ^ r.flags_) & SignMask) != 0;
  int scale = l.Scale() - r.Scale();
  u128 num = Mant(l);
  u128 quo = num / den;
  u128 rem = num % den;
  bool unscale = false;
  for (;;) {
    int n;
    if (rem == 0) {
      // The division came out even, but a negative scale must be brought up to 0 first: 10 / 0.5
      // starts as quotient 2 at scale -1 and becomes 20.
      if (scale >= 0) break;
      n = std::min(9, -scale);
    } else {
      unscale = true;  // digits added below may be trailing zeros to take off again
      n = scale == MaxScale ? 0 : SearchScale(quo, scale);
      // No room for another digit, so the remainder decides the rounding: twice the remainder is
      // compared with the divisor, and a tie goes to the even quotient.
      if (n == 0) {
        u128 twice = rem << 1;
        if (twice > den || (twice == den && (quo & 1))) {
          if (++quo > kMax96) {
            if (--scale < 0) ThrowOverflow();
            u128 q = quo / 10;
            uint32_t d = uint32_t(quo % 10);
            if (d > 5 || (d == 5 && true)) q++;  // the carry came from a rounding: sticky
            quo = q;
          }
        }
        break;
      }
      if (n < 0) ThrowOverflow();
    }
    scale += n;
    quo *= kPow10[n];
    if (quo > kMax96) ThrowOverflow();
    // The remainder is below 2^96 and the factor below 2^30, so the product fits 128 bits.
    u128 t = rem * kPow10[n];
    quo += t / den;
    rem = t % den;
    if (quo > kMax96) {
      // The new digits carried past 96 bits: drop one digit again, rounding.
      if (--scale < 0) ThrowOverflow();
      u128 q = quo / 10;
      uint32_t d = uint32_t(quo % 10);
      if (d > 5 || (d == 5 && (rem != 0 || (q & 1)))) q++;
      quo = q;
      break;
    }
  }
  if (unscale) Unscale(quo, scale);
  return Make(quo, negative, scale);
}

// The result takes the dividend's sign and, past the early returns, the larger of the two scales:
// 7.5 % 2 is computed as 75 % 20 = 15 at scale 1, giving 1.5.
Decimal Decimal::Remainder(const Decimal& l, const Decimal& r) {
  if (r.IsZero()) throw DecimalDivideByZeroError("Attempted to divide by zero.");
  if (l.IsZero()) return l;
  bool negative = l.IsNegative();
  Decimal ra = r.IsNegative() ? -r : r;
  Decimal la = l.IsNegative() ? -l : l;
  int cmp = Compare(la, ra);
  int scale = std::max(l.Scale(), r.Scale());
  if (cmp == 0) return Make(0, negative, scale);
  // Also what guarantees that the divisor scaled up below stays under the dividend.
  if (cmp < 0) return l;
  int ls = l.Scale(), rs = r.Scale();
  if (ls >= rs) {
    // Divisor scaled up to the dividend's scale; it stays below the dividend, so 96 bits.
    Words bw;
    bw.Load(Mant(r));
    bw.MulPow10(ls - rs);
    u128 b = bw.Low128();
    return Make(Mant(l) % b, negative, scale);
  }
  // Dividend scaled up: reduce modulo the divisor as the powers of ten go in.
  u128 b = Mant(r);
  u128 m = Mant(l) % b;
  int k = rs - ls;
  while (k > 0) {
    int s = std::min(k, 9);
    // Reducing at each step keeps m below the divisor, so the next product fits 128 bits. For 7 %
    // 0.3, m is 7 % 3 = 1, then 10 % 3 = 1, giving 0.1.
    m = (m * kPow10[s]) % b;
    k -= s;
  }
  return Make(m, negative, scale);
}

int Decimal::CompareSlow(const Decimal& l, const Decimal& r) {
  // Zeros are settled before signs are compared, so a negative zero equals a plain one.
  if (r.IsZero()) {
    if (l.IsZero()) return 0;
    return l.IsNegative() ? -1 : 1;
  }
  if (l.IsZero()) return r.IsNegative() ? 1 : -1;
  if (l.IsNegative() != r.IsNegative()) return l.IsNegative() ? -1 : 1;
  int mag;
  int ls = l.Scale(), rs = r.Scale();
  if (ls == rs) {
    u128 a = Mant(l), b = Mant(r);
    mag = a == b ? 0 : (a < b ? -1 : 1);
  } else {
    // The operand with the smaller scale is multiplied up exactly in the wide form, so 1.5 and
    // 1.50 compare equal without rounding.
    Words a, b;
    a.Load(Mant(l));
    b.Load(Mant(r));
    if (ls < rs)
      a.MulPow10(rs - ls);
    else
      b.MulPow10(ls - rs);
    mag = CompareWords(a, b);
  }
  // Between two negative values the larger magnitude is the smaller number.
  return l.IsNegative() ? -mag : mag;
}

std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.ToString(); }

// A raw literal operator receives the characters as written, so 0.1_m never passes through a
// double. Forms Parse does not know, such as 1e3_m, throw.
Decimal operator""_m(const char* text) { return Decimal::Parse(text); }
