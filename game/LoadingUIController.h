#pragma once
// The loading overlay shown while adverts, sign-in and cloud loads wait: "LOADING" with one,
// two, then no trailing dots, a step every half second.
#include <string>

#include "engine/PersistentSingleton.h"
#include "engine/Routine.h"
#include "ui/LoadingOverlayView.h"

class LoadingUIController : public eng::PersistentSingleton<LoadingUIController> {
 public:
  // What it shows; the launch makes it (an empty view shows nothing).
  LoadingOverlayView overlay;

  void SetOnOffUI(bool isOn);
  // Shows the overlay and hides it again after `duration` seconds.
  void SetOnUI(float duration);
  void Close() { SetOnOffUI(false); }

  bool isEnabled = false;
  float tick = 0;
  int dotIndex = 0;
  const std::string& loadingText() const { return text_; }

  void Awake() override;
  void Update() override;

 private:
  eng::Routine CloseAfter(float duration);
  void ShowText();

  std::string text_;
  eng::RoutineHandle closing_;
};
