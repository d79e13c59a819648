/*
 * Supplies the wolf's type and state table to the shared animal logic in the base class.
 */
#include "animals/WolfController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void WolfController::Awake() {
  // Must precede the base Awake, which then runs with the type known.
  animalType = AnimalType::Wolf;
  AnimalController::Awake();
}

// Idle and Run each list only Walk, by its position here, so reordering states means renumbering.
const AnimalController::Species& WolfController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Run.
  static const Species species{0.8f,
                               2.5f,
                               {
                                   {"Idle", {}, 5, 14, {1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {2, 0}, false, false},
                                   {"Run", {"isWalk", "isRun"}, 4, 9, {1}, true, false},
                               },
                               {0, 1, 2},
                               "Sounds/Animal/wolf-howl"};
  return species;
}
