#pragma once
// Keeps a rectangle inside the screen's safe area (no notch, no rounded corner): checked at
// start and every half second, applied when the area changed.
#include "engine/Behaviour.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class SafeAreaHelper : public eng::Behaviour {
 public:
  static constexpr float kCheckInterval = 0.5f;

  // Anchors (min x, min y, max x, max y) of `safe` on a canvas of pixel size `size`; a canvas of
  // no size gives the whole rectangle.
  static glm::vec4 Anchors(const eng::Rect& safe, glm::vec2 size);
  void Refresh();
  int applied = 0;  // how many times the anchors were set

  void Start() override;
  void Update() override;

 private:
  eng::Rect last_{};
  bool hasLast_ = false;
  float wait_ = 0.0f;
};
