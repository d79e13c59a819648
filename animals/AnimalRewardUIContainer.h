#pragma once
// The pool of animal reward bubbles: three made at start, one more whenever all are in use. A
// shown bubble is named after its animal ("AnimalRewardIcon_Cow"), a free one after its layout.
#include <glm/glm.hpp>

#include <vector>

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"

class AnimalController;
class AnimalIconController;

class AnimalRewardUIContainer final : public eng::SingletonBehaviour<AnimalRewardUIContainer> {
 public:
  static constexpr int kStartCount = 3;
  const char* iconPrefab = "AnimalRewardIcon";
  std::vector<AnimalIconController*> activeList;
  std::vector<AnimalIconController*> inactiveList;

  void Awake() override;
  // A bubble from the pool (made when none is free), placed at the animal and shown; it starts
  // untaken whatever it was used for before.
  AnimalIconController* GetRewardIcon(AnimalController* target, RewardType type, glm::vec3 offset);
  void TurnOnOff(AnimalIconController* icon, bool active);

 private:
  AnimalIconController* Make();
};
