#pragma once
// Plays the real game scene headless for a number of days with a BalanceBot: a few visits a day at
// human hours, the game closed in between (record saved, exit time stored, every static of the
// run back to its start) while the device clock and the time server's answer move on, so the next
// launch settles the offline reward, the attendance and the timers on their own paths.
#include <cstdint>
#include <string>
#include <vector>

struct SimOptions {
  int days = 30;
  uint64_t seed = 1;
  std::string outDir = "sim-out";
  // Seconds of game time a frame. Nothing is drawn, so four frames a second are enough for every
  // timer, tween and routine (the engine clamps a frame at a third of a second); the fixed steps
  // keep their 0.02 s.
  double frameStep = 0.25;
};

struct SimSample {
  double t = 0;  // seconds since the first launch
  double secGold = 0, secSolar = 0, gold = 0, solar = 0;
  int gems = 0;
  int pyramidLevel = 1;
};

struct SimPurchase {
  double t = 0;
  std::string kind, what, price;
  int level = 0;
};

struct SimResult {
  SimOptions options;
  std::vector<SimSample> samples;
  std::vector<SimPurchase> purchases;
  // Seconds since the first launch at which each pyramid level (index 0: level 1) was reached; < 0: not.
  std::vector<double> pyramidAt;
  int gemsEarned = 0, gemsSpent = 0, finalGems = 0;
  int visits = 0;
  double playedSeconds = 0;  // in the game, over all visits
  int64_t taps = 0, actions = 0, frames = 0;
  std::size_t errorLines = 0;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // of the process (the game's own worker threads included)
  // Of it: launching (until the game has started) and closing the game, over all visits.
  double launchWallSeconds = 0, quitWallSeconds = 0;
  bool tutorialCleared = false;
};

class BalanceSimulation {
 public:
  explicit BalanceSimulation(SimOptions options) : options_(std::move(options)) {}
  // Runs every visit of every day; false (with error()) when the game could not be started.
  bool Run(SimResult& result);
  const std::string& error() const { return error_; }

 private:
  SimOptions options_;
  std::string error_;
};
