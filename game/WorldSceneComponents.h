#pragma once
// The game scene's world: builds it from the scene file (data/Scenes/01_GameScene.json) with the
// behaviours of the camera rig, the touch router and the day-and-night cycle. They find each
// other through their Instance when they act, so nothing is wired here. Other parts of the game
// add their own component factories with eng::SceneLoader::RegisterComponent before building.
#include <string>

struct WorldSceneOptions {
  std::string scenePath = "Scenes/01_GameScene";
  // Start the glide from the title view to the map at once (the game start does it otherwise).
  bool startTitleHandOver = true;
};

// Registers the factories of CameraMoveController, TitleCameraMover, TouchManager,
// DayNightController and AmbientLightController with the scene loader.
void RegisterWorldSceneComponents();

// Builds the world into the active scene. False (with the reason) when the file is unusable.
bool BuildWorldScene(const WorldSceneOptions& options = {}, std::string* error = nullptr);
