#pragma once
// The premium package offer (layout UI/PremiumPackage): the subscription shown by
// itself at most once per device date.
#include "ui/PanelController.h"

namespace eng {
class GameObject;
}

class PremiumPackageUIController final : public PanelController {
 public:
  static inline PremiumPackageUIController* Instance = nullptr;
  // Built from the layout "UI/PremiumPackage"; it lives with the scene that builds it.
  static PremiumPackageUIController* Create();

  void OpenUI();
  void OpenUIDelay(float seconds);
  void PurchaseSuccess(int amount);
  void CloseUI();
  void BackButtonEvent();
  bool isShowing() const { return isShowing_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool isShowing_ = false;
  bool backRegistered_ = false;
};
