/*
 * Checks how the game's texts follow the language: which one a start picks, how a switch refreshes
 * texts already shown, and whether language files and fonts are complete. A test opens stored
 * settings, builds an Env, for some tests with a given device language, and has it make the
 * manager before any text exists. A text component registers its steps, such as key, replacement
 * or suffix, and ChangeLanguage runs them again; that is why tests switch the language and then
 * simply read the same text. Two tests point the data root at a temporary directory with small
 * files of their own and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"

namespace {

using Lang = LocalizationParsingManager::LanguageType;

// Sets the key field without showing anything: the text appears once Initialize or a step such as
// ChangeKey or TextSplit runs. The Text component is added first, as the setting writes into the
// one on its own object.
LocalizationTextSetting* MakeText(const std::string& name, const std::string& key = "") {
  auto* go = eng::GameObject::Create(name);
  go->AddComponent<eng::Text>();
  auto* s = go->AddComponent<LocalizationTextSetting>();
  s->key = key;
  return s;
}

std::string Shown(LocalizationTextSetting* s) { return s->text()->text(); }

TEST(LocalizationTest, DeviceLanguageMapsAndOnlyThePlayersChoiceIsStored) {
  uitest::StoredSettings stored;
  {
    // Swedish is not among the game's languages, so the start falls back to English.
    uitest::Env env("Swedish");
    auto* m = env.MakeManager();
    EXPECT_EQ(m->currentLanguage(), Lang::English);
    EXPECT_EQ(*m->LocalizationText("Button_Yes"), "Yes");
    // A language taken from the device is not written down. Storing it here would make the
    // fallback look like the player's own choice at the next start.
    EXPECT_FALSE(eng::GetSettings().HasKey("LocalizationIndex"));
    m->ChangeLanguage(Lang::German);
    EXPECT_EQ(*m->LocalizationText("Button_Yes"), "Ja");
  }
  stored.Reopen();  // a new start, on a device still set to Swedish
  {
    // The device would again give English, so German can come just from the stored choice.
    uitest::Env env("Swedish");
    EXPECT_EQ(env.MakeManager()->currentLanguage(), Lang::German);
  }
  // The device table, plain Chinese included.
  struct Case {
    const char* device;
    Lang lang;
  } cases[] = {{"Korean", Lang::Korean},
               {"Japanese", Lang::Japanese},
               {"ChineseSimplified", Lang::Chinese_Simplified},
               {"ChineseTraditional", Lang::Chinese_Traditional},
               {"German", Lang::German},
               {"Italian", Lang::Italiano},
               {"Spanish", Lang::Spanish},
               {"French", Lang::French},
               {"Portuguese", Lang::Portugues},
               {"Thai", Lang::Thai},
               {"Russian", Lang::Russian},
               {"English", Lang::English},
               {"Chinese", Lang::English},
               {"Unknown", Lang::English}};
  for (const Case& c : cases) EXPECT_EQ(LocalizationParsingManager::DeviceLanguageToType(c.device), c.lang) << c.device;
}

TEST(LocalizationTest, LiveSwitchRebuildsAnOpenDialogueInTheNewLanguageAndFont) {
  uitest::StoredSettings stored;
  uitest::Env env("English");
  auto* m = env.MakeManager();
  auto* box = MakeText("NPC_Text");
  box->ChangeKey("Tutorial_txt_0");
  auto* title = MakeText("Title", "Pop_Quit");
  // The title got its key through the field, so it needs this call to show and register; the box
  // did both in ChangeKey.
  title->Initialize();
  EXPECT_EQ(Shown(box), "Welcome, young pharaoh! The sands along the Nile are waiting for a new kingdom.");
  EXPECT_EQ(box->text()->font(), eng::FontAsset::Get("Default"));

  m->ChangeLanguage(Lang::Japanese);
  EXPECT_EQ(Shown(box), *m->LocalizationText("Tutorial_txt_0"));
  // The check above would also hold if both sides had stayed English. A word in Japanese script
  // shows that the table really changed.
  EXPECT_NE(Shown(box).find("ファラオ"), std::string::npos);
  EXPECT_EQ(box->text()->font(), eng::FontAsset::Get("Japanese"));
  EXPECT_EQ(Shown(title), "ゲーム終了");
  EXPECT_TRUE(box->text()->MissingGlyphs().empty());

  // A destroyed text leaves the list; the next switch does not reach it.
  std::size_t before = m->registeredCount();
  eng::GameObject::Destroy(title->gameObject());
  // Destroy takes effect with the frame, so the count is read after this step.
  env.app->Step();
  EXPECT_EQ(m->registeredCount(), before - 1);
  m->ChangeLanguage(Lang::Thai);
  // The Thai font is found as the last of the list, not at a fixed place.
  EXPECT_EQ(box->text()->font(), m->fonts.back());
}

TEST(LocalizationTest, TwoPlaceholdersInEveryLanguage) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  auto* t = MakeText("MissionText");
  t->ChangeKey("quest3_Mission");
  // The two lists are paired by position: "*" becomes "3" and "@" becomes "25". The step is
  // registered, so it runs again on each switch in the loop.
  t->ReplaceLocalizationText(std::vector<std::string>{"*", "@"}, std::vector<std::string>{"3", "25"});
  for (int i = 0; i < LocalizationParsingManager::kLanguageCount; ++i) {
    m->ChangeLanguage(static_cast<Lang>(i));
    // The table keeps the raw entry with its placeholders; the replacement touches just the shown
    // text.
    std::string raw = *m->LocalizationText("quest3_Mission");
    size_t star = raw.find('*'), at = raw.find('@');
    ASSERT_NE(star, std::string::npos) << i;
    ASSERT_NE(at, std::string::npos) << i;
    // The expected text is built from this language's own entry, because the order of the two
    // placeholders may differ between languages.
    std::string expect = raw;
    expect.replace(expect.find('*'), 1, "3");
    expect.replace(expect.find('@'), 1, "25");
    EXPECT_EQ(Shown(t), expect) << "language " << i;
  }
}

TEST(LocalizationTest, MissingKeyKeepsTheTextAndLogsObjectAndKey) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  auto* t = MakeText("AlertText");
  t->ChangeKey("cost_info0");
  ASSERT_EQ(Shown(t), "Not enough gold!");
  // Kept to show that the failed ChangeKey leaves the old steps registered, so a later switch
  // still refreshes the old text.
  auto action = t->onLocalizationAction();
  eng::Log::ClearRecent();
  t->ChangeKey("no_such_key");
  EXPECT_EQ(Shown(t), "Not enough gold!");
  EXPECT_TRUE(eng::Log::RecentContains("AlertText || key : no_such_key"));
  EXPECT_EQ(t->onLocalizationAction(), action);  // nothing new registered
  // An unknown key gives no value at all, which callers can tell from an entry that is empty.
  EXPECT_FALSE(m->LocalizationText("no_such_key").has_value());
}

TEST(LocalizationTest, AnEntrysTextIsAllTheTextInsideIt) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  const auto dir = uitest::TempDir("lang");
  std::filesystem::create_directories(dir / "Localization");
  {
    std::ofstream f(dir / "Localization" / "sandreach_lang_en.xml");
    // The entry is put together from its pieces: "Gold ", nothing for the comment, "x", the CDATA
    // part taken literally as "<*>", then " more".
    f << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n  <Texts>\n"
         "    <a>Gold <!-- unit -->x<![CDATA[<*>]]> more</a>\n    <b>plain</b>\n  </Texts>\n</Localization>\n";
  }
  eng::Resources::SetDataRoot(dir);
  m->ChangeLanguage(Lang::English);
  // The entries are in memory once ChangeLanguage returns, so the root can go back and the
  // directory can be removed before they are read. Left in place, the root would send later tests
  // to a directory that is gone.
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(m->LocalizationText("a").value_or("?"), "Gold x<*> more");
  EXPECT_EQ(m->LocalizationText("b").value_or("?"), "plain");
}

// Faults of a language file are reported at load with the file and line; nothing else of the
// file is lost, and a key it lacks shows its English text.
TEST(LocalizationTest, LanguageFileFaultsAreReportedAtLoad) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  // logged is a part of the message to look for. key may be null, which skips the check of the
  // text, as for the malformed file.
  struct Case {
    const char* name;
    const char* german;  // the entries of the German file
    const char* logged;
    const char* key;  // then this key reads as
    const char* text;
  };
  const Case cases[] = {
      {"malformed", "    <a>Gold</b>\n", "sandreach_lang_de:4: ", nullptr, nullptr},
      {"repeated key", "    <a>Erste</a>\n    <a>Zweite</a>\n    <b>B</b>\n    <c>C</c>\n",
       "sandreach_lang_de:5: key 'a' repeats the key of line 4; the first (line 4) is used", "a", "Erste"},
      {"nested key", "    <a>A</a>\n    <b>Gold <i>kursiv</i></b>\n    <c>C</c>\n",
       "sandreach_lang_de:5: key 'b' holds a nested element <i>", "b", "Gold kursiv"},
      {"missing key", "    <a>A</a>\n    <b>B</b>\n", "sandreach_lang_de lacks 1 key(s) of English (c)", "c",
       "English c"},
  };
  const auto dir = uitest::TempDir("langfaults");
  std::filesystem::create_directories(dir / "Localization");
  const char* head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n  <Texts>\n";
  const char* tail = "  </Texts>\n</Localization>\n";
  // English has a, b and c, so a German file with just a and b lacks exactly c and shows "English
  // c" for it.
  std::ofstream(dir / "Localization" / "sandreach_lang_en.xml")
      << head << "    <a>English a</a>\n    <b>English b</b>\n    <c>English c</c>\n"
      << tail;
  eng::Resources::SetDataRoot(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The German file is overwritten for each case. From the second case on German is already the
    // current language, so ChangeLanguage has to read the file again even then.
    std::ofstream(dir / "Localization" / "sandreach_lang_de.xml", std::ios::trunc) << head << c.german << tail;
    // Cleared for each case, so that a message from the one before cannot satisfy the check.
    eng::Log::ClearRecent();
    m->ChangeLanguage(Lang::German);
    EXPECT_TRUE(eng::Log::RecentContains(c.logged));
    if (c.key) EXPECT_EQ(m->LocalizationText(c.key).value_or("?"), c.text);
  }
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  std::filesystem::remove_all(dir);
}

TEST(LocalizationTest, ShippedLanguageFilesLoadWithoutFaults) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  for (int i = 0; i < LocalizationParsingManager::kLanguageCount; ++i) {
    SCOPED_TRACE(i);
    eng::Log::ClearRecent();
    m->ChangeLanguage(static_cast<Lang>(i));
    // Relies on the loader's fault messages containing this phrase; change the two together.
    EXPECT_FALSE(eng::Log::RecentContains("localisation file"));
  }
}

TEST(LocalizationTest, ChainedStepsRunInOrderAndFontStepsOverride) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  auto* t = MakeText("Label");
  t->ChangeKey("animal2_name");
  // Steps add up in the order of the calls: the name, then " x3", then " & " with a second name.
  // After the switch the whole chain runs again, so both names change while the fixed parts stay.
  t->AddWordBehind(" x3");
  EXPECT_EQ(Shown(t), "Great Dane x3");
  t->TextConnect("animal3_name", " & ");
  EXPECT_EQ(Shown(t), "Great Dane x3 & Wolf");
  t->ChangeFont(Lang::Korean);
  m->ChangeLanguage(Lang::Russian);
  EXPECT_EQ(Shown(t), "Немецкий дог x3 & Волк");
  EXPECT_EQ(t->text()->font(), m->GetLocalFont(Lang::Korean));
  // ChangeKey sets the whole text, so the suffix and the joined name from before are dropped and
  // do not come back with the next switch.
  t->ChangeKey("Pop_Rating");  // a whole-text step starts a new chain
  EXPECT_EQ(Shown(t), "Нравится Sandreach?");
  t->AddWordFront("> ");
  EXPECT_EQ(Shown(t), "> Нравится Sandreach?");

  auto* split = MakeText("Split");
  split->key = "Pop_Save_txt";
  // Cuts the entry at each '.' and keeps part 0, the text before the first one. The "*" and "@"
  // stay visible below, as no replacement step was added.
  split->TextSplit('.', 0);
  m->ChangeLanguage(Lang::English);
  EXPECT_EQ(Shown(split), "A cloud save from * @ already exists");

  int calls = 0;
  // The callback runs once on being set and again on each switch, which gives the counts 1 and 2.
  split->ChangeAction([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  m->ChangeLanguage(Lang::French);
  EXPECT_EQ(calls, 2);
}

TEST(LocalizationTest, FontRuleAndThaiIsAlwaysLast) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  ASSERT_EQ(m->fonts.size(), 5u);
  EXPECT_EQ(m->GetLocalFont(Lang::Korean), m->fonts[0]);
  // Korean and Russian share the first font.
  EXPECT_EQ(m->GetLocalFont(Lang::Russian), m->fonts[0]);
  EXPECT_EQ(m->GetLocalFont(Lang::Japanese), m->fonts[1]);
  EXPECT_EQ(m->GetLocalFont(Lang::Chinese_Simplified), m->fonts[2]);
  EXPECT_EQ(m->GetLocalFont(Lang::Chinese_Traditional), m->fonts[3]);
  EXPECT_EQ(m->GetLocalFont(Lang::Thai), m->fonts[4]);
  // Two more fonts make seven, and Thai moves from index 4 to 6. Code that adds fonts therefore
  // has to keep Thai at the end.
  m->fonts.push_back(eng::FontAsset::Get("Default"));
  m->fonts.push_back(eng::FontAsset::Get("Thai"));
  EXPECT_EQ(m->GetLocalFont(Lang::Thai), m->fonts[6]);
  EXPECT_EQ(m->LanguageToLocalCode(Lang::Portugues), "pt-BR");
}

}  // namespace

#include "ui/LocalizedTextElement.h"

namespace {

TEST(LocalizationTest, CoreTextElementsDriveLocalisedTexts) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  auto* t = MakeText("ProductText");
  LocalizedTextElement element(t);
  // The two values fill the entry's placeholders and are kept with the step, so the Korean text
  // below gets the same 3 and 25.
  element.SetLocalized("Mark_time", "3", "25");
  EXPECT_EQ(Shown(t), "3 h 25 min");
  m->ChangeLanguage(Lang::Korean);
  EXPECT_EQ(Shown(t), "3시간 25분");
  // A plain text takes the place of the localised steps. If they stayed registered, the switch to
  // German would write the time text over "1.23A".
  element.SetText("1.23A");
  m->ChangeLanguage(Lang::German);
  EXPECT_EQ(Shown(t), "1.23A");
  EXPECT_FALSE(element.isLocalized);
}

}  // namespace

#include "engine/ui/TextRasterizer.h"

namespace {

// The shipped fonts are cut down to the texts: every text of every language must still be
// drawable by its language's font (a character left out would show as a box).
TEST(LocalizationTest, EveryTextIsCoveredByItsLanguagesFont) {
  uitest::StoredSettings stored;
  uitest::Env env;
  auto* m = env.MakeManager();
  for (int i = 0; i < LocalizationParsingManager::kLanguageCount; ++i) {
    auto lang = static_cast<Lang>(i);
    // The table read below holds just the current language, so each language has to be loaded
    // before its texts are walked through.
    m->ChangeLanguage(lang);
    const eng::FontAsset* font = m->GetLocalFont(lang);
    ASSERT_NE(font, nullptr);
    for (const auto& [key, text] : LocalizationParsingManager::localXmlDic()) {
      auto missing = eng::TextRasterizer::MissingGlyphs(text, font);
      // Names the language, the key and the first missing character as a hexadecimal code point,
      // enough to add it to that font.
      EXPECT_TRUE(missing.empty()) << m->LanguageToLocalCode(lang) << " " << key << ": U+" << std::hex
                                   << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
    }
  }
}

}  // namespace

#include "ui/CICanvasController.h"
#include "ui/LoadingOverlayView.h"

namespace {

// The loading line is spoken to in English with its dots ("LOADING.."); it shows the language's
// word with the same dots, in the language's font, and follows a switch while it is up.
TEST(LocalizationTest, LoadingLineComesFromTheLanguageTable) {
  uitest::StoredSettings stored;
  uitest::Env env("Japanese");
  auto* m = env.MakeManager();
  LoadingOverlayView view = LoadingOverlayView::Create();
  auto* line = view.root->FindChild("Plate/LoadingText")->GetComponent<eng::Text>();
  view.SetCanvasEnabled(true);
  // Callers pass the English word with its dots; the word is looked up in the table and the dots
  // are put behind the result.
  view.SetLoadingText("LOADING");
  EXPECT_EQ(line->text(), "読み込み中");
  EXPECT_EQ(line->font(), eng::FontAsset::Get("Japanese"));
  view.SetLoadingText("LOADING..");
  EXPECT_EQ(line->text(), "読み込み中..");
  // The two dots have to outlive the switch, although the caller does not set the text again.
  m->ChangeLanguage(Lang::Russian);
  EXPECT_EQ(line->text(), "ЗАГРУЗКА..");
  m->ChangeLanguage(Lang::English);
  EXPECT_EQ(line->text(), "LOADING..");
  view.SetLoadingText("LOADING.");
  EXPECT_EQ(line->text(), "LOADING.");
  // Every language has its own word, and its font can draw it.
  for (int i = 0; i < LocalizationParsingManager::kLanguageCount; ++i) {
    auto lang = static_cast<Lang>(i);
    m->ChangeLanguage(lang);
    EXPECT_TRUE(line->MissingGlyphs().empty()) << m->LanguageToLocalCode(lang);
    // The line was last set with one dot, so an entry left in English would read exactly
    // "LOADING.".
    if (lang != Lang::English) EXPECT_NE(line->text(), "LOADING.") << m->LanguageToLocalCode(lang);
  }
  eng::GameObject::Destroy(view.root);

  // The title card's loading line too.
  m->ChangeLanguage(Lang::Thai);
  // Created after the switch to Thai, so the card has to pick up the current language as it is
  // built and not just react to a later change.
  auto* title = eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>();
  title->SetOnOffUI(true);
  ASSERT_NE(title->loadingText(), nullptr);
  EXPECT_EQ(title->loadingText()->text(), "กำลังโหลด");
  EXPECT_EQ(title->loadingText()->font(), eng::FontAsset::Get("Thai"));
}

}  // namespace
