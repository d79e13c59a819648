#pragma once
// Loading scenes by name. A load asked for during a frame happens at the end of that frame;
// one asked for outside a frame (before the loop runs) happens at once. Loading destroys every
// object of the active scene, except those marked with GameObject::DontDestroyOnLoad, and then
// builds the new scene from its registered builder.
#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"

namespace eng {

class Scene;

class SceneManager {
 public:
  // False (and nothing changes) when no builder is registered for the name.
  static bool LoadScene(const std::string& name);
  // Spreads the load over `frames` frames with a rising progress; null for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, int frames = 10);
  static Scene* GetActiveScene();
  static std::string ActiveSceneName();
  // Called after every load, with the new scene.
  static void AddSceneLoaded(std::function<void(Scene&)> callback);
};

}  // namespace eng
