#pragma once
// A filled rectangle: a sprite (a packaged picture, by resource path) or, without one, a shape
// drawn by the renderer itself: rounded corners, a vertical gradient and a border, which is
// how panels and buttons get their look without bitmaps. Filled images show only the part
// given by fillAmount (gauges).
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical };

  // Resource path of the picture ("UI/Sprites/coin"); empty draws the shape.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0..1 of the width (or height) shown for filled images, from the left (or bottom).
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  // Sliced images keep these edges of the picture (left, bottom, right, top, in its pixels, one
  // pixel per canvas unit) unstretched and stretch the middle: frames and buttons of any size.
  glm::vec4 spriteBorder{0.0f};

  // Shape look (no sprite). The colour is the bottom of the gradient; gradientTop the top,
  // multiplied by the tint as well (white keeps a flat colour).
  float cornerRadius = 0.0f;
  glm::vec4 gradientTop{1.0f};
  bool useGradient = false;
  float borderWidth = 0.0f;
  glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
  // A soft shadow under the shape, offset downwards (0 for none).
  float shadowSize = 0.0f;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

}  // namespace eng
