#pragma once
// Opacity and touchability of a whole subtree (panels fade through this).
#include "engine/Behaviour.h"
#include "engine/Fadeable.h"

namespace eng {

class CanvasGroup final : public Behaviour, public Fadeable {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

}  // namespace eng
