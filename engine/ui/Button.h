#pragma once
// A pressable element. It reports the press going down and up (what long-press logic builds
// on), and a click when the press is released over it. While not interactable (or inside a
// canvas group that is not) it ignores the pointer. While pressed its graphic darkens a little.
#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Graphic;

class Button final : public Behaviour {
 public:
  bool interactable = true;
  // The graphic that darkens while pressed (its own image when left null).
  Graphic* targetGraphic = nullptr;
  float pressedShade = 0.85f;

  UIEvent onClick;
  UIEvent onPointerDown;
  UIEvent onPointerUp;
  // The held pointer slid off the button (press-and-hold logic stops there).
  UIEvent onPointerExit;

  // Interactable here and in every enclosing canvas group.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Real seconds since the current press went down (0 when not pressed).
  double pressedSeconds() const;

  // Called by the event system.
  void PointerDown();
  void PointerUp(bool click);
  void PointerExit();
  bool isPointerInside() const { return inside_; }

  void OnDisable() override;

 private:
  void Shade(bool on);
  bool pressed_ = false;
  bool inside_ = false;
  double pressedAt_ = 0.0;
};

}  // namespace eng
