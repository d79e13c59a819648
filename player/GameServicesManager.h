#pragma once
// The platform's game services: sign-in and achievements (static operations).
// Not built yet: there is no platform account on the desktop, so the player is never signed in.
class GameServicesManager {
 public:
  // At launch: activates the services and signs in silently when "SignIn" says so.
  static void Initialized() {}
  static bool GetIsSignIn() { return isSignIn; }

  static inline bool isSignIn = false;
};
