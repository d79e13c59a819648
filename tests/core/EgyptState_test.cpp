/*
 * Checks how the game's stat table is read from XML: which texts load, what the lists and values
 * become, and what the error says when a text is refused. Most tests take the shipped file as
 * text, change a key through the helpers, and load the result into a new table, so a failure
 * points to that change. The error wording is part of the contract, with the key in quotes and the
 * line number between colons. The tests therefore depend on the shipped file having the keys they
 * edit.
 */
#include "core/EgyptState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <locale>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes as they are. If the file can't be opened the text is empty, and the
// helpers then report the missing key.
std::string ShippedText() {
  std::ifstream in(std::string(SANDREACH_DATA_DIR) + "/Data/sandreach_stat0.xml", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped table with the value of one key replaced.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  // The value runs up to the next tag, so an empty one matches too, and the angle brackets keep
  // "tap_up" from matching inside a longer name. Keys go into the pattern as they are, so they
  // must be free of regex signs.
  std::regex re("<" + key + ">[^<]*</" + key + ">");
  // EXPECT is used because ASSERT needs a function that returns void. If the key is missing, the
  // text comes back unchanged.
  EXPECT_TRUE(std::regex_search(text, re)) << key;
  return std::regex_replace(text, re, "<" + key + ">" + value + "</" + key + ">",
                            std::regex_constants::format_first_only);
}

std::string WithoutKey(std::string text, const std::string& key) {
  // The leading white space is part of the match, so the line break and indent go too and later
  // keys move up one line.
  std::regex re("\\s*<" + key + ">[^<]*</" + key + ">");
  EXPECT_TRUE(std::regex_search(text, re)) << key;
  return std::regex_replace(text, re, "", std::regex_constants::format_first_only);
}

// Inserts extra lines right after the first group opens.
std::string WithExtraLines(std::string text, const std::string& lines) {
  size_t at = text.find("<village>");
  EXPECT_NE(at, std::string::npos);
  // Moves on to the end of the tag's line so that the new lines start on a line of their own. They
  // must end with a line break, or the next key would join the last of them.
  at = text.find('\n', at);
  return text.insert(at + 1, lines);
}

// Counts the line breaks before the opening tag and adds one, so a key on the first line gives 1.
// The key must be in the text.
int LineOfKey(const std::string& text, const std::string& key) {
  size_t at = text.find("<" + key + ">");
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Number rules that would print 1234.5 as "1.234,5". The grouping string holds the byte value 3,
// meaning groups of three digits.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(EgyptState, ShippedTableLoadsWithEveryList) {
  EgyptState s;
  std::string error;
  ASSERT_TRUE(s.Parsing(SANDREACH_DATA_DIR, &error)) << error;
  EXPECT_TRUE(s.isLoaded());
  EXPECT_EQ(s.pannel_mgn().size(), 7u);
  EXPECT_EQ(s.building_goldCost().size(), 11u);
  EXPECT_EQ(s.building_sunCost().size(), 11u);
  EXPECT_EQ(s.pyramid_cost().size(), 7u);
  // The expected length is read from the table's own size key, so the shipped level counts can
  // change without touching this test.
  EXPECT_EQ(static_cast<int>(s.hotel_time_lv().size()), s.lv_building_max());
  // The experience list stops at nine entries: 10 animal levels give 9, while 3 levels give 3.
  EXPECT_EQ(static_cast<int>(s.animal_exp().size()), std::min(s.lv_animal_max(), 9));
  for (const auto* list :
       {&s.small_gold(), &s.small_sun(), &s.normal_gold(), &s.normal_sun(), &s.big_gold(), &s.big_sun()})
    EXPECT_EQ(static_cast<int>(list->size()), s.lv_animal_max());
  ASSERT_EQ(s.Skill_animal().size(), 8u);
  for (const auto& [type, list] : s.Skill_animal()) EXPECT_EQ(static_cast<int>(list.size()), s.lv_animal_max());
  EXPECT_EQ(s.gacha_per().size(), 8u);
  EXPECT_EQ(s.attendance_type().size(), 5u);
  EXPECT_EQ(s.attendance_amount().size(), 5u);
  // Properties whose name differs from the file key.
  EXPECT_EQ(s.pyramid_w(), std::stoi(s.xmlDic().at("piramid_w")));
  EXPECT_EQ(s.Premium_daily(), std::stoi(s.xmlDic().at("premium_daily")));
}

TEST(EgyptState, BrokenTablesAreRefusedNamingKeyAndLine) {
  const std::string shipped = ShippedText();
  struct Case {
    const char* what;
    std::string text;
    // The key the message must name, which isn't necessarily the one changed. Setting
    // pigeon_per_gold1 to 31 spoils a sum, and the error names pigeon_per_gold0.
    std::string key;
    // False for removed keys, since a key that isn't in the text has no line to report, and for
    // the repeated key, which has two.
    bool expectLine;
  };
  std::string repeated = WithExtraLines(shipped, "    <town_gold_up>1.3</town_gold_up>\n");
  const Case cases[] = {
      {"missing scalar", WithoutKey(shipped, "gold_product_up"), "gold_product_up", false},
      {"missing list item", WithoutKey(shipped, "pannel_mgn4"), "pannel_mgn4", false},
      {"missing skill", WithoutKey(shipped, "Skill_elepahant_3"), "Skill_elepahant_3", false},
      {"missing last key", WithoutKey(shipped, "attendance_amount_4"), "attendance_amount_4", false},
      {"int with a fraction", WithValue(shipped, "opet_time", "10.5"), "opet_time", true},
      {"int out of range", WithValue(shipped, "tap_up", "3000000000"), "tap_up", true},
      {"empty int", WithValue(shipped, "gem_freetime", ""), "gem_freetime", true},
      {"comma decimal", WithValue(shipped, "pannel_module", "0,2"), "pannel_module", true},
      {"not a number", WithValue(shipped, "sun_mod_up", "half"), "sun_mod_up", true},
      {"infinity", WithValue(shipped, "town_gold_up", "inf"), "town_gold_up", true},
      {"unknown reward word", WithValue(shipped, "attendance_type_2", "gems"), "attendance_type_2", true},
      {"repeated key", repeated, "town_gold_up", false},  // lines: see RepeatedKeyNamesBothLines
      {"zero divisor", WithValue(shipped, "gold_product_mod", "0"), "gold_product_mod", true},
      {"zero float divisor", WithValue(shipped, "sun_reduce_per", "0.0"), "sun_reduce_per", true},
      {"first experience below 2", WithValue(shipped, "animal_exp_0", "1"), "animal_exp_0", true},
      {"too many animal levels", WithValue(shipped, "lv_animal_max", "11"), "lv_animal_max", true},
      {"pigeon chances not 100", WithValue(shipped, "pigeon_per_gold1", "31"), "pigeon_per_gold0", true},
      {"pigeon spread too wide", WithValue(shipped, "pigeon_random_gold2", "60"), "pigeon_amount_gold2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EgyptState s;
    std::string error;
    EXPECT_FALSE(s.LoadFromText(c.text, &error));
    EXPECT_FALSE(s.isLoaded());
    // The quotes are part of the search, so a longer key that contains this one doesn't pass for
    // it.
    EXPECT_NE(error.find("'" + c.key + "'"), std::string::npos) << error;
    if (c.expectLine) {
      std::string line = ":" + std::to_string(LineOfKey(c.text, c.key)) + ":";
      EXPECT_NE(error.find(line), std::string::npos) << error << " (wanted " << line << ")";
    }
  }
}

TEST(EgyptState, RepeatedKeyNamesBothLines) {
  std::string text = WithExtraLines(ShippedText(), "    <town_gold_up>1.3</town_gold_up>\n");
  EgyptState s;
  std::string error;
  ASSERT_FALSE(s.LoadFromText(text, &error));
  size_t first = text.find("<town_gold_up>");
  size_t second = text.find("<town_gold_up>", first + 1);
  // Gives the line of a position rather than of a key, because LineOfKey finds only the first of
  // the two.
  auto lineAt = [&](size_t at) { return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'); };
  // The error is placed at the second occurrence, where the repeat is noticed, and its text refers
  // back to the first as "line N".
  EXPECT_NE(error.find(":" + std::to_string(lineAt(second)) + ":"), std::string::npos) << error;
  EXPECT_NE(error.find("line " + std::to_string(lineAt(first))), std::string::npos) << error;
}

TEST(EgyptState, ExtraKeysAreKeptAndIgnored) {
  std::string text = WithExtraLines(ShippedText(),
                                    "    <designer_note>try 1.2 next</designer_note>\n"
                                    "    <hotel_time_lv10>999</hotel_time_lv10>\n");
  EgyptState s;
  std::string error;
  ASSERT_TRUE(s.LoadFromText(text, &error)) << error;
  EXPECT_EQ(s.xmlDic().at("designer_note"), "try 1.2 next");
  // The list length still equals its size key, so the added hotel_time_lv10 didn't lengthen it.
  EXPECT_EQ(static_cast<int>(s.hotel_time_lv().size()), s.lv_building_max());
}

TEST(EgyptState, ListLengthsFollowTheirSizeKeys) {
  // Five Hotel levels: suffixes 5.. are extra keys and ignored.
  std::string text = WithValue(ShippedText(), "lv_building_max", "5");
  EgyptState s;
  std::string error;
  ASSERT_TRUE(s.LoadFromText(text, &error)) << error;
  // With a size of 5 the suffixes 0 to 4 are used, and entry i must come from the key with suffix
  // i.
  ASSERT_EQ(s.hotel_time_lv().size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(s.hotel_time_lv()[i], std::stoi(s.xmlDic().at("hotel_time_lv" + std::to_string(i))));

  // Ten animal levels keep nine experience entries but ten of everything else.
  text = WithValue(ShippedText(), "lv_animal_max", "10");
  // Loads into the same table again. The lists must be replaced, not added to, or the experience
  // list would hold more than nine entries here.
  ASSERT_TRUE(s.LoadFromText(text, &error)) << error;
  EXPECT_EQ(s.animal_exp().size(), 9u);
  EXPECT_EQ(s.Skill_animal().at(AnimalType::Crocodile).size(), 10u);
  EXPECT_EQ(s.big_sun().size(), 10u);

  // Three animal levels read only three of each.
  text = WithValue(ShippedText(), "lv_animal_max", "3");
  ASSERT_TRUE(s.LoadFromText(text, &error)) << error;
  EXPECT_EQ(s.animal_exp().size(), 3u);
  EXPECT_EQ(s.Skill_animal().at(AnimalType::Cat).size(), 3u);
}

TEST(EgyptState, NumbersParseTheInvariantWay) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Covers spaces around the number, a plus sign, exponents and a missing digit on one side of the
  // point, which are accepted, and commas, inner spaces, hex and "nan", which are not. The value
  // is not looked at when ok is false.
  const Case floats[] = {{"1.5", true, 1.5f},    {" 1.15 ", true, 1.15f}, {"+2", true, 2.0f}, {"-0.25", false, 0},
                         {"1e3", true, 1000.0f}, {"2.5E-1", true, 0.25f}, {".5", true, 0.5f}, {"3.", true, 3.0f},
                         {"1,5", false, 0},      {"1.5.0", false, 0},     {"nan", false, 0},  {"0x10", false, 0},
                         {"", false, 0},         {"--1", false, 0},       {"1 5", false, 0}};
  const std::string shipped = ShippedText();
  for (const Case& c : floats) {
    SCOPED_TRACE(c.text);
    EgyptState s;
    std::string error;
    bool ok = s.LoadFromText(WithValue(shipped, "nile_per_gold", c.text), &error);
    EXPECT_EQ(ok, c.ok) << error;
    // A negative number reads as a number and is then refused as a value of the table.
    if (c.text[0] == '-' && c.text[1] != '-') EXPECT_NE(error.find("must not be negative"), std::string::npos) << error;
    // Compared exactly, since reading "1.15" must give the same float as the literal 1.15f.
    if (ok) EXPECT_EQ(s.nile_per_gold(), c.value);
  }
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  // 2147483647 is the largest int and loads; one more must be refused instead of wrapping. Forms
  // that the float reader takes, such as "1e2", are refused for an int.
  const IntCase ints[] = {{"12", true, 12},
                          {" 7\n", true, 7},
                          {"+5", true, 5},
                          {"-3", false, 0},
                          {"2147483647", true, 2147483647},
                          {"2147483648", false, 0},
                          {"1.0", false, 0},
                          {"1e2", false, 0},
                          {"0x1F", false, 0},
                          {"1 000", false, 0}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.text);
    EgyptState s;
    std::string error;
    bool ok = s.LoadFromText(WithValue(shipped, "time_daily", c.text), &error);
    EXPECT_EQ(ok, c.ok) << error;
    if (c.text[0] == '-') EXPECT_NE(error.find("must be positive"), std::string::npos) << error;
    if (ok) EXPECT_EQ(s.time_daily(), c.value);
  }
}

TEST(EgyptState, CommaDecimalLocaleDoesNotChangeParsing) {
  // The locale object takes over the facet, so it needs no delete. The call returns the previous
  // global locale, which is kept for restoring.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // A null argument only asks for the current name. It is copied into a string because later
  // setlocale calls may overwrite the returned text.
  std::string cBefore = std::setlocale(LC_ALL, nullptr);
  // The C library's locale too, when the machine has a comma-decimal one installed.
  bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8") ||
                 std::setlocale(LC_ALL, "fr_FR.UTF-8");
  if (cLocale) EXPECT_EQ(*std::localeconv()->decimal_point, ',');
  EgyptState s;
  std::string error;
  bool ok = s.LoadFromText(WithValue(ShippedText(), "pannel_module", "1.5"), &error);
  float module = s.pannel_module();
  float up = s.gold_product_up();
  // Both locales go back before the first ASSERT, since a failing one leaves the test at once and
  // later tests would run with comma decimals.
  std::setlocale(LC_ALL, cBefore.c_str());
  std::locale::global(before);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(module, 1.5f);
  EXPECT_EQ(up, 1.12f);
}

TEST(EgyptState, AttendanceWordsMapToRewardTypes) {
  std::string text = ShippedText();
  const char* words[] = {"gold", "sun", "gem", "ticket", "gold"};
  // Sets the five words in a known order, with "gold" at both ends, so the check covers repeats
  // and positions as well as the mapping. The word "sun" stands for the Solar reward.
  for (int i = 0; i < 5; ++i) text = WithValue(text, "attendance_type_" + std::to_string(i), words[i]);
  EgyptState s;
  std::string error;
  ASSERT_TRUE(s.LoadFromText(text, &error)) << error;
  std::vector<RewardType> want = {RewardType::Gold, RewardType::Solar, RewardType::Gem, RewardType::Ticket,
                                  RewardType::Gold};
  EXPECT_EQ(s.attendance_type(), want);
}

TEST(EgyptState, TableIsTheNodeAfterTheDeclaration) {
  std::string shipped = ShippedText();
  // The first text starts directly with the table, and the second has a comment between the
  // declaration and the table. In both, the node after the declaration isn't the table, so loading
  // is refused.
  std::string noDeclaration = shipped.substr(shipped.find("<sandreach_stat>"));
  std::string commentFirst = shipped;
  commentFirst.insert(commentFirst.find("<sandreach_stat>"), "<!-- tuned on Tuesday -->\n");
  for (const std::string& text : {noDeclaration, commentFirst}) {
    EgyptState s;
    std::string error;
    EXPECT_FALSE(s.LoadFromText(text, &error));
    EXPECT_NE(error.find("declaration"), std::string::npos) << error;
  }
  EgyptState s;
  std::string error;
  EXPECT_FALSE(s.LoadFromText("<?xml version=\"1.0\"?><a><b>", &error));
  EXPECT_NE(error.find(":1:"), std::string::npos) << error;
}

TEST(EgyptState, FailedReloadLeavesNothingBehind) {
  EgyptState s;
  int loadedCalls = 0;
  s.onLoaded = [&] { ++loadedCalls; };
  std::string error;
  // A good load comes first, so the checks after the failed one show that old values were cleared
  // and not just never set.
  ASSERT_TRUE(s.Parsing(SANDREACH_DATA_DIR, &error)) << error;
  EXPECT_EQ(loadedCalls, 1);
  EXPECT_FALSE(s.LoadFromText(WithoutKey(ShippedText(), "tap_up"), &error));
  EXPECT_FALSE(s.isLoaded());
  EXPECT_TRUE(s.xmlDic().empty());
  EXPECT_EQ(s.tap_default(), 0);
  // The callback runs after a successful load only, so the count stays at 1.
  EXPECT_EQ(loadedCalls, 1);
  EXPECT_FALSE(s.Parsing("no/such/folder", &error));
  EXPECT_NE(error.find("sandreach_stat0"), std::string::npos) << error;
}

TEST(EgyptState, FirstTableIsTheInstanceUntilDestroyed) {
  {
    // Locals are destroyed in reverse order, so second goes first and first, which holds Instance,
    // goes last. After the block the pointer must be null, which also lets a table in a later test
    // become the instance.
    EgyptState first;
    EgyptState second;
    EXPECT_EQ(EgyptState::Instance, &first);
    EXPECT_TRUE(first.IsInstance());
    EXPECT_FALSE(second.IsInstance());
  }
  EXPECT_EQ(EgyptState::Instance, nullptr);
}

// Times, amounts and prices below (or at) zero would make rewards ready at once or take from
// the player; every other value below zero is nonsense too. The message names key and line.
TEST(EgyptState, NegativeTimesAndAmountsAreRefusedNamingKeyAndLine) {
  struct Case {
    const char* key;
    const char* value;
    // The wording shows which rule applies: "must be positive" also refuses 0, as the gem_freetime
    // row shows, while "must not be negative" is for values where only those below zero are
    // refused.
    const char* says;
  };
  const Case cases[] = {
      {"time_daily", "-1440", "must be positive"},
      {"autotap_time", "-180", "must be positive"},
      {"gem_freetime", "0", "must be positive"},
      {"nile_amount_gold", "-30", "must be positive"},
      {"nile_reward_time", "-60", "must be positive"},
      {"gacha_cost0", "-200", "must be positive"},
      {"building_cost0_b3", "-15", "must be positive"},
      {"attendance_amount_4", "-100", "must be positive"},
      {"gold_product_up", "-1.12", "must not be negative"},
      {"small_gold0", "-2", "must not be negative"},
  };
  const std::string shipped = ShippedText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EgyptState s;
    std::string error;
    const std::string text = WithValue(shipped, c.key, c.value);
    EXPECT_FALSE(s.LoadFromText(text, &error));
    const auto at = static_cast<std::ptrdiff_t>(text.find(std::string("<") + c.key + ">"));
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    // Checks line and key as one piece, so a number from one place and a key from another can't
    // satisfy it together.
    EXPECT_NE(error.find(":" + std::to_string(line) + ": key '" + c.key + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}
