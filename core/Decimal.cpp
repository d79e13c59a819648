#include "core/Decimal.h"

#include <ostream>

// Placeholder bodies; the arithmetic lands next.
Decimal Decimal::FromFloat(float) { return Decimal(); }
Decimal Decimal::FromDouble(double) { return Decimal(); }
Decimal Decimal::Parse(std::string_view) { return Decimal(); }
std::optional<Decimal> Decimal::TryParse(std::string_view) { return Decimal(); }
std::string Decimal::ToString() const { return "0"; }
double Decimal::ToDouble() const { return 0; }
float Decimal::ToFloat() const { return 0; }
int32_t Decimal::ToInt32() const { return 0; }
int64_t Decimal::ToInt64() const { return 0; }
Decimal Decimal::Truncate() const { return *this; }
Decimal Decimal::Floor() const { return *this; }
Decimal Decimal::Add(const Decimal& l, const Decimal&, bool) { return l; }
Decimal Decimal::Multiply(const Decimal& l, const Decimal&) { return l; }
Decimal Decimal::Divide(const Decimal& l, const Decimal&) { return l; }
Decimal Decimal::Remainder(const Decimal& l, const Decimal&) { return l; }
int Decimal::Compare(const Decimal&, const Decimal&) { return 0; }
std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.ToString(); }
Decimal operator""_m(const char* text) { return Decimal::Parse(text); }
