#pragma once
// The open and close behaviour every window shares: it opens by scaling its "Popup" child up
// to full size with a little overshoot and fading in; it closes by the reverse and is then
// parked far below the screen, inactive, with its canvas off. Timings run in real time, so a
// paused or sped-up game does not change them.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Tween.h"

namespace eng {
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace eng

class PanelController : public eng::Behaviour {
 public:
  static constexpr float kScaleTime = 0.25f;
  static constexpr float kFadeTime = 0.15f;
  static constexpr float kParkedY = -5000.0f;

  eng::Canvas* localCanvas = nullptr;
  eng::GameObject* popupAnchor = nullptr;
  eng::CanvasGroup* canvasGroup = nullptr;

  bool isOpen() const { return isOpen_; }

  void SetOnPanel(bool isPopupSound = false);
  void SetOnPanel(std::function<void()> onOpen, bool isPopupSound = false);
  void ClosePanel();

  void Awake() override;

 protected:
  // Finds the canvas, the canvas group and the "Popup" child (again, after a layout change).
  void FindParts();

 private:
  void FadeTo(float to);
  bool isOpen_ = false;
  eng::TweenPtr fade_;
  eng::TweenPtr closeWait_;
};
