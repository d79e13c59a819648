#pragma once
// The look of the loading overlay: a dim full-screen veil that swallows touches, with a small
// dark plate and its loading line in the middle (the language's word for "LOADING"). It lives for the whole run (like the
// controller that drives it) and starts hidden. The controller above this layer only needs
// the two slots returned here.
#include <functional>
#include <string>

namespace eng {
class GameObject;
}

struct LoadingOverlayView {
  // Switches the overlay's canvas on or off.
  std::function<void(bool)> canvasEnabled;
  // Replaces the text of its loading line: "LOADING" and its dots, shown in the current language.
  std::function<void(const std::string&)> setLoadingText;
  // The overlay's root object (its canvas); tests and tools look into it.
  eng::GameObject* root = nullptr;

  // Drawn above every other canvas, the title card included.
  static constexpr int kSortingOrder = 1000;

  // Builds the overlay (hidden, kept across scene loads) and returns its slots. The slots do
  // nothing once the overlay has been destroyed.
  static LoadingOverlayView Create();
};
