#pragma once
// The game scene's world: builds it from the scene file (data/Scenes/01_GameScene.json) and
// gives the camera rig, the touch router and the day-and-night cycle their behaviours, wired
// to each other. Upper layers add their own component factories with
// eng::SceneLoader::RegisterComponent before building, and replace the hooks afterwards.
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

// Hands the title glide to the game manager: its start runs TitleCameraMover.GameStartSetting,
// the glide ends in its game-start routine, camera drag follows its switch, and touches wait
// for its isGameStart. Call after BuildWorldScene (built with startTitleHandOver = false).
void ConnectWorldToGameManager();
