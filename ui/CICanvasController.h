#pragma once
// The title card: the overlay canvas shown over the title scene and while it hands over to the
// game scene. One per run; it survives scene changes, and a second copy is rejected at creation.
// Shown at the title, faded out by the game start.
#include <string>

#include "engine/PersistentSingleton.h"

namespace eng {
class Canvas;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace eng

class CICanvasController : public eng::PersistentSingleton<CICanvasController> {
 public:
  // Hiding fades the card out over this long before the canvas switches off.
  static constexpr float kFadeOutSeconds = 0.3f;
  // The loading line gains a dot this often (one, two, then none again).
  static constexpr float kDotStepSeconds = 0.5f;

  // Shows the card at once (cancelling a fade in progress) or fades it out and switches it off.
  void SetOnOffUI(bool on);
  // True while the card is on screen or still fading out.
  bool isShown() const;
  bool isOn() const { return on_; }

  eng::Canvas* canvas() const { return canvas_; }
  eng::CanvasGroup* group() const { return group_; }
  eng::Text* loadingText() const { return loadingText_; }

  void Awake() override;
  void Update() override;

 private:
  eng::GameObject* root_ = nullptr;
  eng::Canvas* canvas_ = nullptr;
  eng::CanvasGroup* group_ = nullptr;
  eng::Text* loadingText_ = nullptr;
  bool on_ = false;
  float tick_ = 0.0f;
  int dots_ = 0;
};
