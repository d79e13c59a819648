#include "core/Ulimf.h"

#include <ostream>

// Placeholder bodies; the algorithms land next.
Ulimf::Ulimf() { intList.push_back(0); }
Ulimf::Ulimf(const Decimal&) : Ulimf() {}
Ulimf::Ulimf(std::string_view, const Decimal&) : Ulimf() {}
Ulimf operator+(const Ulimf& l, const Ulimf&) { return l; }
Ulimf operator+(const Ulimf& l, const Decimal&) { return l; }
Ulimf operator+(const Decimal&, const Ulimf& r) { return r; }
Ulimf operator-(const Ulimf& l, const Ulimf&) { return l; }
Ulimf operator-(const Ulimf& l, const Decimal&) { return l; }
Ulimf operator-(const Decimal&, const Ulimf& r) { return r; }
Ulimf operator*(const Ulimf& l, const Decimal&) { return l; }
Ulimf operator*(const Decimal&, const Ulimf& r) { return r; }
Ulimf operator/(const Ulimf& l, const Decimal&) { return l; }
Ulimf Ulimf::operator-() const { return *this; }
bool operator<(const Ulimf&, const Ulimf&) { return false; }
bool operator<(const Ulimf&, const Decimal&) { return false; }
bool operator<(const Decimal&, const Ulimf&) { return false; }
bool operator>(const Ulimf&, const Ulimf&) { return false; }
bool operator>(const Ulimf&, const Decimal&) { return false; }
bool operator>(const Decimal&, const Ulimf&) { return false; }
bool operator<=(const Ulimf&, const Ulimf&) { return false; }
bool operator<=(const Ulimf&, const Decimal&) { return false; }
bool operator<=(const Decimal&, const Ulimf&) { return false; }
bool operator>=(const Ulimf&, const Ulimf&) { return false; }
bool operator>=(const Ulimf&, const Decimal&) { return false; }
bool operator>=(const Decimal&, const Ulimf&) { return false; }
bool operator==(const Ulimf&, const Ulimf&) { return false; }
bool operator==(const Ulimf&, const Decimal&) { return false; }
bool operator==(const Decimal&, const Ulimf&) { return false; }
bool operator!=(const Ulimf&, const Ulimf&) { return false; }
bool operator!=(const Ulimf&, const Decimal&) { return false; }
bool operator!=(const Decimal&, const Ulimf&) { return false; }
Ulimf Ulimf::Add(const Ulimf& l, const Ulimf&) { return l; }
Ulimf Ulimf::Add(const Ulimf& u, const Decimal&) { return u; }
Ulimf Ulimf::Add(const Ulimf& u, const Decimal&, std::string_view) { return u; }
Ulimf Ulimf::Minus(const Ulimf& l, const Ulimf&) { return l; }
Ulimf Ulimf::Minus(const Ulimf& u, const Decimal&) { return u; }
Ulimf Ulimf::Minus(const Decimal&, const Ulimf& u) { return u; }
Ulimf Ulimf::Minus(const Ulimf& u, const Decimal&, std::string_view) { return u; }
Ulimf Ulimf::Minus(const Decimal&, std::string_view, const Ulimf& u) { return u; }
Ulimf Ulimf::Multiply(const Ulimf& u, const Decimal&) { return u; }
Ulimf Ulimf::Multiply(const Ulimf& u, const Decimal&, std::string_view) { return u; }
bool Ulimf::Equal(const Ulimf&, const Ulimf&) { return false; }
Ulimf Ulimf::SubIntMultiply(const Ulimf& l, const Ulimf&) { return l; }
Ulimf Ulimf::SubMultiply(const Ulimf& x, const Decimal&) { return x; }
bool Ulimf::IsPositiveNumber() const { return false; }
bool Ulimf::IsZero() const { return true; }
void Ulimf::Arrange() {}
Decimal Ulimf::GetAmount() const { return Decimal(); }
int Ulimf::GetAmountInt() const { return 0; }
std::string Ulimf::GetUnit() const { return ""; }
std::string Ulimf::ToString() const { return "0.00"; }
std::string Ulimf::ToStringInt() const { return "0"; }
std::string Ulimf::UlimfToString(const Ulimf&) { return "0"; }
int Ulimf::UnitIndex(std::string_view) { return 0; }
void Ulimf::RemoveUnderUnit() {}
void Ulimf::Ceil(int) {}
void Ulimf::SetValue(int, int) {}
std::string Ulimf::DebugString() const { return ""; }
std::ostream& operator<<(std::ostream& os, const Ulimf& u) { return os << u.DebugString(); }
