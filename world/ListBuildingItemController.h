#pragma once
// One special-building row of the building list: its level, what it gives, the price of its
// next step and exactly one of the build, upgrade, max-level or lock buttons.
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "world/ListItemController.h"

namespace eng {
class Text;
}  // namespace eng

class ListBuildingItemController : public ListItemController {
 public:
  SpecialBuildingType type = SpecialBuildingType::None;
  eng::Text* buildGoldText = nullptr;
  eng::Text* buildSolarText = nullptr;
  eng::Text* upgradeSolarText = nullptr;

  void Setting();
  void BuildCostCheck();
  void UpgradeCostCheck();
  void OnBuild() override;
  void OnMaxLevel() override;
  void OnUpgrade();
  Building_Direction Direction() const;
  int Level() const;

 protected:
  const char* Layout() const override { return "ListBuildingRow"; }
  void WireOwnParts() override;
};
