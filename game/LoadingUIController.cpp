/*
 * Shows or hides the loading overlay and animates its dots from Update while it is on. Each switch
 * restarts the animation, and SetOnUI adds a coroutine that closes the overlay.
 */
#include "game/LoadingUIController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void LoadingUIController::Awake() {
  transform().SetLocalPosition({0, 0, 0});
  SetOnOffUI(false);
}

void LoadingUIController::SetOnOffUI(bool isOn) {
  isEnabled = isOn;
  tick = 0;
  dotIndex = 0;
  overlay.SetCanvasEnabled(isOn);
  if (isOn) ShowText();
}

void LoadingUIController::SetOnUI(float duration) {
  // An earlier timer would otherwise close this newer showing too soon.
  if (closing_) StopCoroutine(closing_);
  SetOnOffUI(true);
  closing_ = StartCoroutine(CloseAfter(duration));
}

eng::Routine LoadingUIController::CloseAfter(float duration) {
  co_await eng::WaitForSeconds(duration);
  // The routine is ending, so its handle is dropped first.
  closing_ = {};
  Close();
}

void LoadingUIController::ShowText() {
  text_ = "LOADING" + std::string(static_cast<size_t>(dotIndex), '.');
  overlay.SetLoadingText(text_);
}

void LoadingUIController::Update() {
  if (!isEnabled) return;
  tick += eng::Time::deltaTime;
  if (tick > 0.5f) {
    tick = 0;
    dotIndex = (dotIndex + 1) % 3;
    ShowText();
  }
}
