#pragma once
// A font as the interface uses it: an ordered list of faces, one per script. Each character is
// drawn with the first face that has it, so a Korean text with "Lv." in it takes the Hangul
// from the Korean face and the Latin letters from Noto Sans. Assets are packaged resources
// "Font/<name>" (a small XML file naming the faces), loaded once and kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FontFace {
  std::string file;    // resource path of the font file ("Font/NotoSans-Subset")
  std::string script;  // ISO 15924 script for shaping ("Thai"); empty leaves it to the shaper
  int faceIndex = 0;   // face inside a collection file
};

class FontAsset {
 public:
  std::string name;
  std::vector<FontFace> faces;
  // BCP 47 language of the texts drawn with it ("ja", "th"); lines break by that language's
  // rules. Empty: the rules every language shares.
  std::string language;

  // The asset "Font/" + name, or null when it is missing or malformed (logged).
  static const FontAsset* Get(std::string_view name);
  // The asset every text starts with until something gives it another ("Default").
  static const FontAsset* DefaultFont();
  // Parses an asset description (tests and tools).
  static std::unique_ptr<FontAsset> Parse(std::string_view name, std::string_view xml);
  // Forgets loaded assets (tests that change the data root).
  static void ClearCache();
};

}  // namespace eng
