#pragma once
// The building toast that proposes the next affordable upgrade.
// Not built yet: showing only keeps whether it is shown.

#include "engine/SingletonBehaviour.h"

class ToastPopupUIController : public eng::SingletonBehaviour<ToastPopupUIController> {
 public:
  void ShowToastPopup(bool on) { isShow = on; }
  bool isShow = false;
};
