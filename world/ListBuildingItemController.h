#pragma once
// One special-building row of the building list: its level, what it gives, the price of its
// next step and exactly one of the build, upgrade, max-level or lock buttons.
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Behaviour.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class ListBuildingItemController : public eng::Behaviour {
 public:
  SpecialBuildingType type = SpecialBuildingType::None;
  eng::Button* buildButton = nullptr;
  eng::Button* maxLevelButton = nullptr;
  eng::Button* lockButton = nullptr;
  eng::Button* upgradeButton = nullptr;
  eng::Text* buildGoldText = nullptr;
  eng::Text* buildSolarText = nullptr;
  eng::Text* upgradeSolarText = nullptr;
  eng::Text* infoText = nullptr;
  eng::Text* productText = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* buildButtonText = nullptr;
  eng::Text* lockText = nullptr;
  eng::Text* nameText = nullptr;
  Ulimf goldPrice, solarPrice;

  void Setting();
  void BuildCostCheck();
  void UpgradeCostCheck();
  void OnBuild();
  void OnMaxLevel();
  void OnLock();
  void OnUpgrade();
  Building_Direction Direction() const;
  int Level() const;

  // Finds the row's parts and binds its buttons (once; the list calls it when it makes the row,
  // since a row of a hidden tab does not wake before it is first shown).
  void Wire();
  void Awake() override { Wire(); }

 private:
  bool wired_ = false;
};
