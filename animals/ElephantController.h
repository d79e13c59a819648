#pragma once
// The elephant: walks and sprays water.
#include "animals/AnimalController.h"

class ElephantController final : public AnimalController {
 public:
  void Awake() override;

 protected:
  const Species& Table() const override;
};
