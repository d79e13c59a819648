#pragma once
// The building list (layout UI/BuildingList): two tabs, the villages and the special buildings
// with the pyramid, each row with its level, production, price and a build, upgrade, max-level
// or lock button. Upgrades are bought from the rows; builds open the detailed windows. Red dots
// on the tabs tell whether something there is affordable.
#include <vector>

#include "core/Ulimf.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace eng
class ListBuildingItemController;
class ListVillageItemController;

class BuildingListUIController final : public PanelController {
 public:
  static inline BuildingListUIController* Instance = nullptr;
  static BuildingListUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::Button* specialButton = nullptr;
  eng::Button* villageButton = nullptr;
  eng::GameObject* specialOn = nullptr;
  eng::GameObject* villageOn = nullptr;
  eng::Image* specialButtonImage = nullptr;
  eng::Image* villageButtonImage = nullptr;
  eng::GameObject* specialScrollContent = nullptr;
  eng::GameObject* villageScrollContent = nullptr;
  std::vector<eng::GameObject*> specialObject, villageObject;
  eng::ScrollRect* villageScrollView = nullptr;
  eng::ScrollRect* specialScrollView = nullptr;
  eng::GameObject* villageRedDot = nullptr;
  eng::GameObject* specialBuildingRedDot = nullptr;
  eng::Button* pyramid_upgradeButton = nullptr;
  eng::Button* pyramid_maxLevelButton = nullptr;
  eng::Image* pyramid_upgradeImage = nullptr;
  eng::Text* pyramid_goldPriceText = nullptr;
  eng::Text* pyramid_solarPriceText = nullptr;
  eng::Text* pyramid_productText = nullptr;
  eng::Text* pyramid_levelText = nullptr;
  eng::Text* pyramid_upgradeText = nullptr;
  Ulimf pyramidGoldPrice, pyramidSolarPrice;
  std::vector<ListBuildingItemController*> specialList;
  std::vector<ListVillageItemController*> villageList;
  bool isVillage = false;
  bool isVillageRedDot = false;
  bool isSpecialRedDot = false;
  bool isShown = false;

  void OpenUI(bool isSpecialTap);
  void CloseUI();
  void SpecialTab();
  void VillageTab();
  void PyramidSetting();
  void PyramidPriceCheck();
  void OnPyramidUpgrade();
  void OnPyramidMaxLevel();
  void SpecialScrollView();
  void VillageScrollView();
  void RedDots();
  void BackButtonEvent();
  // Whether a row at `y` (its centre, in the scroll view's frame) lies inside the visible band.
  static bool InBand(float y, float bottom, float top) { return y >= bottom && y <= top; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void Band(eng::ScrollRect* view, const std::vector<eng::GameObject*>& rows, eng::GameObject* top,
            eng::GameObject* bottom);
  eng::GameObject* special_top = nullptr;
  eng::GameObject* special_bottom = nullptr;
  eng::GameObject* village_top = nullptr;
  eng::GameObject* village_bottom = nullptr;
  bool backRegistered_ = false;
};
