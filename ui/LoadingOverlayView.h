#pragma once
// The look of the loading overlay: a dim full-screen veil that swallows touches, with a small
// dark plate and its loading line in the middle (the language's word for "LOADING"). It lives
// for the whole run (like the controller that drives it, LoadingUIController) and starts hidden.
#include <string>

#include "engine/Weak.h"

class LocalizationTextSetting;

namespace eng {
class Canvas;
class GameObject;
class Text;
}  // namespace eng

struct LoadingOverlayView {
  // Switches the overlay's canvas on or off (nothing once the overlay is gone).
  void SetCanvasEnabled(bool on) const;
  // Shows the loading line for `value` ("LOADING" and its dots) in the current language
  // (nothing once the overlay is gone).
  void SetLoadingText(const std::string& value) const;
  // The overlay's root object (its canvas); tests and tools look into it.
  eng::GameObject* root = nullptr;

  // Drawn above every other canvas, the title card included.
  static constexpr int kSortingOrder = 1000;

  // Builds the overlay (hidden, kept across scene loads).
  static LoadingOverlayView Create();

 private:
  eng::Weak<eng::Canvas> canvas_;
  eng::Weak<LocalizationTextSetting> text_;
};
