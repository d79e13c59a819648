/*
 * Lets an installed quit hook take the place of the engine's own quit, and empties the hooks so
 * their defaults apply again.
 */
#include "ui/UIHooks.h"

#include "engine/Application.h"

void UIHooks::Quit() {
  if (quitApplication) {
    quitApplication();
    return;
  }
  if (eng::Application* app = eng::Application::Current()) app->Quit();
}

void UIHooks::ResetAll() {
  tutorialTouchable = nullptr;
  isTutorialComplete = nullptr;
  playSound = nullptr;
  quitApplication = nullptr;
  openStorePage = nullptr;
  openGemShop = nullptr;
  onCloudLoadConfirmed = nullptr;
}
