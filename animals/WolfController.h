#pragma once
// The wolf: paces and runs its round.
#include "animals/AnimalController.h"

class WolfController final : public AnimalController {
 public:
  void Awake() override;

 protected:
  const Species& Table() const override;
};
