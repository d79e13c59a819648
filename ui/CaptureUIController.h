#pragma once
// Screenshot mode and sharing.
// Not built yet: screenshot mode is never on.

#include "engine/SingletonBehaviour.h"

class CaptureUIController : public eng::SingletonBehaviour<CaptureUIController> {
 public:
  bool GetIsCapture() const { return isCapture; }
  bool isCapture = false;

  // Screenshot mode as the touch router reads it (off without the controller).
  static bool IsCapture() { return Instance && Instance->isCapture; }
};
