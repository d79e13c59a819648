#pragma once
// The cat: naps and prowls; its skill may pay a reward four times.
#include "animals/AnimalController.h"

class CatController final : public AnimalController {
 public:
  void Awake() override;
  // Set by the roll before each reward: the reward is paid four times. Cleared at every start.
  bool isBuff = false;
  void Initialize() override;
  void CollectReward(AnimalIconController& icon) override;

 protected:
  const Species& Table() const override;
};
