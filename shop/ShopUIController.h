#pragma once
// The shop window.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class ShopUIController : public eng::SingletonBehaviour<ShopUIController> {
 public:
  // Opens the shop scrolled to a section: 0 the start, 1 the gems, 2 the end.
  void OpenUI(int /*shopAnchor*/) {}
};
