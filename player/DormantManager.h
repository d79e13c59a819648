#pragma once
// The offline reward: the gold and solar power gathered while the player was away, paid on
// return. One for the whole run (created at launch with the other run-long managers).
//
// The away time is server time now minus the exit time stored at the last pause or quit
// ("ExitTime"), capped by the Hotel's level. It is measured once per stored exit time: focus
// bouncing (the notification shade) or a second answer of the time server while nothing was
// written in between pays nothing more. Without server time nothing is measured.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Ulimf.h"
#include "engine/PersistentSingleton.h"

class DormantManager : public eng::PersistentSingleton<DormantManager> {
 public:
  static constexpr const char* kExitTimeKey = "ExitTime";
  // The device's UTC offset (minutes) when "ExitTime" was written, so that a change of time zone
  // while away neither adds nor takes away hours. Missing in older settings: the offset of now.
  static constexpr const char* kExitOffsetKey = "ExitTimeOffset";
  // Shorter absences offer nothing.
  static constexpr double kMinimumMinutes = 2.0;

  // Settles the time away since "ExitTime" into a stack (shown by the map icon).
  void DormantSetting();
  // secGold (or the solar production) times the whole seconds of dormantTime.
  Ulimf GetDormantGold() const;
  Ulimf GetDormantSolar() const;
  // Consumes the stack: no time left, "ExitTime" cleared and flushed.
  void GetDormant();
  // The leave-the-app step: "ExitTime" back-dated by a waiting stack, or now when the Hotel
  // stands; the empty text without server time (that time is not paid).
  void WriteExitTime();

  TimeSpan DormantTime() const { return dormantTime; }
  bool IsStack() const { return isStack; }
  void SetIsStack(bool value) { isStack = value; }

  // Reads both written forms of an exit time: the game's own "MM/dd/yyyy HH:mm:ss" and the
  // culture form of older versions ("M/d/yyyy h:mm:ss AM"); none for anything else.
  static std::optional<DateTime> ParseExitTime(std::string_view text);

  // The away time that will be paid for; zero when none.
  TimeSpan dormantTime;
  // An offline reward is waiting to be collected.
  bool isStack = false;

 private:
  // The exit time the current stack was measured from: its text and which write of this run
  // made it (the same text can be written twice within a second). None: nothing measured yet.
  std::optional<std::string> measuredExit_;
  uint64_t exitWrites_ = 0, measuredWrite_ = 0;
};
