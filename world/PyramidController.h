#pragma once
// The pyramid on the map: its eight level models (the first eight children), the price of the
// next level and whether the buildings that level needs are standing. Reaching a level makes its
// special buildings and villages buildable; their construction sites show ten seconds later.
#include <vector>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Routine.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class GameObject;
}

class PyramidController : public eng::SingletonBehaviour<PyramidController> {
 public:
  static constexpr float kUnlockDelay = 10.0f;

  std::vector<eng::GameObject*> pyramidObject;  // model i shows level i
  eng::GameObject* ground = nullptr;            // "Ground"
  Ulimf goldPrice, solarPrice;                  // price of the next level
  bool isBuildingHave = false;                  // every building the next level needs is built

  // Shows only the model of `level` (-1 hides them all).
  void PyramidModelSetting(int level);
  // The model of the record's level.
  void PyramidModelSetting();
  void UpgradePriceSetting();
  void GetBuildingHave();
  // Applies the unlocks of reaching `level`.
  void SetPyramidLevel(Pyramid_Level level);
  void SpecialBuildingUnlock(SpecialBuildingType type);
  // The pyramid level (from 1) whose unlocks hold a village or special building; 0 when none does.
  static int UnlockLevelOf(VillageType type);
  static int UnlockLevelOf(SpecialBuildingType type);
  void VillageBuildingUnlock(VillageType type);

  // The level whose model is shown; None until the first setting.
  Pyramid_Level modelLevel = Pyramid_Level::None;

  void Awake() override;
  void Start() override;

 private:
  eng::Routine UnlockDirectBuildingDelay(SpecialBuildingType type);
  eng::Routine UnlockDirectVillageDelay(VillageType type);
};
