#pragma once
// Press-and-hold on a button: one action on the press, then, after 0.6 s of holding, repeats
// that come faster and faster (every 0.28 s, 0.26 s, ... down to every 0.1 s).
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

class LongTapController : public eng::Behaviour {
 public:
  static constexpr float longTapTime = 0.6f;
  static constexpr float maxLongTapTick = 0.3f;

  bool isDown = false;
  bool isLongTap = false;
  bool isActionable = true;
  float currentMaxLongTapTick = maxLongTapTick;
  float currentLongTapTime = 0.0f;
  std::function<void()> onTapAction;
  std::function<void()> onDisablePointerDownAction;
  std::function<void()> onDisablePointerUpAction;

  void OnTapAction(std::function<void()> action) { onTapAction = std::move(action); }
  void OnDisablePointerDownAction(std::function<void()> action) { onDisablePointerDownAction = std::move(action); }
  void OnDisablePointerUpAction(std::function<void()> action) { onDisablePointerUpAction = std::move(action); }
  void SetIsActionable(bool actionable) { isActionable = actionable; }
  bool GetIsActionable() const { return isActionable; }
  void StopLongTap();
  bool isRepeating() const { return static_cast<bool>(repeat_); }

  // The button's pointer events.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerExit();

  void Update() override;
  void Advance(float dt);

 private:
  eng::Routine Repeat();
  void Release();
  eng::RoutineHandle repeat_;
};
