/*
 * Decides which language the game shows, loads that language's texts and hands out its font and
 * outline. Awake reads the scene data, installs the layout hook, picks the stored or the device
 * language and loads its file into the static table that LocalizationText searches. ChangeLanguage
 * stores the choice, reloads the table and only then runs the registered refresh actions, so their
 * lookups find the new texts. Codes are indexed by the language's number; fonts and outlines share
 * a different, shorter index, so those two lists must stay in step.
 */
#include "ui/LocalizationParsingManager.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "ui/LocalizationTextSetting.h"

namespace {
// Indexed by the LanguageType value, so the order must follow the enum: Chinese_Simplified is 3
// and gives "zh-Hans".
const char* kDefaultCodes[LocalizationParsingManager::kLanguageCount] = {"ko", "en", "ja", "zh-Hans", "zh-Hant", "de",
                                                                         "it", "es", "fr", "pt-BR",   "th",      "ru"};
// GetLocalFont picks by position: slot 0 serves the languages without a font of their own, 1 to 3
// Japanese and the two Chinese scripts, the last one Thai. A font added at the end would take
// Thai's place.
const char* kDefaultFonts[] = {"Default", "Japanese", "ChineseSimplified", "ChineseTraditional", "Thai"};

// All the text inside an entry, in document order: a translator's comment or CDATA part in the
// middle of a text must not cut it short.
std::string InnerText(pugi::xml_node node) {
  std::string out;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      out += InnerText(c);
  }
  return out;
}
}  // namespace

// Matching is exact, case included, so a name spelled differently ends up as English.
LocalizationParsingManager::LanguageType LocalizationParsingManager::DeviceLanguageToType(std::string_view s) {
  if (s == "Korean") return LanguageType::Korean;
  if (s == "Japanese") return LanguageType::Japanese;
  if (s == "ChineseSimplified") return LanguageType::Chinese_Simplified;
  if (s == "ChineseTraditional") return LanguageType::Chinese_Traditional;
  if (s == "German") return LanguageType::German;
  if (s == "Italian") return LanguageType::Italiano;
  if (s == "Spanish") return LanguageType::Spanish;
  if (s == "French") return LanguageType::French;
  if (s == "Portuguese") return LanguageType::Portugues;
  if (s == "Thai") return LanguageType::Thai;
  if (s == "Russian") return LanguageType::Russian;
  // English, plain "Chinese" without a script, and everything else.
  return LanguageType::English;
}

void LocalizationParsingManager::LoadSceneData() {
  localCode.assign(std::begin(kDefaultCodes), std::end(kDefaultCodes));
  std::vector<std::string> fontNames(std::begin(kDefaultFonts), std::end(kDefaultFonts));
  // One default outline per default font keeps the two lists equally long when the settings cannot
  // be read.
  outlineMaterial.assign(fontNames.size(), OutlineMaterial{});
  if (auto xml = eng::Resources::LoadText("UI/LocalizationSetting")) {
    pugi::xml_document doc;
    if (doc.load_string(xml->c_str())) {
      pugi::xml_node root = doc.child("LocalizationSetting");
      std::vector<std::string> codes;
      for (pugi::xml_node c : root.child("localCode").children("code")) codes.push_back(c.text().as_string());
      // Taken only with exactly 12 codes, because a list of another length could not be matched to
      // the enum; otherwise the defaults stay.
      if (codes.size() == static_cast<size_t>(kLanguageCount)) localCode = codes;
      std::vector<std::string> names;
      std::vector<OutlineMaterial> outlines;
      for (pugi::xml_node f : root.child("fonts").children("font")) {
        names.push_back(f.attribute("asset").as_string());
        OutlineMaterial m;
        // Without the attribute the struct's default width of 2.0 stays; likewise a colour that
        // does not parse leaves the default colour.
        m.width = f.attribute("outline").as_float(m.width);
        float c[4];
        if (eng::UILayout::ParseColor(f.attribute("outlineColor").as_string(), c)) m.color = {c[0], c[1], c[2], c[3]};
        outlines.push_back(m);
      }
      // Fonts and outlines are replaced together, since one index is used for both.
      if (!names.empty()) {
        fontNames = names;
        outlineMaterial = outlines;
      }
    }
  }
  fonts.clear();
  for (const auto& n : fontNames) fonts.push_back(eng::FontAsset::Get(n));
}

void LocalizationParsingManager::Awake() {
  LoadSceneData();
  LocalizationTextSetting::InstallLayoutHook();
  // The fallback -1 fails the range test below, so a missing setting and a stored number that is
  // no language both lead to the device language.
  int stored = eng::GetSettings().GetInt("LocalizationIndex", -1);
  if (stored >= 0 && stored < kLanguageCount) {
    currentLanguage_ = static_cast<LanguageType>(stored);
  } else {
    // Not stored: until the player picks a language, the device decides at every start.
    currentLanguage_ = DeviceLanguageToType(eng::GetDevice().SystemLanguage());
  }
  LoadLanguageFile();
}

namespace {

int LineAt(const std::string& text, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// The entries of a language file in file order, with their lines; faults are logged, naming the
// file and the line. nullopt when the file cannot be read as XML at all.
struct Entry {
  std::string key;
  std::string text;
  int line = 0;
};
// With `report` false the same reading is done without logging.
std::optional<std::vector<Entry>> ReadLanguageFile(const std::string& path, bool report) {
  auto text = eng::Resources::LoadText(path);
  if (!text) {
    if (report) eng::Log::Error("localisation file missing: " + path);
    return std::nullopt;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text->data(), text->size());
  if (!r) {
    if (report)
      eng::Log::Error("localisation file malformed: " + path + ":" + std::to_string(LineAt(*text, r.offset)) + ": " +
                      r.description());
    return std::nullopt;
  }
  // The root element, then its first group; each child of the group is key -> text.
  pugi::xml_node root = doc.first_child();
  while (root && root.type() != pugi::node_element) root = root.next_sibling();
  // pugixml lets a null node be walked like an empty one, so a root without a group yields an
  // empty list, not nullopt.
  pugi::xml_node group = root.first_child();
  while (group && group.type() != pugi::node_element) group = group.next_sibling();
  std::vector<Entry> out;
  for (pugi::xml_node e = group.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    Entry entry{e.name(), InnerText(e), LineAt(*text, e.offset_debug())};
    if (report) {
      // Only direct children are checked here, although InnerText also collects text from deeper
      // levels.
      for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        eng::Log::Warning("localisation file " + path + ":" + std::to_string(LineAt(*text, c.offset_debug())) +
                          ": key '" + entry.key + "' holds a nested element <" + c.name() +
                          ">; its text is read as part of the key's text");
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

// Rebuilds the table for currentLanguage_. It returns false when the file is missing or malformed,
// and true even if keys had to be filled in from English.
bool LocalizationParsingManager::LoadLanguageFile() {
  localXmlDic_.clear();
  // Set before the file is read, so ChangeFont uses the new language's font even if loading fails.
  currentLightFont = GetLocalFont(currentLanguage_);
  const std::string code = LanguageToLocalCode(currentLanguage_);
  const std::string path = "Localization/sandreach_lang_" + code;
  auto entries = ReadLanguageFile(path, true);
  if (!entries) return false;
  std::unordered_map<std::string, int> lineOf;
  for (const Entry& e : *entries) {
    auto [it, added] = localXmlDic_.emplace(e.key, e.text);
    if (added) {
      lineOf.emplace(e.key, e.line);
      continue;
    }
    eng::Log::Warning("localisation file " + path + ":" + std::to_string(e.line) + ": key '" + e.key +
                      "' repeats the key of line " + std::to_string(lineOf[e.key]) + "; the first (line " +
                      std::to_string(lineOf[e.key]) + ") is used");
  }
  // Every key English has must be there; a missing one shows its English text meanwhile.
  if (code != "en") {
    // Read without reporting: faults in the English file are logged when English itself is the
    // loaded language.
    if (auto english = ReadLanguageFile("Localization/sandreach_lang_en", false)) {
      std::string missing;
      int count = 0;
      for (const Entry& e : *english) {
        // As each missing key is added at once, a key repeated in the English file is counted only
        // the first time.
        if (localXmlDic_.count(e.key)) continue;
        localXmlDic_.emplace(e.key, e.text);
        // Names at most 20 keys but counts them all: with 23 missing, the warning gives the number
        // 23, 20 names and ", ...".
        if (count++ < 20) missing += (missing.empty() ? "" : ", ") + e.key;
      }
      if (count > 0)
        eng::Log::Warning("localisation file " + path + " lacks " + std::to_string(count) + " key(s) of English (" +
                          missing + (count > 20 ? ", ..." : "") + "); their English text is shown");
    }
  }
  return true;
}

// Returns a copy, so the result outlasts a later reload of the table. The map is searched by
// std::string, hence the conversion of the key.
std::optional<std::string> LocalizationParsingManager::LocalizationText(std::string_view key) const {
  auto it = localXmlDic_.find(std::string(key));
  if (it == localXmlDic_.end()) return std::nullopt;
  return it->second;
}

// The order matters: the language is set before loading, which derives the file name from it, and
// loading precedes the refreshes, which read the table.
void LocalizationParsingManager::ChangeLanguage(LanguageType lang) {
  localXmlDic_.clear();
  currentLanguage_ = lang;
  eng::Settings& s = eng::GetSettings();
  s.SetInt("LocalizationIndex", static_cast<int>(lang));
  // A failed save is only logged; the language still changes for this run.
  if (!s.Save()) eng::Log::Warning("could not store the language choice");
  LoadLanguageFile();
  // Texts may register or unregister while refreshing; run the list as it stood.
  auto actions = onLanguageChange_;
  // The copied list shares ownership of the functions, so one that is unregistered during the loop
  // is not destroyed while it runs.
  for (const auto& a : actions)
    if (a && *a) (*a)();
}

// A number outside the code list falls back to "en", so the file path built from it names the
// English file.
std::string LocalizationParsingManager::LanguageToLocalCode(LanguageType lang) const {
  int i = static_cast<int>(lang);
  if (i < 0 || i >= static_cast<int>(localCode.size())) return "en";
  return localCode[i];
}

// Japanese and the two Chinese languages are 2 to 4 in the enum and 1 to 3 in the font list, hence
// the minus one: Chinese_Traditional, 4, takes slot 3. Thai takes the last slot, the rest slot 0.
const eng::FontAsset* LocalizationParsingManager::GetLocalFont(LanguageType lang) const {
  if (fonts.empty()) return eng::FontAsset::DefaultFont();
  int i = 0;
  switch (lang) {
    case LanguageType::Japanese:
    case LanguageType::Chinese_Simplified:
    case LanguageType::Chinese_Traditional: i = static_cast<int>(lang) - 1; break;
    case LanguageType::Thai: i = static_cast<int>(fonts.size()) - 1; break;
    default: i = 0;
  }
  // A settings file may list fewer fonts than the slots used above, so the index is held within
  // the list.
  i = std::clamp(i, 0, static_cast<int>(fonts.size()) - 1);
  return fonts[i] ? fonts[i] : eng::FontAsset::DefaultFont();
}

// Gives a text the current font and, if asked, the matching outline. Without isOutline the text's
// outline values are left as they were.
void LocalizationParsingManager::ChangeFont(eng::Text* text, bool isOutline) const {
  if (!text) return;
  text->SetFont(currentLightFont);
  if (!isOutline || outlineMaterial.empty()) return;
  int i = 0;
  // The same choice of slot as in GetLocalFont; change both together, or a language's outline will
  // belong to another font.
  switch (currentLanguage_) {
    case LanguageType::Japanese:
    case LanguageType::Chinese_Simplified:
    case LanguageType::Chinese_Traditional: i = static_cast<int>(currentLanguage_) - 1; break;
    case LanguageType::Thai: i = static_cast<int>(fonts.size()) - 1; break;
    default: i = 0;
  }
  i = std::clamp(i, 0, static_cast<int>(outlineMaterial.size()) - 1);
  text->outlineWidth = outlineMaterial[i].width;
  text->outlineColor = outlineMaterial[i].color;
}

void LocalizationParsingManager::AddOnLocalization(const RefreshAction& action) {
  if (action) onLanguageChange_.push_back(action);
}

// Compares the shared pointers, not what the functions do, so the caller must pass the very
// pointer it registered. An unknown one is ignored.
void LocalizationParsingManager::DeleteOnLocalization(const RefreshAction& action) {
  auto it = std::find(onLanguageChange_.begin(), onLanguageChange_.end(), action);
  if (it != onLanguageChange_.end()) onLanguageChange_.erase(it);
}
