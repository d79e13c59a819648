#pragma once
// Writes the game's main state as JSON when the application quits (--dump-state), so a
// scripted run can be checked from outside: the record's currencies and build levels, the
// tutorial flag, the camera rig's place and zoom, and which windows are open.
#include <string>

#include "engine/Behaviour.h"

class StateDump final : public eng::Behaviour {
 public:
  // Makes the (run-long) object that writes to path at quit.
  static void Install(std::string path);
  // The state as it stands now.
  static std::string ToJson();
  // False when a dump was asked for and could not be written.
  static bool ok() { return ok_; }

  std::string path;

  void OnApplicationQuit() override;

 private:
  static inline bool ok_ = true;
};
