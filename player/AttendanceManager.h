#pragma once
// The daily attendance gift: whether today's gift is due, and the board.
// Not built yet: the operations the rest of the game calls, each doing nothing so far.

#include "engine/SingletonBehaviour.h"

class AttendanceManager : public eng::SingletonBehaviour<AttendanceManager> {
 public:
  // Opens the attendance board when today's gift is due.
  void CheckAttendance() {}
};
