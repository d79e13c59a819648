#pragma once
// One village row of the building list: its level, production, the price of its next step and
// exactly one of the build, upgrade (press and hold), max-level or lock buttons.
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "world/ListItemController.h"

namespace eng {
class Text;
}  // namespace eng
class LongTapController;

class ListVillageItemController : public ListItemController {
 public:
  VillageType type = VillageType::None;
  LongTapController* longTapCont = nullptr;
  eng::Text* buildGoldText = nullptr;
  eng::Text* upgradeGoldText = nullptr;
  eng::Text* upgradeSolarText = nullptr;

  void Setting();
  void BuildCostCheck();
  void UpgradeCostCheck();
  void OnBuild() override;
  void OnMaxLevel() override;
  void VillageUpgrade();
  Building_Direction Direction() const;
  int Level() const;

 protected:
  const char* Layout() const override { return "ListVillageRow"; }
  void WireOwnParts() override;
};
