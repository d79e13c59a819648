#pragma once
// The 28-digit scaled decimal the economy computes with: a 96-bit unsigned mantissa, a sign
// and a power-of-ten scale 0..28, laid out and rounded exactly like the .NET System.Decimal the
// saved records and balance formulas were made with (Mono's decimal is the reference we test
// against). Results that do not fit report an error; nothing wraps silently.
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class DecimalOverflowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class DecimalDivideByZeroError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class DecimalFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decimal {
 public:
  static constexpr int MaxScale = 28;
  static constexpr uint32_t SignMask = 0x8000'0000u;
  static constexpr uint32_t ScaleMask = 0x00FF'0000u;
  static constexpr int ScaleShift = 16;

  constexpr Decimal() = default;
  // Every integer type converts exactly (scale 0).
  template <std::integral T>
  constexpr Decimal(T value) {  // NOLINT(google-explicit-constructor): integers widen as in C#
    uint64_t mag;
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        flags_ = SignMask;
        mag = uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(value));
      } else {
        mag = static_cast<uint64_t>(value);
      }
    } else {
      mag = static_cast<uint64_t>(value);
    }
    lo_ = static_cast<uint32_t>(mag);
    mid_ = static_cast<uint32_t>(mag >> 32);
  }

  // Raw parts as .NET's decimal.GetBits gives them: flags = sign in bit 31, scale in bits 16..23.
  // Invalid flags (scale above 28, other bits set) are a programming error: the scale is clamped
  // and stray bits dropped.
  static constexpr Decimal FromBits(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags) {
    Decimal d;
    d.lo_ = lo;
    d.mid_ = mid;
    d.hi_ = hi;
    uint32_t scale = (flags & ScaleMask) >> ScaleShift;
    if (scale > MaxScale) scale = MaxScale;
    d.flags_ = (flags & SignMask) | (scale << ScaleShift);
    return d;
  }
  // float -> decimal as .NET converts it: rounded to 7 significant digits, trailing zeros
  // partly kept (0.0001f -> 0.00010). NaN, infinities and magnitudes from 7.9e28 up overflow.
  static Decimal FromFloat(float value);
  // double -> decimal as .NET converts it: rounded to 15 significant digits.
  static Decimal FromDouble(double value);
  // Invariant-culture text, as .NET's decimal.Parse with NumberStyles.Number: leading and
  // trailing white space, a leading or trailing sign, ',' thousands separators, '.' as the
  // decimal point, no exponent. Throws DecimalFormatError on bad text, DecimalOverflowError when
  // the value does not fit.
  static Decimal Parse(std::string_view text);
  static std::optional<Decimal> TryParse(std::string_view text);

  static constexpr Decimal Zero() { return Decimal(); }
  static constexpr Decimal One() { return Decimal(1); }
  static constexpr Decimal MaxValue() { return FromBits(0xFFFF'FFFFu, 0xFFFF'FFFFu, 0xFFFF'FFFFu, 0); }
  static constexpr Decimal MinValue() { return FromBits(0xFFFF'FFFFu, 0xFFFF'FFFFu, 0xFFFF'FFFFu, SignMask); }

  // Invariant text that keeps the scale: 1.50 -> "1.50"; a negative zero prints without a sign.
  std::string ToString() const;
  double ToDouble() const;
  float ToFloat() const;  // through double, as .NET does
  // Truncated toward zero; DecimalOverflowError when outside the target range.
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  // Toward zero, scale 0 (the sign of a zero result is kept, as .NET keeps it).
  Decimal Truncate() const;
  // Largest integer not above the value.
  Decimal Floor() const;

  constexpr int Scale() const { return static_cast<int>((flags_ & ScaleMask) >> ScaleShift); }
  constexpr bool IsNegative() const { return (flags_ & SignMask) != 0; }
  constexpr bool IsZero() const { return (lo_ | mid_ | hi_) == 0; }
  constexpr uint32_t lo() const { return lo_; }
  constexpr uint32_t mid() const { return mid_; }
  constexpr uint32_t hi() const { return hi_; }
  constexpr uint32_t flags() const { return flags_; }
  // Same mantissa, scale and sign (== compares values: 1.5 == 1.50).
  constexpr bool SameBits(const Decimal& o) const {
    return lo_ == o.lo_ && mid_ == o.mid_ && hi_ == o.hi_ && flags_ == o.flags_;
  }

  constexpr Decimal operator-() const {
    Decimal d = *this;
    d.flags_ ^= SignMask;
    return d;
  }
  constexpr Decimal operator+() const { return *this; }
  friend Decimal operator+(const Decimal& l, const Decimal& r) { return Add(l, r, false); }
  friend Decimal operator-(const Decimal& l, const Decimal& r) { return Add(l, r, true); }
  friend Decimal operator*(const Decimal& l, const Decimal& r) { return Multiply(l, r); }
  friend Decimal operator/(const Decimal& l, const Decimal& r) { return Divide(l, r); }
  // Remainder with the sign of the dividend, as .NET's % gives it.
  friend Decimal operator%(const Decimal& l, const Decimal& r) { return Remainder(l, r); }
  Decimal& operator+=(const Decimal& r) { return *this = *this + r; }
  Decimal& operator-=(const Decimal& r) { return *this = *this - r; }
  Decimal& operator*=(const Decimal& r) { return *this = *this * r; }
  Decimal& operator/=(const Decimal& r) { return *this = *this / r; }
  Decimal& operator%=(const Decimal& r) { return *this = *this % r; }

  friend bool operator==(const Decimal& l, const Decimal& r) { return Compare(l, r) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& l, const Decimal& r) { return Compare(l, r) <=> 0; }

  static Decimal Add(const Decimal& l, const Decimal& r, bool subtract) {
    // Same scale, both below 2^64: exact, and the sign rule of the general path (the left
    // operand's sign, flipped when the right one outweighs it).
    if (((l.flags_ ^ r.flags_) & ScaleMask) == 0 && (l.hi_ | r.hi_) == 0) {
      const uint64_t a = (uint64_t(l.mid_) << 32) | l.lo_, b = (uint64_t(r.mid_) << 32) | r.lo_;
      const bool differ = (((l.flags_ ^ r.flags_) & SignMask) != 0) != subtract;
      Decimal d;
      d.flags_ = l.flags_;
      uint64_t m;
      if (!differ) {
        m = a + b;
        d.hi_ = m < a ? 1u : 0u;
      } else if (a >= b) {
        m = a - b;
      } else {
        m = b - a;
        d.flags_ ^= SignMask;
      }
      d.lo_ = static_cast<uint32_t>(m);
      d.mid_ = static_cast<uint32_t>(m >> 32);
      return d;
    }
    return AddSlow(l, r, subtract);
  }
  static Decimal Multiply(const Decimal& l, const Decimal& r) {
    if ((l.mid_ | l.hi_ | r.mid_ | r.hi_) == 0 && l.Scale() + r.Scale() <= MaxScale) {
      const uint64_t m = uint64_t(l.lo_) * r.lo_;
      Decimal d;
      d.lo_ = static_cast<uint32_t>(m);
      d.mid_ = static_cast<uint32_t>(m >> 32);
      d.flags_ = ((l.flags_ ^ r.flags_) & SignMask) | (uint32_t(l.Scale() + r.Scale()) << ScaleShift);
      return d;
    }
    return MultiplySlow(l, r);
  }
  static Decimal Divide(const Decimal& l, const Decimal& r);
  static Decimal Remainder(const Decimal& l, const Decimal& r);
  // -1, 0 or 1; zeros of any sign and scale are equal.
  static int Compare(const Decimal& l, const Decimal& r) {
    if (l.flags_ == r.flags_ && (l.hi_ | r.hi_) == 0) {
      const uint64_t a = (uint64_t(l.mid_) << 32) | l.lo_, b = (uint64_t(r.mid_) << 32) | r.lo_;
      if (a == b) return 0;
      const int mag = a < b ? -1 : 1;
      return l.IsNegative() ? -mag : mag;
    }
    return CompareSlow(l, r);
  }

 private:
  static Decimal AddSlow(const Decimal& l, const Decimal& r, bool subtract);
  static Decimal MultiplySlow(const Decimal& l, const Decimal& r);
  static int CompareSlow(const Decimal& l, const Decimal& r);

  // Field order of .NET's decimal (flags, hi, lo, mid), 16 bytes.
  uint32_t flags_ = 0;
  uint32_t hi_ = 0;
  uint32_t lo_ = 0;
  uint32_t mid_ = 0;
};

static_assert(sizeof(Decimal) == 16);

std::ostream& operator<<(std::ostream& os, const Decimal& d);

// Decimal literals written as in C#'s 1.25m: 1.25_m keeps the written scale ("1.50"_m style
// digits are parsed, not rounded through binary floating point).
Decimal operator""_m(const char* text);
