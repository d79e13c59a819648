#pragma once
// The building toast: a banner at the bottom of the screen that always proposes the next
// affordable build or upgrade (the pyramid first, then a monument to build, a village to build,
// a monument upgrade, a village upgrade) and carries it out on a tap; held down, it goes on
// buying upgrades while the money lasts. Layout UI/ToastPopup.
#include <optional>
#include <vector>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/SingletonBehaviour.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng
class LongTapController;

enum class ToastDirection : int32_t { None = 0, Upgradable = 1, Progress = 2 };

class ToastPopupUIController : public eng::SingletonBehaviour<ToastPopupUIController> {
 public:
  static constexpr float kShownY = 66.0f;
  static constexpr float kHiddenY = -300.0f;
  static constexpr float kMoveTime = 0.3f;

  struct ToastInfo {
    ToastType toastType = ToastType::None;
    int32_t level = 0;
    int32_t type = 0;  // the village or special-building value, 0 for the pyramid
    Ulimf goldPrice, solarPrice;
  };

  // The toast, built from the layout "UI/ToastPopup" with this controller on it.
  static ToastPopupUIController* Create();

  std::vector<VillageType> villageBuildTypeList, villageUpgradeTypeList;
  std::vector<SpecialBuildingType> specialBuildTypeList, specialUpgradeTypeList;
  std::optional<ToastInfo> currentToastInfo;
  bool isFold = false;        // a proposal is shown
  bool isAllUpgrade = false;  // nothing will ever be proposed again
  bool isShow = false;        // moved up on the screen
  // A proposal is being carried out (the buying callers then leave the re-pick to the toast).
  bool isUpgrade = false;

  ToastDirection toastDir() const { return toastDir_; }
  const std::optional<ToastInfo>& GetCurrentToastInfo() const { return currentToastInfo; }
  bool GetIsToastPopupFold() const { return isFold; }

  void ShowToastPopup(bool isShow);
  void SetVillageBuildType(bool isAdd, VillageType type);
  void SetVillageUpgradeType(bool isAdd, VillageType type);
  void SetSpecialBuildType(bool isAdd, SpecialBuildingType type);
  void SetSpecialUpgradeTypeList(bool isAdd, SpecialBuildingType type);
  // Picks the proposal by the rules (nothing during presentations) and shows it.
  void GetNextUpgrade();
  // Forgets the current proposal and picks again.
  void NextUpgrade();
  // Carries out the proposal (a tap; repeated while held).
  void GetUpgrade();
  // What the rules pick now, without showing it.
  std::optional<ToastInfo> PickProposal() const;

  // The visuals (null in a bare toast).
  eng::GameObject* toastRoot = nullptr;
  eng::Image* typeImage = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* nameText = nullptr;
  eng::Text* infoText = nullptr;
  eng::Text* productText = nullptr;
  eng::GameObject* singleCost = nullptr;
  eng::Image* singleCostIcon = nullptr;
  eng::Text* singleCostText = nullptr;
  eng::GameObject* doubleCost = nullptr;
  eng::Text* doubleGoldText = nullptr;
  eng::Text* doubleSolarText = nullptr;
  eng::Button* button = nullptr;
  eng::Image* buttonImage = nullptr;
  eng::Text* buttonLabel = nullptr;
  eng::GameObject* foldGroup = nullptr;  // what a folded toast shows
  LongTapController* longTapCont = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowProposal(const ToastInfo& info);
  void Fold();
  void MoveTo(float y);
  ToastDirection toastDir_ = ToastDirection::None;
  eng::Event<>::Subscription goldSub_, solarSub_;
};
