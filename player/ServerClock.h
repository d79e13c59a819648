#pragma once
// "Now" and "today" for everything that schedules or compares against server time: the running
// server clock once it has been read, else the device's local clock. Parts call these instead of
// testing TimeServer::HasServerTime themselves.
#include "core/DateTime.h"

class ServerClock {
 public:
  // Server time (no kind flag) with server time, else the device's local now (kind Local).
  static DateTime Now();
  // Midnight of Now()'s date, with the same kind.
  static DateTime Today();
  // Whether Now() comes from the server.
  static bool IsServerTime();
};
