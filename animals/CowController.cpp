/*
 * Supplies the cow's type and its table of idle, walk and eat states to the shared animal
 * behaviour in AnimalController.
 */
#include "animals/CowController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void CowController::Awake() {
  animalType = AnimalType::Cow;
  AnimalController::Awake();
}

const AnimalController::Species& CowController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Eat.
  static const Species species{0.5f,
                               0.5f,
                               {
                                   {"Idle", {}, 8, 14, {2, 1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0}, false, false},
                                   {"Eat", {"isEat"}, 5, 14, {0}, false, true},
                               },
                               {0, 1, 2},
                               "Sounds/Animal/cow-moo"};
  return species;
}
