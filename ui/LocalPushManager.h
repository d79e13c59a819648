#pragma once
// Local notifications: the one channel the game's reminders go out on. Created on first use.
// Not built yet: the reminders themselves go through the engine's notifications (GameManager).
class LocalPushManager {
 public:
  static LocalPushManager& SharedInstance() {
    static LocalPushManager instance;
    return instance;
  }
  // Creates the notification channel.
  void InitializePushNotification() {}
};
