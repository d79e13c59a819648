#include "ui/InterfaceShell.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupFunction.h"

void InterfaceShell::Install() {
  eng::EventSystem::Ensure();
  if (!LocalizationParsingManager::instance())
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
  PopupFunction::Initialized();
}
