/*
 * Loads the game's balance table from XML text into typed fields. A load runs in fixed stages: the
 * XML is flattened into a key-to-text map with line numbers, the text is converted into the
 * table's numbers and lists, and the result is checked against the limits the formulas need. Each
 * stage relies on the one before, and the first fault ends the load with a message naming the
 * source. A failed load leaves the object cleared, not holding the previous table. Reader is the
 * helper shared by the conversion and checking stages; it remembers only the first error.
 */
#include "core/EgyptState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

// Points at the first live object constructed; it does not own it.
EgyptState* EgyptState::Instance = nullptr;

namespace {

// The range '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage return, so the
// test does not depend on the process locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the caller's text, so it stays valid only as long as that text does. Text of
// nothing but white space becomes an empty view, which both number parsers refuse.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Decimal integer with an optional sign and surrounding white space, 32-bit range.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The sign is already gone, so demanding digits alone also refuses a second sign, as in "+-5",
  // which from_chars would otherwise read as -5.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  // Negating in 64 bits before the range check lets "-2147483648" through: its magnitude does not
  // fit an int, but the negated value does.
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  // Written only on success, so a refused text leaves the caller's value as it was.
  out = static_cast<int>(v);
  return true;
}

// Float with "." as the decimal point and an optional exponent, whatever the process locale
// says. Digit grouping, "inf" and "nan" are refused: a table never means them.
bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The first character after the sign must be a digit or a point, which shuts out "inf", "nan"
  // and a doubled sign. Signs are allowed further on for exponents such as "1e-3".
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    if (!ok) return false;
  }
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The end pointer must reach the end of the text; otherwise "1.2.3" would pass as 1.2. Values
  // outside float's range fail through ec.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = negative ? -v : v;
  return true;
}

// All text below an element, as the table format defines a value.
void AppendText(const pugi::xml_node& node, std::string& out) {
  // Pieces are joined in document order and comments contribute nothing, so "1<b>2</b><!-- x -->3"
  // gives "123".
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      AppendText(c, out);
  }
}

// Line numbers of byte offsets, with the text's line starts counted once: a table with many keys
// must not be read from its start again for every key.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) {
    // Offsets are collected in ascending order, which the binary search in LineOf needs.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') breaks_.push_back(i);
    size_ = text.size();
  }
  int LineOf(std::ptrdiff_t offset) const {
    // A negative offset means the position is unknown; 0 is no real line, and Fail leaves the
    // number out when it sees it.
    if (offset < 0) return 0;
    const size_t at = std::min(static_cast<size_t>(offset), size_);
    return 1 + static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), at) - breaks_.begin());
  }

 private:
  std::vector<size_t> breaks_;
  size_t size_ = 0;
};

// Builds a whole index for a single lookup, which suits the one parse error a load can report;
// DataParsing keeps its own index for its many keys.
int LineOf(std::string_view text, std::ptrdiff_t offset) { return LineIndex(text).LineOf(offset); }

}  // namespace

// Looks keys up in xmlDic and parses them, stopping at the first fault.
class EgyptState::Reader {
 public:
  explicit Reader(const EgyptState& s) : s_(s) {}

  // An empty error text is the success state. Once it is filled, every later lookup does nothing,
  // so callers can chain reads and test once at the end.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void Int(const std::string& key, int& out) {
    // On a missing key Find has already recorded the error and returns null, so only text that was
    // found but does not parse is reported here.
    if (const std::string* v = Find(key); v && !ParseInt(*v, out)) Fail(key, "'" + *v + "' is not a whole number");
  }
  void Float(const std::string& key, float& out) {
    if (const std::string* v = Find(key); v && !ParseFloat(*v, out)) Fail(key, "'" + *v + "' is not a number");
  }
  void IntItem(const std::string& key, std::vector<int>& list) {
    int v = 0;
    Int(key, v);
    // The zero placeholder is never appended after a failure, so a list holds only values that
    // were really read.
    if (ok()) list.push_back(v);
  }
  void FloatItem(const std::string& key, std::vector<float>& list) {
    float v = 0;
    Float(key, v);
    if (ok()) list.push_back(v);
  }
  void IntList(const std::string& base, int count, std::vector<int>& list) {
    // Keys are numbered from 0: base "hotel_time_lv" with count 3 reads hotel_time_lv0,
    // hotel_time_lv1 and hotel_time_lv2. A count of zero or less reads nothing.
    for (int i = 0; i < count && ok(); ++i) IntItem(base + std::to_string(i), list);
  }
  void FloatList(const std::string& base, int count, std::vector<float>& list) {
    for (int i = 0; i < count && ok(); ++i) FloatItem(base + std::to_string(i), list);
  }
  void Reward(const std::string& key, std::vector<RewardType>& list) {
    const std::string* v = Find(key);
    if (!v) return;
    // The word must match exactly in lower case once outer white space is gone; "sun" maps to
    // Solar.
    std::string_view w = Trim(*v);
    if (w == "ticket")
      list.push_back(RewardType::Ticket);
    else if (w == "gold")
      list.push_back(RewardType::Gold);
    else if (w == "gem")
      list.push_back(RewardType::Gem);
    else if (w == "sun")
      list.push_back(RewardType::Solar);
    else
      Fail(key, "'" + *v + "' is not one of gold, sun, gem, ticket");
  }

  void Fail(const std::string& key, const std::string& what) {
    // Keeps the first fault. CheckConstraints goes on testing after a failure, and later messages
    // must not replace the earlier one.
    if (!ok()) return;
    std::ostringstream m;
    m << s_.sourceName_;
    if (int line = s_.KeyLine(key); line > 0) m << ":" << line;
    m << ": key '" << key << "': " << what;
    error_ = m.str();
  }

 private:
  // Returns null both for a missing key and after any earlier failure. The pointer refers into
  // xmlDic_, so it holds only while the map is left unchanged.
  const std::string* Find(const std::string& key) {
    if (!ok()) return nullptr;
    auto it = s_.xmlDic_.find(key);
    if (it == s_.xmlDic_.end()) {
      error_ = s_.sourceName_ + ": key '" + key + "' is missing";
      return nullptr;
    }
    return &it->second;
  }

  const EgyptState& s_;
  std::string error_;
};

EgyptState::EgyptState() {
  // The first object keeps the role; constructing another while it lives does not replace it.
  if (Instance == nullptr) Instance = this;
}

EgyptState::~EgyptState() {
  // Destroying a secondary object leaves the pointer alone. When the registered one goes, no other
  // live object takes its place.
  if (Instance == this) Instance = nullptr;
}

int EgyptState::KeyLine(const std::string& key) const {
  auto it = keyLine_.find(key);
  // 0 stands for a key that was not in the table, since real lines start at 1.
  return it == keyLine_.end() ? 0 : it->second;
}

float EgyptState::AnimalSkill(AnimalType type, int level) const {
  auto it = t_.Skill_animal.find(type);
  // Levels count from 1, so level 3 reads element 2. An unknown animal or a level outside the list
  // yields 0 instead of an error.
  if (it == t_.Skill_animal.end() || level < 1 || level > static_cast<int>(it->second.size())) return 0.0f;
  return it->second[static_cast<size_t>(level - 1)];
}

void EgyptState::Clear() {
  isLoaded_ = false;
  xmlDic_.clear();
  keyLine_.clear();
  // Replacing the whole table also empties its lists. The readers append, so without this a second
  // load would add its entries behind the old ones.
  t_ = Table{};
}

bool EgyptState::Parsing(const std::filesystem::path& dataDir, std::string* error) {
  std::filesystem::path file = dataDir / (std::string(ResourcePath) + ".xml");
  // Binary mode keeps the bytes as they are on disk, so parser offsets and counted newlines refer
  // to the same text.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // A file that cannot be opened also drops the table loaded earlier, just as a faulty one does.
    Clear();
    if (error) *error = std::string(ResourcePath) + ".xml: cannot open " + file.string();
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return LoadFromText(buf.str(), error, std::string(ResourcePath) + ".xml");
}

bool EgyptState::LoadFromText(std::string_view xml, std::string* error, std::string_view sourceName) {
  Clear();
  sourceName_ = std::string(sourceName);
  pugi::xml_document doc;
  // Declarations, comments and the like are kept as nodes: the table is found by position.
  unsigned flags =
      pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
  pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
  if (!r) {
    if (error) *error = sourceName_ + ":" + std::to_string(LineOf(xml, r.offset)) + ": " + r.description();
    return false;
  }
  std::string message;
  // The order matters and && stops at the first failure: conversion needs the filled key map, and
  // the checks index lists whose sizes only a successful conversion guarantees.
  if (!DataParsing(doc, xml, &message) || !ConstantsSetting(&message) || !CheckConstraints(&message)) {
    std::string keepName = sourceName_;
    // By now message already carries its line numbers, which come from the key map being cleared
    // here.
    Clear();
    sourceName_ = keepName;
    if (error) *error = message;
    return false;
  }
  // Set before the callback runs, so a listener that queries this object already finds it loaded.
  isLoaded_ = true;
  if (onLoaded) onLoaded();
  return true;
}

bool EgyptState::DataParsing(const pugi::xml_document& doc, std::string_view text, std::string* error) {
  // The table is the document's second top-level node, after the XML declaration.
  pugi::xml_node root = doc.first_child();
  // Without a declaration the table itself is the first node and is skipped here, so the load
  // fails. A comment between the declaration and the table becomes the second node and is refused
  // too.
  if (root) root = root.next_sibling();
  if (!root || root.type() != pugi::node_element) {
    *error = sourceName_ + ": the table must be the element that follows the XML declaration";
    return false;
  }
  const LineIndex lines(text);
  for (pugi::xml_node group : root.children()) {
    // Group elements only arrange the table: their names are not stored, so a key must be unique
    // across all groups.
    if (group.type() != pugi::node_element) continue;
    for (pugi::xml_node item : group.children()) {
      if (item.type() != pugi::node_element) continue;
      std::string key = item.name();
      int line = lines.LineOf(item.offset_debug());
      // Tested before emplace, which would silently keep the first value and drop the repeat.
      if (xmlDic_.count(key)) {
        *error = sourceName_ + ":" + std::to_string(line) + ": key '" + key + "' repeats the key of line " +
                 std::to_string(KeyLine(key));
        return false;
      }
      std::string value;
      AppendText(item, value);
      xmlDic_.emplace(key, std::move(value));
      keyLine_.emplace(key, line);
    }
  }
  return true;
}

bool EgyptState::ConstantsSetting(std::string* error) {
  Reader r(*this);
  Table& t = t_;
#define SANDREACH_STAT_READ_int(name, key) r.Int(key, t.name);
#define SANDREACH_STAT_READ_float(name, key) r.Float(key, t.name);
#define SANDREACH_STAT_READ(type, name, key) SANDREACH_STAT_READ_##type(name, key)

  SANDREACH_STAT_SCALARS_1(SANDREACH_STAT_READ)
  r.FloatList("pannel_mgn", PyramidUpgradeCount, t.pannel_mgn);
  SANDREACH_STAT_SCALARS_2(SANDREACH_STAT_READ)
  for (int i = 0; i < SpecialBuildingCount && r.ok(); ++i) {
    r.IntItem("building_cost0_b" + std::to_string(i), t.building_goldCost);
    r.FloatItem("building_cost1_b" + std::to_string(i), t.building_sunCost);
  }
  r.IntList("pyramid_cost_b", PyramidUpgradeCount, t.pyramid_cost);
  // Must come before the list below, which takes this value as its length; a failure here also
  // stops that read.
  if (r.ok() && t.lv_building_max < 1) r.Fail("lv_building_max", "must be at least 1");
  r.IntList("hotel_time_lv", t.lv_building_max, t.hotel_time_lv);
  SANDREACH_STAT_SCALARS_3(SANDREACH_STAT_READ)
  // The per-level animal lists are sized by lv_animal_max; the experience list stops at nine.
  if (r.ok() && (t.lv_animal_max < 2 || t.lv_animal_max > AnimalExpMaxEntries + 1))
    r.Fail("lv_animal_max", "must lie in 2.." + std::to_string(AnimalExpMaxEntries + 1) +
                                " (experience is kept for at most nine levels)");
  for (int i = 0; i < t.lv_animal_max && r.ok(); ++i) {
    std::string n = std::to_string(i);
    // With lv_animal_max at 10, the gold and sun lists get ten entries each while the experience
    // list stops at animal_exp_8.
    if (i < AnimalExpMaxEntries) r.IntItem("animal_exp_" + n, t.animal_exp);
    r.IntItem("small_gold" + n, t.small_gold);
    r.IntItem("small_sun" + n, t.small_sun);
    r.IntItem("normal_gold" + n, t.normal_gold);
    r.IntItem("normal_sun" + n, t.normal_sun);
    r.IntItem("big_gold" + n, t.big_gold);
    r.IntItem("big_sun" + n, t.big_sun);
  }
  SANDREACH_STAT_SCALARS_4(SANDREACH_STAT_READ)
  r.IntList("gacha_per_animal", AnimalCount, t.gacha_per);
  // The order must follow the numeric values of AnimalType, because the loop casts its index to
  // that type. Each spelling is part of the key looked up, "elepahant" included, and has to match
  // the table.
  static const char* const kSkillPrefix[AnimalCount] = {"Skill_cat_",       "Skill_cow_",      "Skill_dog_",
                                                        "Skill_wolf_",      "Skill_horse_",    "Skill_giraffe_",
                                                        "Skill_elepahant_", "Skill_crocodile_"};
  for (int a = 0; a < AnimalCount && r.ok(); ++a) {
    // operator[] creates the animal's empty list on first use, and the reads below fill it in
    // level order, as AnimalSkill expects.
    std::vector<float>& list = t.Skill_animal[static_cast<AnimalType>(a)];
    r.FloatList(kSkillPrefix[a], t.lv_animal_max, list);
  }
  SANDREACH_STAT_SCALARS_5(SANDREACH_STAT_READ)
  for (int i = 0; i < AttendanceDays && r.ok(); ++i) {
    // Type and amount are read in pairs, so after a successful read both lists have the same
    // length and one index means the same day in each.
    r.Reward("attendance_type_" + std::to_string(i), t.attendance_type);
    r.IntItem("attendance_amount_" + std::to_string(i), t.attendance_amount);
  }
#undef SANDREACH_STAT_READ
#undef SANDREACH_STAT_READ_float
#undef SANDREACH_STAT_READ_int
  if (!r.ok()) *error = r.error();
  return r.ok();
}

bool EgyptState::CheckConstraints(std::string* error) const {
  // Used here only for Fail, which adds the key's line and keeps the first fault; no key is read
  // again.
  Reader r(*this);
  auto require = [&](bool cond, const std::string& key, const std::string& what) {
    // A failed condition does not leave the function. The remaining checks still run, so they must
    // be valid to evaluate even on bad values.
    if (!cond) r.Fail(key, what);
  };
  const Table& t = t_;
  // No value of the table is ever below zero; times, amounts and prices must be above it (a
  // negative wait would make a reward ready at once, a negative amount take from the player).
  static const std::set<std::string> kPositive = {
      "time_daily",        "opet_time",       "nile_amount_gold",   "nile_amount_sun",    "nile_reward_time",
      "tap_default",       "autotap_time",    "small_time",         "normal_time",        "big_time",
      "gem_freetime",      "gacha_freetime",  "gacha_cost0",        "Premium_amount",     "Premium_paid",
      "Premium_day",       "premium_daily",   "gem0_amount",        "gem1_amount",        "gem2_amount",
      "gem3_amount",       "gem4_amount",     "gem5_amount",        "gold0_hour",         "gold1_hour",
      "gold2_hour",        "sun0_hour",       "sun1_hour",          "gold0_gemprice",     "gold1_gemprice",
      "gold2_gemprice",    "sun0_gemprice",   "sun1_gemprice",      "pigeon_time_gem0",   "pigeon_time_gem1",
      "pigeon_time_gem2",  "ticket_buy_ads0", "ticket_amount_ads0", "ticket_amount_ads1", "ticket_amount_ads2",
      "town_cost_default", "pannel_hour",     "pigeon_amount_gem0", "pigeon_amount_gem1", "pigeon_amount_gem2"};
  // Looks up the table key, not the field name. A scalar whose key is absent from kPositive may be
  // 0, so a new time, amount or price has to be added to the set.
  auto sign = [&](double v, const std::string& key) {
    if (kPositive.count(key))
      require(v > 0, key, "must be positive (a time, an amount or a price)");
    else
      require(v >= 0, key, "must not be negative");
  };
  // The generic parameter lets one helper serve int and float lists. The key is rebuilt from base
  // and index so that the message points at the exact entry.
  auto signs = [&](const auto& list, const std::string& base, bool positive) {
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string key = base + std::to_string(i);
      if (positive)
        require(list[i] > 0, key, "must be positive (a time, an amount or a price)");
      else
        require(list[i] >= 0, key, "must not be negative");
    }
  };
// Every scalar goes through double, which holds each 32-bit int and each float exactly, so the
// comparison with zero loses nothing.
#define SANDREACH_STAT_SIGN(type, name, key) sign(static_cast<double>(t.name), key);
  SANDREACH_STAT_ALL_SCALARS(SANDREACH_STAT_SIGN)
#undef SANDREACH_STAT_SIGN
  signs(t.pannel_mgn, "pannel_mgn", false);
  signs(t.building_goldCost, "building_cost0_b", true);
  signs(t.building_sunCost, "building_cost1_b", true);
  signs(t.pyramid_cost, "pyramid_cost_b", true);
  signs(t.small_gold, "small_gold", false);
  signs(t.small_sun, "small_sun", false);
  signs(t.normal_gold, "normal_gold", false);
  signs(t.normal_sun, "normal_sun", false);
  signs(t.big_gold, "big_gold", false);
  signs(t.big_sun, "big_sun", false);
  signs(t.attendance_amount, "attendance_amount_", true);
  // Divisors of the formulas.
  require(t.gold_product_mod != 0, "gold_product_mod", "is a divisor and must not be 0");
  // The sign checks above let 0 pass for scalars outside kPositive, so divisors need this test of
  // their own.
  require(t.town_gold_mod != 0, "town_gold_mod", "is a divisor and must not be 0");
  require(t.town_sun_mod != 0, "town_sun_mod", "is a divisor and must not be 0");
  require(t.pannel_wd != 0, "pannel_wd", "is a divisor and must not be 0");
  require(t.sun_reduce_per != 0.0f, "sun_reduce_per", "is a divisor and must not be 0");
  require(t.lv_village_change > 0, "lv_village_change", "is a divisor and must be positive");
  require(t.autotap_per > 0, "autotap_per", "is a divisor and must be positive");
  require(t.pigeon_mod_lv != 0, "pigeon_mod_lv", "is a divisor and must not be 0");
  require(t.lv_village_max >= 1, "lv_village_max", "must be at least 1");
  // Capacity texts show hours and minutes of a day only.
  for (size_t i = 0; i < t.hotel_time_lv.size(); ++i)
    require(t.hotel_time_lv[i] > 0 && t.hotel_time_lv[i] < 24 * 60, "hotel_time_lv" + std::to_string(i),
            "must lie between 1 minute and 23 h 59 min");
  // A first win is recognised by one experience point at level 1, so level 1 needs two.
  require(t.animal_exp[0] >= 2, "animal_exp_0", "must be at least 2");
  // Starts at 1 because the first entry has just been held to the stricter minimum. Entry 0 exists
  // because lv_animal_max is at least 2.
  for (size_t i = 1; i < t.animal_exp.size(); ++i)
    require(t.animal_exp[i] >= 1, "animal_exp_" + std::to_string(i), "must be at least 1");
  int weights = 0;
  for (int i = 0; i < AnimalCount; ++i) {
    // gacha_per has AnimalCount entries once ConstantsSetting succeeds, so the index stays in
    // range.
    require(t.gacha_per[i] >= 0, "gacha_per_animal" + std::to_string(i), "must not be negative");
    weights += t.gacha_per[i];
  }
  // Single weights may be 0, but not all of them. The fault belongs to no one entry, so it is
  // reported under the first key.
  require(weights > 0, "gacha_per_animal0", "the gacha weights must not all be 0");
  // Pigeon tiers are picked from a roll of 0..99 and a gold flight must stay positive.
  require(t.pigeon_per_gold0 + t.pigeon_per_gold1 + t.pigeon_per_gold2 == 100, "pigeon_per_gold0",
          "the three gold tier chances must add up to 100");
  // The tiers must cover the whole roll: chances of 70, 25 and 5 pass, while 70, 20 and 5 would
  // leave five rolls without a tier.
  require(t.pigeon_per_gem0 + t.pigeon_per_gem1 + t.pigeon_per_gem2 == 100, "pigeon_per_gem0",
          "the three gem tier chances must add up to 100");
  const int amount[3] = {t.pigeon_amount_gold0, t.pigeon_amount_gold1, t.pigeon_amount_gold2};
  const int spread[3] = {t.pigeon_random_gold0, t.pigeon_random_gold1, t.pigeon_random_gold2};
  // Requiring the amount to exceed its spread keeps amount minus spread at 1 or more: 50 with a
  // spread of 49 passes, 50 with 50 does not.
  for (int i = 0; i < 3; ++i)
    require(spread[i] >= 0 && amount[i] > spread[i], "pigeon_amount_gold" + std::to_string(i),
            "must be larger than pigeon_random_gold" + std::to_string(i));
  if (!r.ok()) *error = r.error();
  return r.ok();
}
