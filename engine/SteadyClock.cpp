/*
 * Gives steady-clock time in seconds; its epoch is unspecified, so only differences matter.
 */
#include "engine/SteadyClock.h"

#include <chrono>

namespace eng {

double SteadyClock::NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
