#pragma once
// The tap reward: the solar power one tap on the map pays, from the built special buildings, with
// a rising solar figure and its sound at the finger.
#include <string>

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
  // Pays one tap at pos (canvas coordinates of the 1280 x 720 reference) with its rising figure,
  // and counts it for today's manual-tap quest.
  void GetTapReward(glm::vec3 pos);
  // The display text of tapReward, made when the reward is computed (a tap formats nothing).
  const std::string& TapRewardText() const { return tapRewardText_; }

  bool isTapReward = false;
  Ulimf tapReward;

 private:
  std::string tapRewardText_ = "0";
};
