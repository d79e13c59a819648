#pragma once
// The building toast that proposes the next affordable upgrade.
// Not built yet: showing only keeps whether it is shown.

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"

class ToastPopupUIController : public eng::SingletonBehaviour<ToastPopupUIController> {
 public:
  void ShowToastPopup(bool on) { isShow = on; }
  bool isShow = false;
  // The villages it may propose to build or to upgrade (joined or left by the villages).
  void SetVillageBuildType(bool /*isAdd*/, VillageType /*type*/) {}
  void SetVillageUpgradeType(bool /*isAdd*/, VillageType /*type*/) {}
  // Moves on to the next suggestion after a purchase.
  void GetNextUpgrade() {}
  // An upgrade it proposed is being bought.
  bool isUpgrade = false;
};
