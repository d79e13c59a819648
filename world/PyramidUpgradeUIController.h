#pragma once
// The pyramid's upgrade window (layout UI/PyramidUpgrade): the level, the solar production, the
// buildings the next level needs (green when standing, red when not; a tap opens that building's
// window) and the price. At the last level it shows the days the player took instead.
#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Routine.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class PyramidUpgradeUIController final : public PanelController {
 public:
  static inline PyramidUpgradeUIController* Instance = nullptr;
  static PyramidUpgradeUIController* Create();

  Ulimf goldPrice, solarPrice;
  bool isUpgrade = false;  // an upgrade and its count-up run, until the next layout
  // Shown by OpenUI and not yet closed (isOpen() waits for the opening animation).
  bool isShown = false;

  eng::Button* closeButton = nullptr;
  eng::Button* upgradeButton = nullptr;
  eng::Image* upgradeButtonImage = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* upgradeProductText = nullptr;
  eng::Text* maxLevelProductText = nullptr;
  eng::Text* totalBuildTimeText = nullptr;
  eng::Text* goldPriceText = nullptr;
  eng::Text* solarPriceText = nullptr;
  eng::Text* upgradeButtonText = nullptr;
  eng::GameObject* costGroup = nullptr;
  eng::GameObject* upgradeGroup = nullptr;
  eng::GameObject* maxLevelGroup = nullptr;
  eng::GameObject* requireGroup = nullptr;
  eng::Button* leftRequire = nullptr;
  eng::Image* leftRequireImage = nullptr;
  eng::Text* leftRequireName = nullptr;
  eng::Button* rightRequire = nullptr;
  eng::Image* rightRequireImage = nullptr;
  eng::Text* rightRequireName = nullptr;
  SpecialBuildingType leftType = SpecialBuildingType::None, rightType = SpecialBuildingType::None;

  void OpenUI();
  void CloseUI();
  void PanelSetting();
  void PriceCheck();
  void OnUpgradeButton();
  void PyramidUpgrade();
  void UpgradableBuildingHave(int level);
  void GetRequireBuidlingSetting(SpecialBuildingType type1, SpecialBuildingType type2);
  void RequireBuilding(SpecialBuildingType type, eng::Image* picture, eng::Text* nameText);
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  eng::Routine CoroutineUpgradeDirect();
  void OpenRequired(bool left);
  bool backRegistered_ = false;
  glm::vec2 leftPos_{0.0f}, rightPos_{0.0f}, singlePos_{0.0f}, buttonTextPos_{0.0f}, maxTextPos_{0.0f};
};
