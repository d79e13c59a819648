/*
 * Defines the crocodile's states and its moves in and out of the water. OnPathEvent calls the two
 * swim handlers, which compare the mover's direction with their end of the water to choose between
 * swimming and a land state.
 */
#include "animals/CrocodileController.h"

#include "animals/AnimalIconController.h"
#include "animals/SplineMover.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "player/UserData.h"

void CrocodileController::Awake() {
  animalType = AnimalType::Crocodile;
  AnimalController::Awake();
}

const AnimalController::Species& CrocodileController::Table() const {
  // States by index: 0 Idle, 1 Walk, 2 Swim.
  static const Species species{0.5f,
                               1.2f,
                               {
                                   {"Idle", {}, 5, 14, {1}, false, true},
                                   {"Walk", {"isWalk"}, 5, 14, {0}, false, false},
                                   {"Swim", {"isSwim"}, 5, 14, {0}, false, false},
                               },
                               {0, 1},
                               nullptr};
  return species;
}

// Travelling in reverse, this point is the way out of the water, so idle or walk is picked at
// random. Travelling forward it is the way in: swim starts and the mover resumes.
void CrocodileController::StartSwimTop() {
  if (splineMover && splineMover->reverse) {
    StartState(eng::GetDevice().Rng().Range(0, 2) == 1 ? 1 : 0);
  } else {
    StartState(2);
    SplineMoverResume();
  }
}

// Mirror image of StartSwimTop: forward travel leaves the water here and reverse travel enters it.
// Without a mover both handlers choose swimming.
void CrocodileController::StartSwimBottom() {
  if (splineMover && !splineMover->reverse) {
    StartState(eng::GetDevice().Rng().Range(0, 2) == 1 ? 1 : 0);
  } else {
    StartState(2);
    SplineMoverResume();
  }
}

void CrocodileController::SetRotation() {
  glm::vec3 e = transform().localEulerAngles();
  e.z = 0.0f;
  transform().SetLocalEulerAngles(e);
}

void CrocodileController::GetAnimal() {
  AnimalController::GetAnimal();
  // It comes out of the river: from the second waypoint, the other way round.
  if (splineMover && splineMover->points.size() > 2) splineMover->StartAt(2, true);
}
