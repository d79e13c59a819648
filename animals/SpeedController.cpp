/*
 * Applies a state's two flags to the animal it is given, speed before pause.
 */
#include "animals/SpeedController.h"

#include "animals/AnimalController.h"

void SpeedController::OnStateEnter(AnimalController& animal) const {
  if (isRunSpeed)
    animal.ChangeRunSpeed();
  else
    animal.ChangeOrginSpeed();
  if (isPause)
    animal.SplineMoverPause();
  else
    animal.SplineMoverResume();
}
