#pragma once
// The tap reward: the solar power one tap on the map pays, from the built special buildings.
// The rising figure at the tap is not shown yet.
#include <glm/glm.hpp>

#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"

class TapRewardManager : public eng::SingletonBehaviour<TapRewardManager> {
 public:
  // tapReward = the tap reward of every built special building but the Hotel; taps pay only when
  // there is at least one.
  void TapRewardCalculator();
  const Ulimf& GetTapRewardPrice() const { return tapReward; }
  bool IsTapReward() const { return isTapReward; }
  // Pays one tap at pos (canvas coordinates) and counts it for today's manual-tap quest.
  void GetTapReward(glm::vec3 pos);

  bool isTapReward = false;
  Ulimf tapReward;
};
