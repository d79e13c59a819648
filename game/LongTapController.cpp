/*
 * Turns pointer events into a single tap and, when held, a repeating one. OnPointerDown starts the
 * hold, Update feeds it through Advance until the Repeat coroutine takes over, and Release ends
 * both.
 */
#include "game/LongTapController.h"

#include <algorithm>

#include "engine/Time.h"

void LongTapController::OnPointerDown() {
  isDown = true;
  isLongTap = false;
  currentLongTapTime = 0.0f;
  if (isActionable) {
    if (onTapAction) onTapAction();
  } else if (onDisablePointerDownAction) {
    onDisablePointerDownAction();
  }
}

void LongTapController::Update() { Advance(eng::Time::deltaTime); }

void LongTapController::Advance(float dt) {
  // Once isLongTap is set, the threshold cannot start a second repeat during the same press.
  if (!isDown || !isActionable || isLongTap) return;
  currentLongTapTime += dt;
  if (currentLongTapTime >= longTapTime) {
    isLongTap = true;
    StopLongTap();
    repeat_ = StartCoroutine(Repeat());
  }
}

eng::Routine LongTapController::Repeat() {
  currentMaxLongTapTick = maxLongTapTick;
  for (;;) {
    // The first repeat fires as soon as the hold is recognised; the waiting comes after it.
    if (onTapAction) onTapAction();
    currentMaxLongTapTick = std::max(0.1f, std::min(maxLongTapTick, currentMaxLongTapTick - 0.02f));
    co_await eng::WaitForSeconds(currentMaxLongTapTick);
  }
}

void LongTapController::StopLongTap() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
}

void LongTapController::Release() {
  // A pointer exit following the release finds isDown false and does nothing.
  if (!isDown) return;
  if (!isActionable && !repeat_) {
    if (onDisablePointerUpAction) onDisablePointerUpAction();
  }
  if (repeat_) StopLongTap();
  isDown = false;
  isLongTap = false;
  currentLongTapTime = 0.0f;
}

void LongTapController::OnPointerUp() { Release(); }
void LongTapController::OnPointerExit() { Release(); }
