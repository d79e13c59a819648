#pragma once
// Camera sequences: the hand-over from the title view to the map, and the short flights the
// game takes over for (the pyramid upgrade, the Tutankhamen and Luxor builds, a new animal).
// Runs on the camera rig, next to CameraMoveController.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class GameObject;
}

class TitleCameraMover : public eng::SingletonBehaviour<TitleCameraMover> {
 public:
  static constexpr glm::vec3 animalCamPos{0.0f, 20.0f, -18.0f};
  static constexpr float kMoveTime = 0.5f;
  // The title view glides to the map over this long before the game starts.
  static constexpr float kTitleMoveTime = 2.5f;

  // Scene markers (in the rig's parent frame).
  eng::GameObject* ingameCamPos = nullptr;
  eng::GameObject* titleCamPos = nullptr;
  eng::GameObject* villageZoomPos = nullptr;
  eng::GameObject* pyramidZoomPos = nullptr;
  eng::GameObject* tutankhamenZoomPos = nullptr;
  eng::GameObject* luxorZoomPos = nullptr;
  eng::GameObject* animalTarget = nullptr;

  bool IsIconShow() const { return isIconShow; }
  bool isDirect() const { return isDirect_; }
  bool isAnimalDirect() const { return isAnimalDirect_; }
  bool isIconShow = false;

  // Puts the rig at the title view and glides to the map (GameManager runs the game-start
  // routine beside it).
  void GameStartSetting();
  void GetPyramidUpgradeDirect();
  void CoroutineTutankhamenBuildDirect();
  void CoroutineLuxorBuildDirect();
  void GetAnimalDirect(eng::GameObject* target);

  void Awake() override;
  void LateUpdate() override;
  void Advance(float dt);

 private:
  eng::Routine TitleToMap();
  eng::Routine PyramidSequence();
  eng::Routine BuildSequence(eng::GameObject* marker);
  eng::Routine AnimalSequence();
  void FindMarkers();
  void MoveTo(eng::GameObject* marker, std::function<void()> onArrive);
  void Hide();
  void Restore();
  eng::GameObject* cameraObject() const;
  bool isDirect_ = false;
  bool isAnimalDirect_ = false;
};
