#pragma once
// The crocodile: basks, walks and swims where its path crosses the water (path events).
#include "animals/AnimalController.h"

class CrocodileController final : public AnimalController {
 public:
  void Awake() override;
  // Path events at the river bank: into the water or out of it, by the direction of travel.
  void StartSwimTop();
  void StartSwimBottom();
  // Keeps it flat on the ground (roll 0, pitch and yaw kept).
  void SetRotation();
  void GetAnimal() override;
  void OnPathEvent(const std::string& call) override {
    if (call == "StartSwimTop")
      StartSwimTop();
    else if (call == "StartSwimBottom")
      StartSwimBottom();
    else if (call == "SetRotation")
      SetRotation();
  }

 protected:
  const Species& Table() const override;
};
