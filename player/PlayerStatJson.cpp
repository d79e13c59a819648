/*
 * Turns a player record into one JSON string. ToJson hands the record to an Out, whose Value
 * overloads choose the text form by static type and append to the single buffer s. For a class,
 * VisitFields calls back Field for its members and Field calls Value again, so nesting is plain
 * recursion.
 */
#include "player/PlayerStatJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "player/PlayerStatFields.h"

namespace {

// Writes the record as JSON: one visitor of the stored field lists (PlayerStatFields.h).
class Out {
 public:
  std::string s;

  // An opening brace at the end of s marks the first field of an object, so no flag per nesting
  // level is needed.
  template <class T>
  void Field(const char* name, const T& value) {
    // The separator, the quoted name and the colon, then the value.
    if (!s.empty() && s.back() != '{') s += ',';
    s += '"';
    s += name;
    s += "\":";
    Value(value);
  }

  void Value(int32_t v) { s += std::to_string(v); }
  void Value(bool v) { s += v ? "true" : "false"; }
  void Value(float v) { s += PlayerStatJson::FloatText(v); }
  template <class E>
  requires std::is_enum_v<E>
  void Value(E e) { Value(static_cast<int32_t>(e)); }
  void Value(const DateTime& d) {
    // The low 62 bits are the ticks, the top two the kind: raw 0x4000000000000005 gives ticks 5
    // and kind 1.
    const uint64_t raw = d.ToBinaryRaw();
    s += "{\"ticks\":";
    s += std::to_string(raw & 0x3FFF'FFFF'FFFF'FFFFULL);
    s += ",\"kind\":";
    s += std::to_string(raw >> 62);
    s += '}';
  }
  void Value(const std::optional<DateTime>& d) {
    if (d)
      Value(*d);
    else
      s += "null";
  }
  void Value(const Ulimf& u) {
    s += "{\"intList\":[";
    for (size_t i = 0; i < u.intList.size(); ++i) {
      if (i) s += ',';
      Value(u.intList[i]);
    }
    s += "],\"remainder\":\"";
    s += u.remainder.ToString();
    s += "\"}";
  }
  template <class T>
  void Value(const std::vector<T>& items) {
    s += '[';
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) s += ',';
      Value(items[i]);
    }
    s += ']';
  }
  void Value(const std::optional<std::vector<HomingPigeon>>& list) {
    if (list)
      Value(*list);
    else
      s += "null";
  }
  // A map as a list of [key, value] pairs, in the map's order.
  template <class K, class V>
  void Value(const Dictionary<K, V>& map) {
    s += '[';
    bool first = true;
    for (const auto& [k, v] : map) {
      if (!first) s += ',';
      first = false;
      s += '[';
      Value(k);
      s += ',';
      Value(v);
      s += ']';
    }
    s += ']';
  }
  // The record and its small classes: an object of their fields.
  template <class T>
  requires requires(const T& t, Out& o) { VisitFields(t, o); }
  void Value(const T& object) {
    s += '{';
    VisitFields(object, *this);
    s += '}';
  }
};

}  // namespace

std::string PlayerStatJson::FloatText(float f) {
  if (std::isnan(f)) return "\"NaN\"";
  if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // Both zeros compare equal to 0, so the sign bit has to tell them apart.
  if (f == 0) return std::signbit(f) ? "-0" : "0";
  char buf[48];
  // Adds significant digits until the text reads back as f: 0.1f stops at one digit, 16777216
  // needs eight. Nine are enough for any finite float, so the last round's text is right in any
  // case.
  for (int n = 1; n <= 9; ++n) {
    std::snprintf(buf, sizeof buf, "%.*G", n, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

std::string PlayerStatJson::ToJson(const PlayerStat& p) {
  Out o;
  o.s.reserve(8192);
  o.Value(p);
  return o.s;
}
