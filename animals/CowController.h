#pragma once
// The cow: grazes and ambles along the fields.
#include "animals/AnimalController.h"

class CowController final : public AnimalController {
 public:
  void Awake() override;

 protected:
  const Species& Table() const override;
};
