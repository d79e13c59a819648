/*
 * Supplies the Great Dane's type and its table of idle, walk, run, sit and bark states to the
 * shared animal behaviour in AnimalController.
 */
#include "animals/DogController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void DogController::Awake() {
  // Set before the base Awake so that the base already sees the type.
  animalType = AnimalType::Dog_GreatDane;
  AnimalController::Awake();
}

const AnimalController::Species& DogController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Run, 3 Sit, 4 Bark.
  static const Species species{0.8f,
                               2.0f,
                               {
                                   {"Idle", {}, 5, 14, {1, 3, 4}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {2, 0}, false, false},
                                   {"Run", {"isWalk", "isRun"}, 5, 14, {1}, true, false},
                                   {"Sit", {"isSit"}, 5, 14, {0}, false, true},
                                   {"Bark", {"isBark"}, 5, 9, {0}, false, true},
                               },
                               {0, 1, 2, 4, 3},
                               "Sounds/Animal/dog-barking"};
  return species;
}
