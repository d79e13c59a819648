#pragma once
// Sets up what every screen of the game relies on, once at application start: the pointer
// routing and interface drawing, the language manager, and the back-button stack with the quit
// prompt at its bottom. The message dialog is built the first time a message is shown; the
// floating alerts belong to the game scene (AlertTextUIController::Create there).
class InterfaceShell {
 public:
  static void Install();
};
