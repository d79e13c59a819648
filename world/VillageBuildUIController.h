#pragma once
// The village's build and upgrade window (layout UI/VillageBuild): the name, level and
// production, the price in gold (and solar power for an upgrade) and a press-and-hold button
// that builds or upgrades. Prices are checked every frame, so the button follows the purse.
#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Tween.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng
class LocalizationTextSetting;
class LongTapController;
class VillageController;

class VillageBuildUIController final : public PanelController {
 public:
  static inline VillageBuildUIController* Instance = nullptr;
  // The window, built from the layout "UI/VillageBuild"; it lives with the scene that builds it.
  static VillageBuildUIController* Create();

  VillageController* selectVillage = nullptr;
  VillageType selectType = VillageType::None;
  Ulimf goldPrice, solarPrice;
  bool isUpgrade = true;  // until the first layout, and while an upgrade animation runs

  eng::Button* closeButton = nullptr;
  eng::Button* buildButton = nullptr;
  eng::Button* infoButton = nullptr;
  LongTapController* longTap = nullptr;
  eng::Text* nameText = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* goldPriceText = nullptr;
  eng::Text* solarPriceText = nullptr;
  eng::Text* productText = nullptr;
  eng::Text* buttonText = nullptr;
  eng::GameObject* goldIcon = nullptr;
  eng::GameObject* solarIcon = nullptr;
  eng::GameObject* freeBuildText = nullptr;
  eng::GameObject* costGroup = nullptr;
  eng::GameObject* productGroup = nullptr;
  eng::Image* buttonImage = nullptr;

  void OpenUI(VillageController* village);
  void CloseUI();
  void PanelSetting();
  void CheckCost(Building_Direction direction);
  // The build button's action (on the press and on every repeat while held).
  void VillageUpgrade();
  void Build();
  void VillageUpgradeDirect();
  void Upgrade();
  void ProcessVillageDataSet();
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void SetButtonSprite(const char* name);
  void SetKey(eng::Text* text, const std::string& key, const std::string& star = {});
  void LackAlert();
  bool backRegistered_ = false;
  bool actionable_ = false;
  glm::vec2 goldIconPos_{0.0f}, goldPricePos_{0.0f}, buttonTextPos_{0.0f};
  glm::vec2 singleIconPos_{0.0f}, singlePricePos_{0.0f};
  eng::TweenPtr productTween_;
};
