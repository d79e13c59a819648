#pragma once
// Base of everything drawn on a canvas (images and texts): a tint, whether it catches touches,
// and its opacity for fades.
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Fadeable.h"

namespace eng {

class RectTransform;

class Graphic : public Behaviour, public Fadeable {
 public:
  glm::vec4 color{1.0f};
  // Touches that land on it stop here (and reach the button or scroll view above it).
  bool raycastTarget = true;
  // Extra tint set by a button while it is pressed.
  glm::vec4 stateTint{1.0f};

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }

  RectTransform* rectTransform() const;
  // Colour from RGBA bytes, as the scenes write them.
  static glm::vec4 Rgba(int r, int g, int b, int a = 255) { return glm::vec4(r, g, b, a) / 255.0f; }
};

}  // namespace eng
