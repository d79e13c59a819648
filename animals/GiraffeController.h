#pragma once
// The giraffe: strolls and feeds at its tree (a path event).
#include "animals/AnimalController.h"

class GiraffeController final : public AnimalController {
 public:
  void Awake() override;
  // A path event at its feeding tree: stop the routine and eat (the path pauses).
  void StartEating();
  void GetAnimal() override;
  void OnPathEvent(const std::string& call) override {
    if (call == "StartEating") StartEating();
  }

 protected:
  const Species& Table() const override;
};
