#pragma once
// Ease curves for tweens: map linear progress t in [0, 1] to eased progress (the Back curves
// overshoot below 0 or above 1).
namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

float EaseValue(Ease ease, float t);

}  // namespace eng
