#pragma once
// A text element. It is drawn at the canvas's pixel scale (not at the scale of a running
// open/close animation), wraps inside its rectangle and, with bestFit, shrinks its size step by
// step until the text fits. Its raster is rebuilt only when something that shows changes.
#include <cstdint>
#include <string>

#include "engine/FramePacer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRasterizer.h"

namespace eng {

class FontAsset;

class Text final : public Graphic {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  const std::string& text() const { return text_; }
  // A new text is drawn at once, even while the frame rate idles (the interface alone).
  void SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    RequestOverlayRedraw();
  }
  // Null means the default font asset.
  const FontAsset* font() const { return font_; }
  void SetFont(const FontAsset* font) { font_ = font; }

  float fontSize = 28.0f;  // canvas units
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = true;
  bool bestFit = true;
  float minFontSize = 12.0f;
  float lineSpacing = 1.05f;
  float outlineWidth = 0.0f;  // canvas units; 0 for none
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  // The raster for drawing at `pixelScale` pixels per canvas unit (rebuilt when stale), and a
  // number that changes whenever the raster does.
  const RasterText& Raster(float pixelScale);
  // The same with its pixels, drawn again if they were given up.
  const RasterText& RasterPixels(float pixelScale);
  // Gives up the raster's pixels once the renderer holds them as a texture; its size stays.
  void DropPixels();
  uint64_t rasterVersion() const { return version_; }
  // Pixels per canvas unit the raster was made for.
  float rasterScale() const { return rasterScale_; }
  // Characters of the current text its font cannot show.
  std::vector<char32_t> MissingGlyphs() const;

 private:
  std::string text_;
  const FontAsset* font_ = nullptr;
  std::string rasterKey_;
  RasterText raster_;
  uint64_t version_ = 0;
  float rasterScale_ = 1.0f;
  bool pixelsDropped_ = false;
};

}  // namespace eng
