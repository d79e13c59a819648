#pragma once
// The pyramid's upgrade window.
// Not built yet: opening only marks it open.

#include "engine/SingletonBehaviour.h"

class PyramidUpgradeUIController : public eng::SingletonBehaviour<PyramidUpgradeUIController> {
 public:
  void OpenUI() { isOpen = true; }
  void CloseUI() { isOpen = false; }
  bool isOpen = false;
};
