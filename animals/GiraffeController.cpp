/*
 * Sets up the giraffe's states, its feeding and its starting place. Eating is entered through the
 * path event that calls StartEating, since none of the table's index lists names state 2.
 */
#include "animals/GiraffeController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void GiraffeController::Awake() {
  animalType = AnimalType::Giraffe;
  AnimalController::Awake();
}

// Built on the first call and shared by all giraffes.
const AnimalController::Species& GiraffeController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Eating.
  static const Species species{0.8f,
                               3.0f,
                               {
                                   {"Idle", {}, 5, 14, {1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0}, false, false},
                                   {"Eating", {"isEat"}, 8, 14, {0}, false, true},
                               },
                               {0, 1},
                               nullptr};
  return species;
}

// The number is a position in Table, so reordering the states there means changing it here.
void GiraffeController::StartEating() { StartState(2); }

void GiraffeController::GetAnimal() {
  // The base runs first, so this start has the last word. Shorter paths skip the move, because
  // StartAt would clamp index 3 to their last waypoint.
  AnimalController::GetAnimal();
  // Its first walk starts at the third waypoint, by the acacias.
  if (splineMover && splineMover->points.size() > 3) splineMover->StartAt(3, splineMover->reverse);
}
