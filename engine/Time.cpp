/*
 * Puts the shared timing values back to their header initialisers, so both places must change
 * together.
 */
#include "engine/Time.h"

namespace eng {

void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  timeScale = 1.0f;
  maximumDeltaTime = 1.0f / 3.0f;
  time = 0.0;
  unscaledTime = 0.0;
  fixedTime = 0.0;
  realtimeSinceStartup = 0.0;
  frameCount = 0;
  inFixedTimeStep = false;
}

}  // namespace eng
