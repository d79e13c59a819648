/*
 * Supplies the elephant's type and its table of idle, walk and water states to the shared animal
 * behaviour in AnimalController.
 */
#include "animals/ElephantController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void ElephantController::Awake() {
  animalType = AnimalType::Elephant;
  AnimalController::Awake();
}

const AnimalController::Species& ElephantController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Water.
  static const Species species{0.5f,
                               0.5f,
                               {
                                   {"Idle", {}, 5, 14, {2, 1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0}, false, false},
                                   {"Water", {"isWater"}, 8, 14, {0}, false, true},
                               },
                               {0, 1, 2},
                               "Sounds/Animal/elephant-trumpeting1"};
  return species;
}
