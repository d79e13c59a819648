#pragma once
// The press feedback of a button: the "Pressed" animation and the button sound, unless the
// tutorial restricts touches to something else (settings buttons always answer) or the button
// waits for the tutorial's end. What the button does when clicked is separate.
#include <cstdint>

#include "engine/Behaviour.h"

namespace eng {
class UIAnimator;
}

class ButtonAction final : public eng::Behaviour {
 public:
  // The button's own tutorial target (a Tutorial_Touchable value).
  int32_t buttonTouchable = 0;
  bool isSettingButton = false;
  bool isTutorialEndAction = false;
  bool isOtherButton = false;
  eng::UIAnimator* otherAnim = nullptr;

  // Whether a press now would give feedback.
  bool Accepts() const;
  // The press going down.
  void OnPress();

  // Every <button> of a layout file gets press feedback; its attributes "touchable" (the
  // tutorial target number), "settingButton" and "tutorialEnd" fill the fields.
  static void InstallLayoutHook();

  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};
