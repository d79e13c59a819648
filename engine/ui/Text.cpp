/*
 * Builds the raster on demand and keeps it with a key made of its inputs, so asking again with
 * nothing changed costs only the key. Public fields can therefore be written freely without
 * marking anything stale. After DropPixels, Raster still serves the size, while RasterPixels
 * forces a rebuild, which also raises the version.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"

namespace eng {

const RasterText& Text::Raster(float pixelScale) {
  RectTransform* rt = rectTransform();
  glm::vec2 box = rt ? rt->size() : glm::vec2(0.0f);
  const FontAsset* f = font_ ? font_ : FontAsset::DefaultFont();
  char buf[256];
  std::snprintf(buf, sizeof buf, "%p|%.3f|%.2f|%.2f|%.2f|%d|%d|%d|%d|%.2f|%.2f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f|%.2f",
                static_cast<const void*>(f), pixelScale, fontSize, box.x, box.y, static_cast<int>(hAlign),
                static_cast<int>(vAlign), wrap, bestFit, minFontSize, outlineWidth, color.r, color.g, color.b,
                outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a, lineSpacing);
  std::string key = std::string(buf) + '|' + text_;
  if (key == rasterKey_) return raster_;
  rasterKey_ = std::move(key);
  rasterScale_ = pixelScale;

  TextStyle style;
  style.font = f;
  // Alpha is fixed at 1 and left out of the key, so a fade does not rebuild the raster.
  style.color = glm::vec4(glm::vec3(color), 1.0f);
  // A thin outline still gets one pixel: 0.3 units at scale 1 would round to 0.
  style.outlinePixels = outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelScale))) : 0;
  style.outlineColor = outlineColor;
  style.align = hAlign == HAlign::Left    ? TextAlign::Left
                : hAlign == HAlign::Right ? TextAlign::Right
                                          : TextAlign::Center;
  style.lineSpacing = lineSpacing;
  int boxW = static_cast<int>(std::floor(box.x * pixelScale));
  int boxH = static_cast<int>(std::floor(box.y * pixelScale));
  style.maxWidth = wrap && boxW > 0 ? boxW : 0;
  float sizeUnits = fontSize;
  for (;;) {
    style.pixelSize = std::max(1, static_cast<int>(std::lround(sizeUnits * pixelScale)));
    if (!bestFit || sizeUnits <= minFontSize || boxW <= 0 || boxH <= 0) break;
    glm::ivec2 m = TextRasterizer::Measure(text_, style);
    if (m.y <= boxH && (wrap || m.x <= boxW)) break;
    // Steps down by 6% but at least one unit: 28 goes to 26.32, 12.5 to the minimum of 12. Landing
    // exactly on the minimum ends the loop, even if the text still does not fit.
    sizeUnits = std::max(minFontSize, sizeUnits - std::max(1.0f, sizeUnits * 0.06f));
  }
  raster_ = TextRasterizer::Render(text_, style);
  pixelsDropped_ = false;
  ++version_;
  return raster_;
}

const RasterText& Text::RasterPixels(float pixelScale) {
  const RasterText& raster = Raster(pixelScale);
  if (!pixelsDropped_) return raster;
  // An empty key matches no built key, so the next call must render.
  rasterKey_.clear();
  return Raster(pixelScale);
}

void Text::DropPixels() {
  if (raster_.rgba.empty()) return;
  // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
  std::vector<uint8_t>().swap(raster_.rgba);
  pixelsDropped_ = true;
}

std::vector<char32_t> Text::MissingGlyphs() const {
  return TextRasterizer::MissingGlyphs(text_, font_ ? font_ : FontAsset::DefaultFont());
}

}  // namespace eng
