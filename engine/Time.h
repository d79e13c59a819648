#pragma once
// Frame timing, read by behaviours. The application loop writes these at the start of every
// frame (and around each fixed step); game code only reads them, except timeScale.
#include <cstdint>

namespace eng {

class Time {
 public:
  // Scaled seconds of this frame (unscaledDeltaTime x timeScale, capped at maximumDeltaTime).
  // Inside FixedUpdate it reads fixedDeltaTime, as behaviours expect.
  static inline float deltaTime = 0.0f;
  // Real seconds of this frame, not affected by timeScale.
  static inline float unscaledDeltaTime = 0.0f;
  // The fixed-rate step.
  static inline float fixedDeltaTime = 0.02f;
  // Multiplier of game time; 0 freezes scaled time (tweens and waits in real time go on).
  static inline float timeScale = 1.0f;
  // Longest scaled step one frame may take, so a hitch does not fast-forward the game.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // Scaled seconds since the application started.
  static inline double time = 0.0;
  // Unscaled seconds of frame time since the application started.
  static inline double unscaledTime = 0.0;
  // Scaled time of the current (or last) fixed step.
  static inline double fixedTime = 0.0;
  // Real seconds since the application started, from the application's clock.
  static inline double realtimeSinceStartup = 0.0;
  // Frames started so far (1 during the first frame).
  static inline int64_t frameCount = 0;
  // True while FixedUpdate callbacks run.
  static inline bool inFixedTimeStep = false;

  // Back to the values of a freshly started application (a new Application does this).
  static void Reset();
};

}  // namespace eng
