#include "player/ServerClock.h"

#include "engine/Device.h"
#include "player/TimeServer.h"

bool ServerClock::IsServerTime() {
  // Asking never creates the time server: without one there is no server time yet.
  const TimeServer* server = TimeServer::Existing();
  return server && server->HasServerTime();
}

DateTime ServerClock::Now() {
  if (IsServerTime()) return TimeServer::Existing()->GetCurrentDateTime();
  return DateTime(eng::GetDevice().LocalNowTicks(), DateTimeKind::Local);
}

DateTime ServerClock::Today() { return Now().Date(); }
