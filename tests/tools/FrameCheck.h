#pragma once
// Looks at a rendered frame the way a person glancing at a screenshot would: is anything drawn
// (not black, not one flat colour), and are the expected colours where they belong (water along
// the top of the map, sand below it). Shared by the C++ render tests and the frame_check tool
// that the run tests call on the game binary's PNGs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace framecheck {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// A part of the frame in fractions of its width and height, y from the top.
struct Region {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// Colour families by hue, saturation and value, wide enough for sun, shadow and haze.
enum class Hue { Water, Sand, Green, Sky };

inline const char* HueName(Hue h) {
  switch (h) {
    case Hue::Water: return "water";
    case Hue::Sand: return "sand";
    case Hue::Green: return "green";
    case Hue::Sky: return "sky";
  }
  return "?";
}

inline bool HueFromName(const std::string& s, Hue& out) {
  for (Hue h : {Hue::Water, Hue::Sand, Hue::Green, Hue::Sky})
    if (s == HueName(h)) {
      out = h;
      return true;
    }
  return false;
}

inline bool IsHue(Hue want, uint8_t r8, uint8_t g8, uint8_t b8) {
  const float r = r8 / 255.0f, g = g8 / 255.0f, b = b8 / 255.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float v = mx, s = mx > 0 ? (mx - mn) / mx : 0.0f;
  float hue = 0.0f;
  if (mx > mn) {
    if (mx == r)
      hue = 60.0f * std::fmod((g - b) / (mx - mn), 6.0f);
    else if (mx == g)
      hue = 60.0f * ((b - r) / (mx - mn) + 2.0f);
    else
      hue = 60.0f * ((r - g) / (mx - mn) + 4.0f);
    if (hue < 0) hue += 360.0f;
  }
  switch (want) {
    case Hue::Water: return hue >= 175 && hue <= 235 && s >= 0.25f && v >= 0.3f;
    case Hue::Sky: return hue >= 180 && hue <= 260 && s >= 0.08f && v >= 0.35f;
    case Hue::Sand: return hue >= 20 && hue <= 55 && s >= 0.12f && s <= 0.75f && v >= 0.5f;
    case Hue::Green: return hue >= 65 && hue <= 160 && s >= 0.3f && v >= 0.2f;
  }
  return false;
}

// The share (0..1) of the region's pixels that belong to the colour family.
inline double HueShare(const Image& img, Region r, Hue hue) {
  const int x0 = std::clamp(static_cast<int>(r.x0 * img.w), 0, img.w),
            x1 = std::clamp(static_cast<int>(r.x1 * img.w), 0, img.w);
  const int y0 = std::clamp(static_cast<int>(r.y0 * img.h), 0, img.h),
            y1 = std::clamp(static_cast<int>(r.y1 * img.h), 0, img.h);
  std::size_t hit = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.w + x) * 4];
      ++all;
      if (IsHue(hue, p[0], p[1], p[2])) ++hit;
    }
  return all ? static_cast<double>(hit) / all : 0.0;
}

struct Spread {
  std::size_t distinct = 0;  // distinct RGB colours
  double commonest = 0.0;    // share of the most frequent colour
  double meanLuma = 0.0;     // 0..1
};

inline Spread ColourSpread(const Image& img) {
  Spread s;
  std::unordered_map<uint32_t, std::size_t> counts;
  const std::size_t n = static_cast<std::size_t>(img.w) * img.h;
  double luma = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* p = &img.rgba[i * 4];
    ++counts[static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]];
    luma += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  }
  std::size_t top = 0;
  for (const auto& [c, k] : counts) top = std::max(top, k);
  s.distinct = counts.size();
  s.commonest = n ? static_cast<double>(top) / n : 1.0;
  s.meanLuma = n ? luma / n / 255.0 : 0.0;
  return s;
}

// What a frame must show to count as a picture: a spread of colours, no single colour covering
// nearly all of it, and not (almost) black.
struct PictureRule {
  std::size_t minColours = 64;
  double maxCommonest = 0.9;
  double minMeanLuma = 0.05;
};

// Empty when the frame is a picture; otherwise what is wrong with it.
inline std::string CheckPicture(const Image& img, const PictureRule& rule = {}) {
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < static_cast<std::size_t>(img.w) * img.h * 4) return "no frame";
  const Spread s = ColourSpread(img);
  if (s.meanLuma < rule.minMeanLuma) return "the frame is black (mean brightness " + std::to_string(s.meanLuma) + ")";
  if (s.commonest > rule.maxCommonest)
    return "one colour covers " + std::to_string(static_cast<int>(s.commonest * 100)) + "% of the frame";
  if (s.distinct < rule.minColours)
    return "only " + std::to_string(s.distinct) + " distinct colours (want " + std::to_string(rule.minColours) + ")";
  return {};
}

// A colour family expected in a region, at least this share of its pixels.
struct HueRule {
  Hue hue;
  Region region;
  double minShare;
};

inline std::string CheckHue(const Image& img, const HueRule& rule) {
  const double share = HueShare(img, rule.region, rule.hue);
  if (share >= rule.minShare) return {};
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s covers %.1f%% of the region %.2f,%.2f-%.2f,%.2f (want %.1f%%)", HueName(rule.hue),
                share * 100, rule.region.x0, rule.region.y0, rule.region.x1, rule.region.y1, rule.minShare * 100);
  return buf;
}

// The game map seen from the in-game camera: the Nile along the top, sand over most of the
// rest, the green of the river banks and palms somewhere.
inline std::vector<HueRule> MapRules() {
  return {{Hue::Water, {0.0f, 0.0f, 1.0f, 0.12f}, 0.25},
          {Hue::Sand, {0.0f, 0.3f, 1.0f, 1.0f}, 0.6},
          {Hue::Green, {0.0f, 0.0f, 1.0f, 0.5f}, 0.01}};
}

}  // namespace framecheck
