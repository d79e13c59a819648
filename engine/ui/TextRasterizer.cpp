#include "engine/ui/TextRasterizer.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/FontAsset.h"

namespace eng {

namespace {

struct FaceKey {
  std::string file;
  int index;
  int size;
  int outline;
  auto operator<=>(const FaceKey&) const = default;
};

std::map<FaceKey, TTF_Font*>& Faces() {
  static std::map<FaceKey, TTF_Font*> faces;
  return faces;
}

// The bytes of each font file, read once and shared by its faces at every size (a face opened
// from a file reads it again for each size and outline).
std::map<std::string, std::vector<uint8_t>, std::less<>>& FontFiles() {
  static std::map<std::string, std::vector<uint8_t>, std::less<>> files;
  return files;
}

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
    return false;
  }
  return true;
}

// A new face of the font file at a size (the file's bytes are read once).
TTF_Font* OpenFaceApart(const FontFace& face, int size, int outline) {
  if (!EnsureTtf()) return nullptr;
  TTF_Font* font = nullptr;
  auto file = FontFiles().find(face.file);
  if (file == FontFiles().end())
    if (auto bytes = Resources::LoadBytes(face.file)) file = FontFiles().emplace(face.file, std::move(*bytes)).first;
  if (file != FontFiles().end() && !file->second.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
    font = rw ? TTF_OpenFontIndexRW(rw, 1, size, face.faceIndex) : nullptr;
    if (font) {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(font, 1);
      if (!face.script.empty() && TTF_SetFontScriptName(font, face.script.c_str()) != 0)
        Log::Warning("text: the shaper does not know the script " + face.script);
      if (outline > 0) TTF_SetFontOutline(font, outline);
    }
  }
  if (!font) Log::Warning("text: cannot open font face " + face.file);
  return font;
}

TTF_Font* OpenFace(const FontFace& face, int size, int outline) {
  FaceKey key{face.file, face.faceIndex, size, outline};
  auto& faces = Faces();
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  TTF_Font* font = OpenFaceApart(face, size, outline);
  faces[key] = font;
  return font;
}

// One face per font file for what does not need a face at each size: which characters it has,
// and its line metrics at a size (set just before they are read).
// The size each probe face is set to now (a probe lives in Faces() under size 0).
std::map<TTF_Font*, int>& ProbeSizes() {
  static std::map<TTF_Font*, int> sizes;
  return sizes;
}

TTF_Font* ProbeFace(const FontFace& face, int size) {
  FaceKey key{face.file, face.faceIndex, 0, -1};  // a key no face at a size has
  auto& faces = Faces();
  auto it = faces.find(key);
  if (it == faces.end()) {
    it = faces.emplace(key, OpenFaceApart(face, size, 0)).first;
    if (it->second) ProbeSizes()[it->second] = size;
  }
  TTF_Font* font = it->second;
  if (!font) return nullptr;
  // Opening a face at a size is opening it and then setting that size: the same metrics.
  int& current = ProbeSizes()[font];
  if (current != size && TTF_SetFontSize(font, size) != 0) return nullptr;
  current = size;
  return font;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsThaiNonStarter(char32_t c) {
  // Marks above/below and following vowels belong to the consonant before them.
  return c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3A) || (c >= 0x0E45 && c <= 0x0E4E) || c == 0x0E30 || c == 0x0E32;
}
bool IsThaiLeadingVowel(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }
bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
int LineBreakClass(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK); }
bool OpensLine(char32_t c) { return LineBreakClass(c) == U_LB_OPEN_PUNCTUATION; }
bool ClosesLine(char32_t c) {
  switch (LineBreakClass(c)) {
    case U_LB_CLOSE_PUNCTUATION:
    case U_LB_CLOSE_PARENTHESIS:
    case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC:
    case U_LB_NONSTARTER:
    case U_LB_CONDITIONAL_JAPANESE_STARTER: return true;
    default: return false;
  }
}
bool IsIdeographOrKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (IsThai(c) && IsThaiNonStarter(c)) || c == 0x200D || c == 0xFE0F;
}

enum class BreakKind { Phrase, Line, Cluster };

// ICU's iterators, one per language and kind and thread, made on first use (making one loads its
// rules and, for Thai, its word list; using one changes it, so threads do not share them).
icu::BreakIterator* Iterator(const std::string& language, BreakKind kind) {
  thread_local std::map<std::pair<std::string, BreakKind>, std::unique_ptr<icu::BreakIterator>> cache;
  auto key = std::make_pair(language, kind);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  UErrorCode status = U_ZERO_ERROR;
  // Strict rules: no small kana, prolonged sound mark or closing mark starts a line. Phrases:
  // Japanese keeps a word and its particles together ("留守の" stays whole).
  std::string tag = (language.empty() ? "und" : language) + "-u-lb-strict";
  if (kind == BreakKind::Phrase) tag += "-lw-phrase";
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  std::unique_ptr<icu::BreakIterator> it;
  if (U_SUCCESS(status))
    it.reset(kind == BreakKind::Cluster ? icu::BreakIterator::createCharacterInstance(locale, status)
                                        : icu::BreakIterator::createLineInstance(locale, status));
  if (U_FAILURE(status)) {
    Log::Warning("text: no ICU break iterator for '" + language + "': " + u_errorName(status));
    it.reset();
  }
  return cache.emplace(key, std::move(it)).first->second.get();
}

// Where a paragraph may be cut, best first: phrase[i] when a line may end before para[i] between
// phrases (Japanese; the same as line elsewhere), line[i] by the language's line rules, cluster[i]
// when para[i] starts a new letter (the last resort inside a long word).
struct Breaks {
  std::vector<uint8_t> phrase, line, cluster;
};

bool UsesPhrases(const std::string& language) { return language == "ja" || language.rfind("ja-", 0) == 0; }

void Boundaries(const std::u32string& para, const std::string& language, BreakKind kind, std::vector<uint8_t>& out) {
  out.assign(para.size() + 1, 0);
  icu::BreakIterator* it = Iterator(language, kind);
  if (!it) {
    for (size_t i = 1; i < para.size(); ++i)
      out[i] = kind == BreakKind::Cluster ? !IsCombining(para[i]) : IsSpace(para[i - 1]) && !IsSpace(para[i]);
    return;
  }
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(para.data()), static_cast<int32_t>(para.size()));
  std::vector<int32_t> index(static_cast<size_t>(u.length()) + 1, -1);  // UTF-16 offset -> character
  int32_t off = 0;
  for (size_t i = 0; i < para.size(); ++i) {
    index[off] = static_cast<int32_t>(i);
    off += para[i] > 0xFFFF ? 2 : 1;
  }
  index[off] = static_cast<int32_t>(para.size());
  it->setText(u);
  for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
    if (p > 0 && p < u.length() && index[p] > 0) out[index[p]] = 1;
  it->setText(icu::UnicodeString());  // it keeps a reference to the text
}

Breaks FindBreaks(const std::u32string& para, const std::string& language) {
  Breaks b;
  Boundaries(para, language, BreakKind::Line, b.line);
  Boundaries(para, language, BreakKind::Cluster, b.cluster);
  for (size_t i = 1; i < para.size(); ++i) {
    // Korean is set word by word: no break inside a word holding Hangul ("250개를", "을(를)"),
    // as if Hangul were Latin letters; beside Chinese characters or kana the usual rules hold.
    if (IsHangul(para[i - 1]) || IsHangul(para[i])) {
      char32_t other = IsHangul(para[i - 1]) ? para[i] : para[i - 1];
      if (!IsSpace(other) && !IsIdeographOrKana(other)) b.line[i] = 0;
    }
    // A Thai leading vowel is written before the consonant it follows in speech: keep them together.
    if (IsThaiLeadingVowel(para[i - 1])) b.cluster[i] = 0;
    // Even a word cut between letters keeps its brackets and closing marks on the right side.
    if (OpensLine(para[i - 1]) || ClosesLine(para[i])) b.cluster[i] = 0;
  }
  if (UsesPhrases(language)) {
    Boundaries(para, language, BreakKind::Phrase, b.phrase);
    for (size_t i = 0; i < b.phrase.size(); ++i) b.phrase[i] = b.phrase[i] && b.line[i];
  } else {
    b.phrase = b.line;
  }
  return b;
}

struct Run {
  int face;
  std::u32string text;
};

class Shaper {
 public:
  // A shaper that only measures works on the probe faces alone: fitting a text to its box tries
  // size after size, and a face opened at each of them would stay.
  enum class Use { Draw, Measure };
  Shaper(const FontAsset* font, int size, int outline, Use use = Use::Draw) : size_(size), outline_(outline) {
    if (!font) font = FontAsset::DefaultFont();
    if (!font) return;
    language_ = font->language;
    for (const FontFace& f : font->faces) {
      // The first face is opened at this size at once; the others (other scripts' fallbacks) only
      // when a text uses them. Until then their coverage and line metrics come from one face per
      // file, sized on demand: a face open at every size of the interface costs megabytes.
      const bool measuring = use == Use::Measure;
      TTF_Font* probe = faces_.empty() && !measuring ? OpenFace(f, size, 0) : ProbeFace(f, size);
      if (!probe) continue;
      ascent_ = std::max(ascent_, TTF_FontAscent(probe));
      descent_ = std::max(descent_, -TTF_FontDescent(probe));
      fills_.push_back(faces_.empty() || measuring ? probe : nullptr);
      probes_.push_back(probe);
      outlines_.push_back(nullptr);
      faces_.push_back(f);
    }
  }
  bool ok() const { return !fills_.empty(); }
  const std::string& language() const { return language_; }
  int FaceFor(char32_t c, int previous) const {
    if (c > 0xFFFF && fills_.empty()) return -1;
    if (previous >= 0 && (IsSpace(c) || IsCombining(c) || c < 0x80) &&
        TTF_GlyphIsProvided32(probes_[previous], static_cast<Uint32>(c)))
      return previous;
    for (size_t i = 0; i < probes_.size(); ++i)
      if (TTF_GlyphIsProvided32(probes_[i], static_cast<Uint32>(c))) return static_cast<int>(i);
    return -1;
  }
  std::vector<Run> Runs(const std::u32string& text, std::vector<char32_t>* missing) const {
    std::vector<Run> runs;
    int prev = -1;
    for (char32_t c : text) {
      int f = FaceFor(c, prev);
      if (f < 0) {
        if (missing) missing->push_back(c);
        f = prev >= 0 ? prev : 0;
      }
      if (runs.empty() || runs.back().face != f) runs.push_back({f, {}});
      runs.back().text.push_back(c);
      prev = f;
    }
    return runs;
  }
  int Width(const std::u32string& text) const {
    int total = 0;
    for (const Run& r : Runs(text, nullptr)) {
      int w = 0, h = 0;
      std::string s = TextRasterizer::EncodeUtf8(r.text);
      if (TTF_SizeUTF8(fill(r.face), s.c_str(), &w, &h) == 0) total += w;
    }
    return total;
  }
  TTF_Font* fill(int i) const {
    if (!fills_[i]) fills_[i] = OpenFace(faces_[i], size_, 0);
    return fills_[i] ? fills_[i] : fills_[0];
  }
  TTF_Font* outline(int i) const {
    if (outline_ > 0 && !outlines_[i]) outlines_[i] = OpenFace(faces_[i], size_, outline_);
    return outlines_[i];
  }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

 private:
  int size_ = 0, outline_ = 0;
  std::vector<FontFace> faces_;
  std::vector<TTF_Font*> probes_;
  mutable std::vector<TTF_Font*> fills_, outlines_;
  std::string language_;
  int ascent_ = 0, descent_ = 0;
};

size_t TrimmedEnd(const std::u32string& s, size_t start, size_t end) {
  while (end > start && IsSpace(s[end - 1])) --end;
  return end;
}

// One paragraph, its break places and the widths of the pieces measured so far (the balancing
// below wraps the same paragraph at several widths).
class Paragraph {
 public:
  Paragraph(const Shaper& shaper, const std::u32string& text)
      : shaper_(shaper), text_(text), breaks_(FindBreaks(text, shaper.language())) {}

  // Width of text[start, end) without its trailing spaces.
  int Width(size_t start, size_t end) {
    end = TrimmedEnd(text_, start, end);
    auto [it, fresh] = widths_.try_emplace(std::make_pair(start, end), 0);
    if (fresh) it->second = shaper_.Width(text_.substr(start, end - start));
    return it->second;
  }

  // The furthest place after `start` (or the paragraph's end) where a line of at most maxWidth
  // can end; npos when none fits.
  size_t LastFit(size_t start, const std::vector<uint8_t>& places, int maxWidth) {
    size_t last = std::string::npos;
    const size_t n = text_.size();
    for (size_t i = start + 1; i <= n; ++i) {
      if (i < n && !places[i]) continue;
      if (Width(start, i) > maxWidth) break;
      last = i;
    }
    return last;
  }

  // Greedy wrapping: [start, end) of each line; `cuts` counts the phrases and words that had to
  // be cut at a lesser break place.
  std::vector<std::pair<size_t, size_t>> Wrap(int maxWidth, int* cuts) {
    std::vector<std::pair<size_t, size_t>> lines;
    if (cuts) *cuts = 0;
    size_t start = 0;
    const size_t n = text_.size();
    while (start < n) {
      size_t end = LastFit(start, breaks_.phrase, maxWidth);
      // A phrase wider than the line: the language's other break places inside it, then between
      // letters (at least one letter a line, however narrow).
      if (end == std::string::npos) {
        if (cuts) ++*cuts;
        end = LastFit(start, breaks_.line, maxWidth);
      }
      if (end == std::string::npos) end = LastFit(start, breaks_.cluster, maxWidth);
      if (end == std::string::npos) {
        end = start + 1;
        while (end < n && !breaks_.cluster[end]) ++end;
      }
      lines.emplace_back(start, TrimmedEnd(text_, start, end));
      start = end;
      while (start < n && IsSpace(text_[start])) ++start;
    }
    return lines;
  }

  std::u32string Line(std::pair<size_t, size_t> r) const { return text_.substr(r.first, r.second - r.first); }

 private:
  const Shaper& shaper_;
  const std::u32string& text_;
  Breaks breaks_;
  std::map<std::pair<size_t, size_t>, int> widths_;
};

// Paragraphs of up to this many lines are balanced.
constexpr size_t kBalancedLines = 6;

void WrapParagraph(const Shaper& shaper, const std::u32string& para, int maxWidth, std::vector<std::u32string>& out) {
  if (maxWidth <= 0 || para.empty()) {
    out.push_back(para);
    return;
  }
  Paragraph p(shaper, para);
  int cuts = 0;
  auto lines = p.Wrap(maxWidth, &cuts);
  if (lines.size() >= 2 && lines.size() <= kBalancedLines) {
    // A short paragraph is balanced rather than leaving a word or two alone on its last line:
    // the narrowest width that still gives the same number of lines (and cuts no more words).
    int total = 0;
    for (auto& l : lines) total += p.Width(l.first, l.second);
    int lo = std::max(1, total / static_cast<int>(lines.size())), hi = maxWidth;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      int midCuts = 0;
      size_t count = p.Wrap(mid, &midCuts).size();
      if (count <= lines.size() && midCuts <= cuts)
        hi = mid;
      else
        lo = mid + 1;
    }
    if (hi < maxWidth) lines = p.Wrap(hi, nullptr);
  }
  for (auto& l : lines) out.push_back(p.Line(l));
}

std::vector<std::u32string> Layout(const Shaper& shaper, const std::u32string& text, int maxWidth) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find(U'\n', start);
    std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    WrapParagraph(shaper, para, maxWidth, lines);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void BlitCoverage(SDL_Surface* s, int x0, int y0, int w, int h, std::vector<float>& cov) {
  if (!s) return;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    int ty = y0 + y;
    if (ty < 0 || ty >= h) continue;
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    for (int x = 0; x < conv->w; ++x) {
      int tx = x0 + x;
      if (tx < 0 || tx >= w) continue;
      float a = static_cast<float>(row[x] >> 24) / 255.0f;
      float& d = cov[static_cast<size_t>(ty) * w + tx];
      d = std::max(d, a);
    }
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
}

}  // namespace

std::u32string TextRasterizer::DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string TextRasterizer::EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80)
      out.push_back(static_cast<char>(c));
    else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<char32_t> TextRasterizer::MissingGlyphs(std::string_view utf8, const FontAsset* font) {
  std::vector<char32_t> missing;
  Shaper shaper(font, 24, 0, Shaper::Use::Measure);
  std::u32string text = DecodeUtf8(utf8);
  if (!shaper.ok()) return std::vector<char32_t>(text.begin(), text.end());
  std::u32string clean;
  for (char32_t c : text)
    if (c != U'\n' && c != U'\r') clean.push_back(c);
  shaper.Runs(clean, &missing);
  // Letters the shaper splits into parts need the parts too (Thai sara am: nikhahit + sara aa).
  for (char32_t c : clean)
    if (c == 0x0E33)
      for (char32_t part : {char32_t(0x0E4D), char32_t(0x0E32)})
        if (shaper.FaceFor(part, -1) < 0) missing.push_back(part);
  return missing;
}

std::vector<std::string> TextRasterizer::WrapLines(std::string_view utf8, const TextStyle& style) {
  std::vector<std::string> out;
  Shaper shaper(style.font, std::max(1, style.pixelSize), 0, Shaper::Use::Measure);
  if (!shaper.ok()) return out;
  for (const auto& l :
       Layout(shaper, DecodeUtf8(utf8), style.maxWidth > 0 ? style.maxWidth - 2 * style.outlinePixels : 0))
    out.push_back(EncodeUtf8(l));
  return out;
}

glm::ivec2 TextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
  Shaper shaper(style.font, std::max(1, style.pixelSize), 0, Shaper::Use::Measure);
  if (!shaper.ok()) return {0, 0};
  auto lines = Layout(shaper, DecodeUtf8(utf8), style.maxWidth > 0 ? style.maxWidth - 2 * style.outlinePixels : 0);
  int w = 0;
  for (auto& l : lines) w = std::max(w, shaper.Width(l));
  int lineH = static_cast<int>(std::ceil((shaper.ascent() + shaper.descent()) * style.lineSpacing));
  int pad = style.outlinePixels;
  return {w + 2 * pad, lineH * static_cast<int>(lines.size()) + 2 * pad};
}

RasterText TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
  RasterText out;
  int size = std::max(1, style.pixelSize);
  int pad = std::max(0, style.outlinePixels);
  Shaper shaper(style.font, size, pad);
  if (!shaper.ok()) return out;
  std::u32string text = DecodeUtf8(utf8);
  auto lines = Layout(shaper, text, style.maxWidth > 0 ? style.maxWidth - 2 * pad : 0);
  std::vector<int> widths;
  int w = 0;
  for (auto& l : lines) {
    widths.push_back(shaper.Width(l));
    w = std::max(w, widths.back());
  }
  int lineH = static_cast<int>(std::ceil((shaper.ascent() + shaper.descent()) * style.lineSpacing));
  out.lines = static_cast<int>(lines.size());
  out.width = std::max(1, (style.maxWidth > 0 ? std::max(w + 2 * pad, style.maxWidth) : w + 2 * pad));
  out.height = std::max(1, lineH * out.lines + 2 * pad);
  std::vector<float> fill(static_cast<size_t>(out.width) * out.height, 0.0f);
  std::vector<float> edge(pad > 0 ? fill.size() : 0, 0.0f);

  SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    int inner = out.width - 2 * pad;
    int x = pad;
    if (style.align == TextAlign::Center)
      x += (inner - widths[li]) / 2;
    else if (style.align == TextAlign::Right)
      x += inner - widths[li];
    int baseline = pad + static_cast<int>(li) * lineH + shaper.ascent();
    for (const Run& r : shaper.Runs(lines[li], &out.missing)) {
      std::string s = EncodeUtf8(r.text);
      if (s.empty()) continue;
      TTF_Font* f = shaper.fill(r.face);
      int top = baseline - TTF_FontAscent(f);
      if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), white)) {
        BlitCoverage(surf, x, top, out.width, out.height, fill);
        if (pad > 0 && shaper.outline(r.face)) {
          if (SDL_Surface* o = TTF_RenderUTF8_Blended(shaper.outline(r.face), s.c_str(), white)) {
            BlitCoverage(o, x - pad, top - pad, out.width, out.height, edge);
            SDL_FreeSurface(o);
          }
        }
        int adv = 0, hh = 0;
        TTF_SizeUTF8(f, s.c_str(), &adv, &hh);
        x += adv;
        SDL_FreeSurface(surf);
      }
    }
  }

  out.rgba.resize(fill.size() * 4);
  for (size_t i = 0; i < fill.size(); ++i) {
    float fa = fill[i] * style.color.a;
    float oa = pad > 0 ? edge[i] * style.outlineColor.a : 0.0f;
    // Letters over their outline.
    float a = fa + oa * (1.0f - fa);
    glm::vec3 rgb(0.0f);
    if (a > 0.0f) rgb = (glm::vec3(style.color) * fa + glm::vec3(style.outlineColor) * oa * (1.0f - fa)) / a;
    out.rgba[i * 4 + 0] = ToByte(rgb.r);
    out.rgba[i * 4 + 1] = ToByte(rgb.g);
    out.rgba[i * 4 + 2] = ToByte(rgb.b);
    out.rgba[i * 4 + 3] = ToByte(a);
  }
  return out;
}

void TextRasterizer::Shutdown() {
  for (auto& [key, font] : Faces())
    if (font) TTF_CloseFont(font);
  Faces().clear();
  ProbeSizes().clear();
  FontFiles().clear();
  // The next text opens the library again.
  if (TTF_WasInit()) TTF_Quit();
}

}  // namespace eng
