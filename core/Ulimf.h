#pragma once
// The big number every large amount in the game is held in: base-1000 digit groups, least
// significant first, plus a decimal fraction of one unit. Shown with unit letters: 1.23A is
// 1,230, 4.56B is 4,560,000, after Z come AA, AB, ...
//
// Value = sum of intList[i] * 1000^i + remainder. Every result of the operations below is
// arranged: never an empty list, no high zero groups, groups in -999..999 sharing one sign (the
// unit constructor with a value of a million or more, and a mixed-sign sum that leaves a group at
// 1000, are the two known exceptions, kept as players have always had them). The remainder may carry
// the opposite sign of the groups: 1 - 0.5 is groups [1] with remainder -0.5.
//
// A decimal operand whose integer part lies outside the signed 32-bit range is a caller's
// mistake: it is reported to the developer log and the operation leaves the big-number operand
// as it was (a lone constructor gives zero).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/Decimal.h"
#include "core/SmallVector.h"

class Ulimf {
 public:
  // 16 groups inline: a 12-group amount plus a carry, and a product of two mid-size numbers,
  // stay off the heap.
  using GroupList = SmallVector<int32_t, 16>;

  GroupList intList;
  Decimal remainder;

  // Zero: groups [0], remainder 0.
  Ulimf() : intList(1, 0) {}
  // Integer part split into groups, fraction into the remainder: -5.5 is [-5] remainder -0.5.
  explicit Ulimf(const Decimal& value);
  // value counted in the unit named by unit ("" or " " units, "A" thousands, "B" millions...):
  // Ulimf("A", 1.5) is 1,500, Ulimf("B", 2.25) is 2,250,000.
  Ulimf(std::string_view unit, const Decimal& value);

  // Arithmetic. Each returns a new number; a decimal operand first becomes Ulimf(value).
  friend Ulimf operator+(const Ulimf& l, const Ulimf& r);
  friend Ulimf operator+(const Ulimf& l, const Decimal& r);
  friend Ulimf operator+(const Decimal& l, const Ulimf& r);
  friend Ulimf operator-(const Ulimf& l, const Ulimf& r);
  friend Ulimf operator-(const Ulimf& l, const Decimal& r);
  friend Ulimf operator-(const Decimal& l, const Ulimf& r);
  // The big number's own remainder takes no part in a product: 10.5 * 2 is 20.
  friend Ulimf operator*(const Ulimf& l, const Decimal& r);
  friend Ulimf operator*(const Decimal& l, const Ulimf& r);
  // x * (1 / v), the quotient taken in decimal arithmetic: 1,000 / 3 is 333.
  friend Ulimf operator/(const Ulimf& l, const Decimal& r);
  Ulimf operator-() const;  // every group and the remainder negated, group count kept
  Ulimf& operator+=(const Ulimf& r) { return *this = *this + r; }
  Ulimf& operator+=(const Decimal& r) { return *this = *this + r; }
  Ulimf& operator-=(const Ulimf& r) { return *this = *this - r; }
  Ulimf& operator-=(const Decimal& r) { return *this = *this - r; }
  Ulimf& operator*=(const Decimal& r) { return *this = *this * r; }
  Ulimf& operator/=(const Decimal& r) { return *this = *this / r; }

  // Comparison by the game's own ordering (the Ulimf-with-Ulimf forms are inline, below the
  // class); == compares group counts, groups and remainders as they stand.
  friend bool operator<(const Ulimf& l, const Decimal& r);
  friend bool operator<(const Decimal& l, const Ulimf& r);
  friend bool operator>(const Ulimf& l, const Decimal& r);
  friend bool operator>(const Decimal& l, const Ulimf& r);
  friend bool operator<=(const Ulimf& l, const Decimal& r);
  friend bool operator<=(const Decimal& l, const Ulimf& r);
  friend bool operator>=(const Ulimf& l, const Decimal& r);
  friend bool operator>=(const Decimal& l, const Ulimf& r);
  friend bool operator==(const Ulimf& l, const Ulimf& r);
  friend bool operator==(const Ulimf& l, const Decimal& r);
  friend bool operator==(const Decimal& l, const Ulimf& r);
  friend bool operator!=(const Ulimf& l, const Ulimf& r);
  friend bool operator!=(const Ulimf& l, const Decimal& r);
  friend bool operator!=(const Decimal& l, const Ulimf& r);

  // Named forms that forward to the operators; the forms with a unit build that operand with
  // Ulimf(unit, value).
  static Ulimf Add(const Ulimf& l, const Ulimf& r);
  static Ulimf Add(const Ulimf& ulimf, const Decimal& value);
  static Ulimf Add(const Ulimf& ulimf, const Decimal& value, std::string_view unit);
  static Ulimf Minus(const Ulimf& l, const Ulimf& r);
  static Ulimf Minus(const Ulimf& ulimf, const Decimal& value);
  static Ulimf Minus(const Decimal& value, const Ulimf& ulimf);
  static Ulimf Minus(const Ulimf& ulimf, const Decimal& value, std::string_view unit);
  static Ulimf Minus(const Decimal& value, std::string_view unit, const Ulimf& ulimf);
  static Ulimf Multiply(const Ulimf& ulimf, const Decimal& value);
  // ulimf times Ulimf(unit, value): the groups multiplied as whole numbers (remainders take no
  // part); with the units unit ("" or " ") it is ulimf * value.
  static Ulimf Multiply(const Ulimf& ulimf, const Decimal& value, std::string_view unit);
  static bool Equal(const Ulimf& l, const Ulimf& r);

  // The building blocks of a product: groups times groups, and groups times a decimal (each
  // group's share keeps three decimal places of the group below it).
  static Ulimf SubIntMultiply(const Ulimf& l, const Ulimf& r);
  static Ulimf SubMultiply(const Ulimf& x, const Decimal& f);

  // Sign test: positive when the most significant group (high zero groups ignored) is above 0.
  // Zero and every value below 1 in magnitude count as not positive.
  bool IsPositiveNumber() const;
  // One group (high zero groups ignored) and group + remainder = 0.
  bool IsZero() const;
  // Empty list -> [0]; high zero groups dropped (one group always stays). Never carries.
  void Arrange();
  int GetLength() const { return static_cast<int>(intList.size()); }
  // The value as a double, rounded: for plots and reports, never for the rules.
  double ToApproxDouble() const;
  // The leading amount in the number's unit: 1,234,567 -> 1.234, 999.5 -> 999.5.
  Decimal GetAmount() const;
  int GetAmountInt() const;
  // Unit letters: "" below 1,000, then A, B, ..., Z, AA, AB, ...
  std::string GetUnit() const;
  // Two decimals and the unit: 1,234,567 -> "1.23B", 999.5 -> "999.50", -1,234 -> "-1.24A".
  std::string ToString() const;
  // Integer amount and the unit: 1,234 -> "1A", 999.5 -> "999".
  std::string ToStringInt() const;
  // The display rule of the interface: ToString() from 1,000 up, ToStringInt() below, in the
  // player's notation (ToDisplayString()).
  static std::string UlimfToString(const Ulimf& value);

  // How the interface writes big numbers: the unit letters (1.23B, the default), scientific
  // (1.23e6, three significant figures) or engineering (1.234e6, 12.34e6, 123.4e6: the exponent a
  // multiple of three, four significant figures). Cut toward zero like the unit form. Records,
  // logs and files always use ToString(); only the texts a player reads follow the choice.
  enum class Notation { Units = 0, Scientific = 1, Engineering = 2 };
  static void SetNotation(Notation notation);
  static Notation notation();
  // ToString() in the player's notation (numbers below 1,000 as ToString() writes them).
  std::string ToDisplayString() const;
  std::string ToDisplayString(Notation notation) const;
  // The group index a unit name stands for ("" and " " -> 0, "A" -> 1, "AA" -> 27).
  static int UnitIndex(std::string_view unit);

  // Price shaping; these change the number itself.
  // Keeps the top group and the hundreds and tens of the group below: 1,234,567 -> 1,230,000.
  void RemoveUnderUnit();
  // Rounds away from zero at group index: Ceil(0) turns 5,001 into 6,000, leaves 5,000 alone.
  void Ceil(int index);
  // Sets group index (a value of 1000 or more carries once into the next group). A value of the
  // other sign than the number is refused with a developer log line.
  void SetValue(int index, int value);

  // "[567, 234, 1] r 0.5", for logs and test failures.
  std::string DebugString() const;
};

std::ostream& operator<<(std::ostream& os, const Ulimf& u);

namespace ulimf_detail {
// l < r and l == r by the rules of Ulimf's comparison, both from one pass over the groups.
struct Order {
  bool less, same;
};
// Every shape: empty lists, high zero groups, one-group numbers a remainder may cancel.
[[gnu::noinline]] Order OrderAnyShape(const Ulimf& l, const Ulimf& r);

// The usual shapes (no high zero groups, non-zero top groups, no one-group positive number with
// a negative remainder) in a few instructions, the rest by OrderAnyShape.
inline Order OrderOf(const Ulimf& l, const Ulimf& r) {
  const size_t ln = l.intList.size(), rn = r.intList.size();
  if (ln == rn && ln > 1) [[likely]] {
    // Most comparisons: as many groups, non-zero top groups that differ. Whatever the signs,
    // the top groups decide (a positive top beats a negative one; same signs, the first
    // difference from the top), and numbers of two groups or more are never zero.
    const int32_t ta = l.intList[ln - 1], tb = r.intList[ln - 1];
    if (ta != tb && ta != 0 && tb != 0) [[likely]]
      return {ta < tb, false};
  }
  if (ln == 0 || rn == 0) [[unlikely]]
    return OrderAnyShape(l, r);
  const int32_t* a = l.intList.data();
  const int32_t* b = r.intList.data();
  const int32_t ta = a[ln - 1], tb = b[rn - 1];
  if (ta == 0 || tb == 0) [[unlikely]]
    return OrderAnyShape(l, r);
  if ((ta > 0) != (tb > 0)) return {tb > 0, false};  // the positive one is larger
  if (ta > 0 && ((ln == 1 && l.remainder.IsNegative()) || (rn == 1 && r.remainder.IsNegative()))) [[unlikely]]
    return OrderAnyShape(l, r);
  // Same sign: more groups is larger when positive, further below zero when not.
  if (ln != rn) return {(ta > 0) == (ln < rn), false};
  for (size_t i = ln; i-- > 0;)
    if (a[i] != b[i]) return {a[i] < b[i], false};
  const int c = Decimal::Compare(l.remainder, r.remainder);
  return {c < 0, c == 0};
}
}  // namespace ulimf_detail

inline bool operator<(const Ulimf& l, const Ulimf& r) { return ulimf_detail::OrderOf(l, r).less; }
inline bool operator>(const Ulimf& l, const Ulimf& r) {
  const ulimf_detail::Order o = ulimf_detail::OrderOf(l, r);
  return !o.less && !o.same;
}
inline bool operator<=(const Ulimf& l, const Ulimf& r) {
  const ulimf_detail::Order o = ulimf_detail::OrderOf(l, r);
  return o.less || o.same;
}
inline bool operator>=(const Ulimf& l, const Ulimf& r) {
  const ulimf_detail::Order o = ulimf_detail::OrderOf(l, r);
  return !o.less || o.same;
}
