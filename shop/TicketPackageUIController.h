#pragma once
// The advert-ticket package offer (layout UI/TicketPackage): pops up once per run
// after the sixth completed advert of the run, or once the player has used the last advert
// ticket. Its counters live for the run of the app.
#include <string>

#include "ui/PanelController.h"

namespace eng {
class GameObject;
}

class TicketPackageUIController final : public PanelController {
 public:
  static inline TicketPackageUIController* Instance = nullptr;
  // Built from the layout "UI/TicketPackage"; it lives with the scene that builds it.
  static TicketPackageUIController* Create();

  static constexpr int kAdsForOffer = 6;
  // Run-long state (kept across scene loads; reset with the statics).
  static inline int adsCount = 0;
  static inline bool isAdsCount = false;
  static inline bool isAllTicketConsume = false;
  static inline bool isPopup = false;
  static void ResetStatics();

  // After every completed rewarded advert / every ticket spent.
  static void AddAdsCount();
  static void CheckAllTicketConsume();
  // The offer is due and was not shown in this run.
  static bool IsDue() { return !isPopup && (isAdsCount || isAllTicketConsume); }

  void OpenUI(float delay);
  void CloseUI();
  void PurchaseSuccess(const std::string& package);
  void BackButtonEvent();
  bool isShowing() const { return isShowing_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void Show();
  std::string LocalizedName() const;
  bool isShowing_ = false;
  bool backRegistered_ = false;
};
