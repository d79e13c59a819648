#pragma once
// The Great Dane: walks, runs, sits and barks.
#include "animals/AnimalController.h"

class DogController final : public AnimalController {
 public:
  void Awake() override;

 protected:
  const Species& Table() const override;
};
