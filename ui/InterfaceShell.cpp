/*
 * Runs the shared interface setup in a fixed order, creating the language manager only if none
 * exists, so a second call adds no duplicate.
 */
#include "ui/InterfaceShell.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "ui/ButtonAction.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupFunction.h"

void InterfaceShell::Install() {
  eng::EventSystem::Ensure();
  ButtonAction::InstallLayoutHook();
  if (!LocalizationParsingManager::instance())
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
  PopupFunction::Initialized();
}
