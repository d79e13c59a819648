#pragma once
// The special building's build and upgrade window (layout UI/SpecialBuild): its picture, name and
// level, what it gives (the Inn: hours of offline reward; the others: solar multiplier and tap
// reward), the price and the build / upgrade button. Prices are checked every frame.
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
class BuildingController;

class SpecialBuildUIController final : public PanelController {
 public:
  static inline SpecialBuildUIController* Instance = nullptr;
  // The window, built from the layout "UI/SpecialBuild"; it lives with the scene that builds it.
  static SpecialBuildUIController* Create();

  BuildingController* selectBuilding = nullptr;
  SpecialBuildingType selectType = SpecialBuildingType::None;
  Ulimf goldPrice, solarPrice;
  bool isUpgrade = true;  // until the first layout, and while the Inn's count-up runs

  eng::Button* closeButton = nullptr;
  eng::Button* buildButton = nullptr;
  eng::Image* buildButtonImage = nullptr;
  eng::GameObject* goldIcon = nullptr;
  eng::GameObject* solarIcon = nullptr;
  eng::Text* goldPriceText = nullptr;
  eng::Text* solarPriceText = nullptr;
  eng::Image* buildingImage = nullptr;
  eng::Text* nameText = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* buttonText = nullptr;
  eng::GameObject* hotelInfo = nullptr;
  eng::Text* hotel_productText = nullptr;
  eng::Button* hotelInfoButton = nullptr;
  eng::GameObject* othersInfo = nullptr;
  eng::Text* other_solarProductText = nullptr;
  eng::Text* other_autoProductText = nullptr;
  eng::Button* othersInfoButton = nullptr;
  eng::GameObject* costGroup = nullptr;

  void OpenUI(BuildingController* building);
  void CloseUI();
  void PanelSetting();
  void CheckCost(Building_Direction direction);
  // The button's action.
  void OnBuildButton();
  void Build();
  void Upgrade();
  void ShowInfoNpc();
  void NpcScriptSetting();
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  eng::Routine CoroutineHotelUpgradeDirect();
  eng::Routine CoroutineOtherUpgradeDirect();
  void SetButtonSprite(const char* name);
  void LackAlert();
  bool backRegistered_ = false;
  int countUps_ = 0;  // running count-ups (stopped by closing)
  glm::vec2 goldIconPos_{0.0f}, goldPricePos_{0.0f}, solarIconPos_{0.0f}, solarPricePos_{0.0f};
  glm::vec2 singleIconPos_{0.0f}, singlePricePos_{0.0f}, buttonTextPos_{0.0f}, maxTextPos_{0.0f};
};
