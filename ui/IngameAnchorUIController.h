#pragma once
// The in-game HUD's anchors (top bar, side buttons).
// Not built yet: the operations the rest of the game calls only keep what they were asked.

#include "engine/SingletonBehaviour.h"

class IngameAnchorUIController : public eng::SingletonBehaviour<IngameAnchorUIController> {
 public:
  // Slides the top bar in (true) or out.
  void TopUITween(bool on) { isTopUI = on; }
  // Shows or hides every in-game anchor.
  void ShowAll(bool on) { isShowAll = on; }

  bool isTopUI = false;
  bool isShowAll = false;
};
