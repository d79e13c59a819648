/*
 * Switches between the title scene and the game scene; a load that fails is logged as an error and
 * nothing more is done.
 */
#include "game/SceneLoadManager.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"

void SceneLoadManager::ChangeGameScene() {
  if (!eng::SceneManager::LoadScene(kGameScene)) eng::Log::Error("no scene registered as Scenes/01_GameScene");
}

void SceneLoadManager::ChangeCIScene() {
  if (!eng::SceneManager::LoadScene(kTitleScene)) eng::Log::Error("no scene registered as Scenes/00_CIScene");
}
