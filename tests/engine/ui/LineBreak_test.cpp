// Line breaking by each language's rules, on the texts the game ships and on made-up worst cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/Resources.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/TextRasterizer.h"

namespace {

using eng::TextRasterizer;

std::string Shipped(const std::string& code, const std::string& key) {
  pugi::xml_document doc;
  auto p = std::filesystem::path(SANDREACH_DATA_DIR) / "Localization" / ("sandreach_lang_" + code + ".xml");
  EXPECT_TRUE(doc.load_file(p.c_str())) << p;
  std::string text = doc.document_element().first_child().child(key.c_str()).text().as_string();
  EXPECT_FALSE(text.empty()) << code << " " << key;
  return text;
}

eng::TextStyle Style(const char* font, int width, int size = 30) {
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::TextStyle style;
  style.font = eng::FontAsset::Get(font);
  EXPECT_NE(style.font, nullptr) << font;
  style.pixelSize = size;
  style.maxWidth = width;
  return style;
}

std::vector<std::string> Wrap(const std::string& text, const char* font, int width, int size = 30) {
  return TextRasterizer::WrapLines(text, Style(font, width, size));
}

std::u32string U(const std::string& s) { return TextRasterizer::DecodeUtf8(s); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l;
  return out;
}

std::string WithoutSpaces(const std::string& s) {
  std::u32string u = U(s), out;
  for (char32_t c : u)
    if (c != U' ') out.push_back(c);
  return TextRasterizer::EncodeUtf8(out);
}

// Every line fits, nothing is lost or doubled, and no line starts or ends where the rules forbid.
void CheckLines(const std::string& text, const std::vector<std::string>& lines, const char* font, int width,
                const std::string& what, int size = 30) {
  SCOPED_TRACE(what + " at " + std::to_string(width) + " px");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(WithoutSpaces(Joined(lines)), WithoutSpaces(text));
  const std::u32string noStart = U"、。，．！？）」』】〕〉》ー…・：；,.!?)]}%ゃゅょっぁぃぅぇぉャュョッァィゥェォ";
  const std::u32string noEnd = U"（「『【〔〈《([{“‘«„";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u32string l = U(lines[i]);
    ASSERT_FALSE(l.empty());
    EXPECT_LE(TextRasterizer::Measure(lines[i], Style(font, 0, size)).x, width) << lines[i];
    if (i > 0)
      EXPECT_EQ(noStart.find(l.front()), std::u32string::npos) << "line starts with a closing mark: " << lines[i];
    if (i + 1 < lines.size())
      EXPECT_EQ(noEnd.find(l.back()), std::u32string::npos) << "line ends with an opener: " << lines[i];
  }
}

// No line boundary falls inside any of `words` that fits a line.
void KeepsWhole(const std::vector<std::string>& lines, const std::vector<std::string>& words, const char* font,
                int width, int size = 30) {
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string seam = lines[i] + "\x01" + lines[i + 1];
    for (const auto& w : words) {
      if (TextRasterizer::Measure(w, Style(font, 0, size)).x > width) continue;
      std::u32string uw = U(w);
      for (size_t k = 1; k < uw.size(); ++k) {
        std::string split =
            TextRasterizer::EncodeUtf8(uw.substr(0, k)) + "\x01" + TextRasterizer::EncodeUtf8(uw.substr(k));
        EXPECT_EQ(seam.find(split), std::string::npos)
            << "\"" << w << "\" is split: " << lines[i] << " / " << lines[i + 1];
      }
    }
  }
}

// The strings that broke in the popup (message box 650 px wide, 30 px letters), as they wrap now.
TEST(LineBreakTest, TheStringsThatBrokeWrapByTheirLanguagesRules) {
  // Was "ゲームを終了しますか？留守の間も村は働き続" / "けます。": a verb cut, three letters alone.
  EXPECT_EQ(Wrap(Shipped("ja", "Pop_Quit_txt"), "Japanese", 650),
            (std::vector<std::string>{"ゲームを終了しますか？", "留守の間も村は働き続けます。"}));
  // Was "...ストアで評価をお願いします。開発の励みにな" / "ります！".
  auto rating = Wrap(Shipped("ja", "Pop_Rating_Text"), "Japanese", 650);
  ASSERT_EQ(rating.size(), 3u);
  EXPECT_EQ(rating.back(), "お願いします。開発の励みになります！");
  // Was "...ระหว่างที่คุณไม่อ" / "ยู่": "ไม่อยู่" (not here) cut inside its second word.
  auto thai = Wrap(Shipped("th", "Pop_Quit_txt"), "Thai", 650);
  ASSERT_EQ(thai.size(), 2u);
  EXPECT_NE(thai.back().find("ไม่อยู่"), std::string::npos) << thai.back();

  // At every width the popup, a panel or a toast might give them, the rules hold.
  struct Case {
    const char* code;
    const char* key;
    const char* font;
    std::vector<std::string> words;  // words no line may split (Thai: single dictionary words)
  };
  const Case cases[] = {
      {"ja", "Pop_Quit_txt", "Japanese", {"留守", "働き続けます", "終了"}},
      {"ja", "Pop_Rating_Text", "Japanese", {"励み", "評価", "お願いします"}},
      {"th", "Pop_Quit_txt", "Thai", {"อยู่", "หมู่บ้าน", "ทำงาน", "ระหว่าง"}},
      {"th", "offlinegold_script", "Thai", {"อยู่", "โรงเตี๊ยม", "บ้าน", "ขยัน"}},
      {"th", "build_special1_info", "Thai", {"อยู่", "รางวัล", "ออฟไลน์"}},
      {"zh-Hans", "Pop_Quit_txt", "ChineseSimplified", {}},
      {"ko", "Pop_Quit_txt", "Default", {"종료하시겠습니까", "동안에도", "일합니다"}},
  };
  for (const Case& c : cases) {
    std::string text = Shipped(c.code, c.key);
    for (int width = 260; width <= 700; width += 55) {
      auto lines = Wrap(text, c.font, width);
      CheckLines(text, lines, c.font, width, std::string(c.code) + " " + c.key);
      KeepsWhole(lines, c.words, c.font, width);
      // Balanced: the last line is never a scrap left over from the line above.
      if (lines.size() >= 2) {
        size_t longest = 0;
        for (const auto& l : lines) longest = std::max(longest, U(l).size());
        EXPECT_GE(U(lines.back()).size() * 3, longest)
            << c.code << " " << c.key << " at " << width << ": " << lines.back();
      }
    }
  }
}

TEST(LineBreakTest, JapaneseAndChineseKeepTheLineStartAndEndRules) {
  // Small kana, the prolonged sound mark, closing marks and brackets in every position a line of
  // five or more characters could put them.
  const char* samples[][2] = {
      {"「建設」をタップしてください！ちょっとショッピング、チョコレートー。", "Japanese"},
      {"（ジェム）が足りません。ショップへ移動しますか？", "Japanese"},
      {"金币不足！请前往“商店”购买（宝石）。", "ChineseSimplified"},
      {"金幣不足！請前往「商店」購買（寶石）。", "ChineseTraditional"},
  };
  for (auto& s : samples)
    for (int width = 120; width <= 400; width += 13)
      CheckLines(s[0], Wrap(s[0], s[1], width, 24), s[1], width, s[0], 24);
  // With room for four characters, "！" takes the character before it down.
  auto lines = Wrap("金币不足！", "ChineseSimplified", 100, 24);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(TextRasterizer::EncodeUtf8(U(lines[1]).substr(U(lines[1]).size() - 1)), "！");
  EXPECT_GE(U(lines[1]).size(), 2u);
}

TEST(LineBreakTest, LatinLongWordsAndMixedScripts) {
  // Latin breaks at spaces and after hyphens, never inside a word that fits a line.
  std::string german = Shipped("de", "build_special1_info");
  for (int width = 200; width <= 650; width += 50) {
    auto lines = Wrap(german, "Default", width);
    CheckLines(german, lines, "Default", width, "de");
    KeepsWhole(lines, {"Dorfbewohner", "Herberge", "während"}, "Default", width);
  }
  auto ticket = Wrap("Gold- und Sonnenkraft-Zeitticket", "Default", 260, 30);
  CheckLines("Gold- und Sonnenkraft-Zeitticket", ticket, "Default", 260, "hyphens");
  EXPECT_EQ(ticket.back(), "Zeitticket") << "the compound breaks after its hyphen";
  // A word wider than the line is cut between letters, every piece fitting.
  const std::string longWord = "Donaudampfschifffahrtsgesellschaftskapitän";
  auto cut = Wrap(longWord, "Default", 160, 24);
  EXPECT_GE(cut.size(), 3u);
  CheckLines(longWord, cut, "Default", 160, "long word", 24);
  // A Thai word wider than the line is cut between letters, never before a mark or after a
  // leading vowel.
  auto thaiCut = Wrap("เจ้าหน้าที่เจ้าหน้าที่เจ้าหน้าที่", "Thai", 60, 24);
  EXPECT_GE(thaiCut.size(), 2u);
  for (size_t i = 1; i < thaiCut.size(); ++i) {
    char32_t first = U(thaiCut[i]).front(), last = U(thaiCut[i - 1]).back();
    EXPECT_FALSE(first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E))
        << thaiCut[i];
    EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44) << thaiCut[i - 1];
  }

  // Mixed scripts: numbers and unit letters stay whole beside CJK, Hangul and Thai.
  struct Mixed {
    const char* text;
    const char* font;
    std::vector<std::string> whole;
  };
  const Mixed mixed[] = {
      {"ゴールド生産量 Lv.12 +1.23A/秒、Sandreachの村で", "Japanese", {"1.23A", "Lv.12", "Sandreach"}},
      {"보석 250개를 사용해 Gold Time Ticket을(를) 구매하시겠습니까?",
       "Default",
       {"250개를", "사용해", "구매하시겠습니까"}},
      {"มีโอกาส 25% ที่รางวัลครั้งถัดไปจะเพิ่มเป็น 4 เท่า Lv.10", "Thai", {"25%", "รางวัล", "ครั้ง", "Lv.10"}},
      {"金币产量 12.48B/秒（Lv.7 阿拜多斯）", "ChineseSimplified", {"12.48B", "Lv.7"}},
  };
  for (const Mixed& m : mixed)
    for (int width = 120; width <= 520; width += 40) {
      auto lines = Wrap(m.text, m.font, width, 24);
      CheckLines(m.text, lines, m.font, width, m.text, 24);
      KeepsWhole(lines, m.whole, m.font, width, 24);
    }
}

// Explicit line breaks still start a new line, and each paragraph is balanced on its own.
TEST(LineBreakTest, ParagraphsWrapApart) {
  auto lines = Wrap("ゴールドが足りません！\nショップへ移動しますか？", "Japanese", 2000, 24);
  EXPECT_EQ(lines, (std::vector<std::string>{"ゴールドが足りません！", "ショップへ移動しますか？"}));
  EXPECT_EQ(Wrap("Build", "Default", 400).size(), 1u);
}

}  // namespace
