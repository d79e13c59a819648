/*
 * Checks that the translation tables agree with one another and hold the keys in use. LoadLanguage
 * reads one XML table into a map, and the first test compares each listed language with English in
 * both directions. The second gathers keys from the C++ sources, the layout files and a
 * handwritten list of number-built names, then looks them up in English alone; the first test
 * carries that result over to the other languages. Only files are read, and no part of the game
 * runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <pugixml.hpp>

namespace {

namespace fs = std::filesystem;

// Each code completes the file name sandreach_lang_<code>.xml. A language left out of this list is
// not checked.
const char* kCodes[] = {"ko", "en", "ja", "zh-Hans", "zh-Hant", "de", "it", "es", "fr", "pt-BR", "th", "ru"};

std::map<std::string, std::string> LoadLanguage(const std::string& code) {
  std::map<std::string, std::string> table;
  pugi::xml_document doc;
  fs::path p = fs::path(SANDREACH_DATA_DIR) / "Localization" / ("sandreach_lang_" + code + ".xml");
  EXPECT_TRUE(doc.load_file(p.c_str())) << p;
  // The element name is the key and its content the text. If the file did not load, the failure is
  // recorded and the loop finds nothing, so the table comes back empty.
  for (pugi::xml_node e : doc.document_element().first_child().children()) {
    // emplace keeps the first text and reports false for a repeated key.
    EXPECT_TRUE(table.emplace(e.name(), e.text().as_string()).second) << code << ": " << e.name() << " twice";
  }
  return table;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Keys named in code: the first argument of the calls that take a key, and every quoted
// argument of the calls that take several.
std::set<std::string> KeysInCode() {
  std::set<std::string> keys;
  // The literal must be the whole argument: ChangeKey("a") and ChangeKey("a", b) match,
  // ChangeKey("a" + n) does not.
  const std::regex single(
      R"re((?:ChangeKey|LocalizationText|SetLocalized|SetNegativeButton_ChangeKey|TextConnect)\(\s*"([^"]+)"\s*[,)])re");
  // Captures the arguments up to the first ");" with no semicolon in between, so keys placed after
  // a statement inside a lambda are not seen.
  const std::regex multi(R"re((?:SetOnUI_ChangeKey|Confirm|YesNo)\(([^;]*?)\);)re");
  // Whole arguments only: a literal that is glued to a number ("build_town" + i) is a family.
  const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_-]*)"\s*(?:,|$))re");
  for (const char* folder : {"core", "player", "ui", "game", "world", "animals", "quests", "shop"}) {
    fs::path dir = fs::path(SANDREACH_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      std::string src = ReadFile(f.path());
      for (std::sregex_iterator it(src.begin(), src.end(), single), end; it != end; ++it) keys.insert((*it)[1]);
      for (std::sregex_iterator it(src.begin(), src.end(), multi), end; it != end; ++it) {
        // A named copy, because the iterators of the inner loop point into it.
        std::string args = (*it)[1];
        for (std::sregex_iterator a(args.begin(), args.end(), literal); a != end; ++a) keys.insert((*a)[1]);
      }
    }
  }
  return keys;
}

std::set<std::string> KeysInLayouts() {
  std::set<std::string> keys;
  fs::path dir = fs::path(SANDREACH_DATA_DIR) / "UI";
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    // A layout that does not parse adds no keys and fails nothing here.
    if (!doc.load_file(f.path().c_str())) continue;
    for (pugi::xpath_node n : doc.select_nodes("//text[@key]")) keys.insert(n.node().attribute("key").as_string());
  }
  return keys;
}

// Keys the game builds from a number.
std::set<std::string> KeyFamilies() {
  std::set<std::string> keys;
  // Adds build_town0_name to build_town9_info. The limits in these loops are fixed by hand, so a
  // new building or animal needs a higher one.
  for (int i = 0; i < 10; ++i)
    keys.insert({"build_town" + std::to_string(i) + "_name", "build_town" + std::to_string(i) + "_info"});
  for (int i = 0; i < 11; ++i)
    keys.insert({"build_special" + std::to_string(i) + "_name", "build_special" + std::to_string(i) + "_info"});
  for (int i = 0; i < 8; ++i)
    keys.insert({"animal" + std::to_string(i) + "_name", "animal" + std::to_string(i) + "_txt"});
  for (const char* k : {"Lang_Kor", "Lang_Eng", "Lang_Jpn", "Lang_Zh-Hans", "Lang_Zh-Hant", "Lang_Ger", "Lang_IT",
                        "Lang_Spn", "Lang_Frn", "Lang_Por-Br", "Lang_Tie", "Lang_Rus", "cost_info0", "cost_info1",
                        "cost_info2", "cost_info3", "cost_info4"})
    keys.insert(k);
  return keys;
}

TEST(TextKeysTest, EveryLanguageHasEveryKeyAndKeepsThePlaceholders) {
  auto english = LoadLanguage("en");
  // A nearly empty English table would let the loops below pass with little to compare.
  ASSERT_GT(english.size(), 150u);
  for (const char* code : kCodes) {
    auto table = LoadLanguage(code);
    for (const auto& [key, text] : english) {
      auto it = table.find(key);
      if (it == table.end()) {
        ADD_FAILURE() << code << " lacks " << key;
        // The iterator is at the end here and must not be read below.
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << code << ": " << key << " is empty";
      for (char mark : {'*', '@'}) {
        // Only the number of marks is compared, so a translation may move them but not drop or add
        // one.
        auto count = [mark](const std::string& s) { return std::count(s.begin(), s.end(), mark); };
        EXPECT_EQ(count(it->second), count(text))
            << code << ": " << key << " changes the '" << mark << "' placeholders";
      }
    }
    for (const auto& [key, text] : table)
      EXPECT_TRUE(english.count(key)) << code << " has " << key << " that English lacks";
  }
}

TEST(TextKeysTest, EveryKeyUsedByCodeOrDataExists) {
  auto english = LoadLanguage("en");
  std::set<std::string> used = KeysInCode();
  for (const auto& k : KeysInLayouts()) used.insert(k);
  for (const auto& k : KeyFamilies()) used.insert(k);
  // A key known to be in the code: a wrong source folder would otherwise give an empty scan that
  // passes.
  ASSERT_TRUE(used.count("Pop_Quit")) << "the scan found no keys in code";
  for (const auto& key : used) EXPECT_TRUE(english.count(key)) << "no text for key " << key;
}

}  // namespace
