/*
 * Forwards scene requests to the current application, which does the loading. With no application
 * running, the calls do nothing and return false, null or an empty name.
 */
#include "engine/SceneManager.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

bool SceneManager::LoadScene(const std::string& name) {
  Application* app = Application::Current();
  if (!app) return false;
  return app->RequestLoad(name, nullptr, 0);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, int frames) {
  Application* app = Application::Current();
  if (!app) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The application gets the same operation the caller does; a refused request gives null, so
  // callers must check before using it.
  if (!app->RequestLoad(name, op, frames)) return nullptr;
  return op;
}

Scene* SceneManager::GetActiveScene() {
  Application* app = Application::Current();
  return app ? &app->activeScene() : nullptr;
}

std::string SceneManager::ActiveSceneName() {
  Scene* s = GetActiveScene();
  return s ? s->name() : std::string();
}

void SceneManager::AddSceneLoaded(std::function<void(Scene&)> callback) {
  if (Application* app = Application::Current()) app->sceneLoaded_.push_back(std::move(callback));
}

}  // namespace eng
