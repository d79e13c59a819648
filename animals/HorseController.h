#pragma once
// The horse: grazes, walks and gallops.
#include "animals/AnimalController.h"

class HorseController final : public AnimalController {
 public:
  void Awake() override;

 protected:
  const Species& Table() const override;
};
