#pragma once
// Loads the two scenes by name; lives for the whole run.
#include "engine/PersistentSingleton.h"

class SceneLoadManager : public eng::PersistentSingleton<SceneLoadManager> {
 public:
  static constexpr const char* kTitleScene = "Scenes/00_CIScene";
  static constexpr const char* kGameScene = "Scenes/01_GameScene";

  static void ChangeGameScene();
  // Starts the game over from the title scene (after taking over a cloud copy).
  static void ChangeCIScene();
};
