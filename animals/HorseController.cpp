/*
 * Supplies the horse's type and state table to the shared animal logic in the base class.
 */
#include "animals/HorseController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void HorseController::Awake() {
  // Set first, so the base Awake already finds the type.
  animalType = AnimalType::Horse;
  AnimalController::Awake();
}

// The bracketed numbers are positions in this list, so inserting or moving a state means
// renumbering them. Run appears only in Walk's list.
const AnimalController::Species& HorseController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Run, 3 Eating.
  static const Species species{0.7f,
                               3.5f,
                               {
                                   {"Idle", {}, 5, 14, {3, 1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0, 2}, false, false},
                                   {"Run", {"isWalk", "isRun"}, 5, 9, {0}, true, false},
                                   {"Eating", {"isEat"}, 8, 14, {0}, false, true},
                               },
                               {0, 1, 2, 3},
                               "Sounds/Animal/horse-whinny"};
  return species;
}
