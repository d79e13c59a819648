#pragma once
// The subscription offer and its daily reward.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class SubscribeUIController : public eng::SingletonBehaviour<SubscribeUIController> {
 public:
  // Grants the subscription's daily reward when it is due.
  void GetReward() {}
};
