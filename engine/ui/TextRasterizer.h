#pragma once
// Turns a text into pixels: picks a face per character from the font asset, shapes each run
// with HarfBuzz (through SDL_ttf), wraps lines where the font's language allows a break (ICU's
// line rules: Thai between dictionary words, Japanese and Chinese by their strict line-start and
// line-end rules, Korean between words), balances short paragraphs so their last line is not
// left with a word or two, and draws an optional outline under the letters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class FontAsset;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  const FontAsset* font = nullptr;
  int pixelSize = 24;
  glm::vec4 color{1.0f};
  int outlinePixels = 0;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  TextAlign align = TextAlign::Center;
  // Wrap lines longer than this (pixels); 0 never wraps (explicit line breaks still apply).
  int maxWidth = 0;
  float lineSpacing = 1.0f;
};

struct RasterText {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
  int lines = 0;
  // Characters no face of the font has (they would show as boxes).
  std::vector<char32_t> missing;
};

class TextRasterizer {
 public:
  static RasterText Render(std::string_view utf8, const TextStyle& style);
  // Width and height the text would take, without drawing it.
  static glm::ivec2 Measure(std::string_view utf8, const TextStyle& style);
  // The lines the text breaks into (UTF-8), as Render would draw them.
  static std::vector<std::string> WrapLines(std::string_view utf8, const TextStyle& style);
  // Characters of the text that no face of the font has.
  static std::vector<char32_t> MissingGlyphs(std::string_view utf8, const FontAsset* font);
  // Closes every opened face (tests, shutdown).
  static void Shutdown();

  static std::u32string DecodeUtf8(std::string_view s);
  static std::string EncodeUtf8(std::u32string_view s);
};

}  // namespace eng
