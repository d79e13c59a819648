#pragma once
// Local notifications: the one channel the game's reminders go out on, scheduling and cancelling
// through the engine's notification service. Created on first use. Where the service has no
// notification centre (the desktop), a reminder that comes due while the game runs is shown as
// a message in the game instead (checked once a second).
#include <string>

#include "engine/Event.h"

class LocalPushManager {
 public:
  static LocalPushManager& SharedInstance();

  // Creates the channel and cancels whatever an earlier run left scheduled.
  void InitializePushNotification();
  // A notification on the channel, `intervalSeconds` from now on the device clock.
  void SendPushNotification(const std::string& title, const std::string& body, double intervalSeconds);
  void CancelAllNotification();

  // Shows the reminders that came due while the game ran (also called by tests).
  void ShowDue();

  static constexpr const char* kChannelId = "default_channel";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";

  // Back to a fresh, uninitialised manager (the test reset).
  static void Reset();

 private:
  eng::Event<>::Subscription frames_;
  double nextCheck_ = 0.0;
};
