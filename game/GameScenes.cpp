#include "game/GameScenes.h"

#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "game/CISceneManager.h"
#include "game/EgyptManager.h"
#include "game/GameManager.h"
#include "game/LoadingUIController.h"
#include "game/SceneLoadManager.h"

namespace GameScenes {

void Register() {
  eng::SceneRegistry::Register(SceneLoadManager::kTitleScene, BuildTitleScene);
  eng::SceneRegistry::Register(SceneLoadManager::kGameScene, BuildGameScene);
}

void EnsurePersistentManagers() {
  // Each of these destroys a second copy of itself, so a reloaded title scene may just ask.
  if (!EgyptManager::Instance) eng::GameObject::Create("EgyptManager")->AddComponent<EgyptManager>();
  if (!SceneLoadManager::Instance) eng::GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
  if (!LoadingUIController::Instance)
    eng::GameObject::Create("LoadingCanvas")->AddComponent<LoadingUIController>();
}

void BuildTitleScene(eng::Scene&) {
  EnsurePersistentManagers();
  eng::GameObject::Create("CISceneManager")->AddComponent<CISceneManager>();
}

void BuildGameScene(eng::Scene&) {
  eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

}  // namespace GameScenes
