#pragma once
// Camera sequences: the hand-over from the title view to the map, and the short flights the
// game takes over for (the pyramid upgrade, the Tutankhamen and Luxor builds, a new animal).
// The interface, effects and sounds they trigger are hooks their own layers install.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace eng {
class GameObject;
}

class TitleCameraMover : public eng::Behaviour {
 public:
  static TitleCameraMover* Instance;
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

  struct Hooks {
    std::function<void(bool)> showAllAnchors;     // IngameAnchorUIController.ShowAll
    std::function<void(bool)> showToastPopup;     // ToastPopupUIController.ShowToastPopup
    // FxManager.GetPyramidUpgradeFx; calls onClimax when the new model should appear.
    std::function<void(std::function<void()> onClimax)> pyramidUpgradeFx;
    std::function<void()> pyramidModelSetting;    // PyramidController.PyramidModelSetting(current level)
    std::function<void(bool)> godRay;             // the god-ray effect on/off
    std::function<void(glm::vec3)> placeGodRay;
    std::function<void(const std::string&, float)> playSound;
    std::function<bool()> ticketPackageDue;       // TicketPackageUIController.isAdsCount || isAllTicketConsume
    std::function<void()> openTicketPackage;
    std::function<eng::Routine()> gameStartRoutine;  // GameManager's game-start routine
  };
  Hooks hooks;

  bool IsIconShow() const { return isIconShow; }
  bool isDirect() const { return isDirect_; }
  bool isAnimalDirect() const { return isAnimalDirect_; }
  bool isIconShow = false;

  // Puts the rig at the title view, glides to the map and runs the game-start routine.
  void GameStartSetting();
  void GetPyramidUpgradeDirect();
  void CoroutineTutankhamenBuildDirect();
  void CoroutineLuxorBuildDirect();
  void GetAnimalDirect(eng::GameObject* target);

  void Awake() override;
  void OnDestroy() override;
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
