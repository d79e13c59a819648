#pragma once
// The festival window (layout UI/TimeFesta), opened from the festival icon on the map: how long
// a festival lasts, the free first festival, then festivals for a ticket or an advert. Each
// opening grants at most one festival, whatever the advert service calls back.
#include <cstdint>

#include "ui/OncePerOpening.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class TimeFestaUIController final : public PanelController {
 public:
  static inline TimeFestaUIController* Instance = nullptr;
  static TimeFestaUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::Button* tutorialFreeButton = nullptr;
  eng::Button* buffButton = nullptr;
  eng::Text* timeFestaTimeText = nullptr;
  eng::GameObject* adsTicketCount = nullptr;
  eng::Text* adsTicketText = nullptr;
  // This opening has started a festival.
  bool isFesta = false;

  void OpenUI(bool isNpc);
  void CloseUI();
  void AdsTicketSetting();
  // The free button's and the advert button's actions.
  void FreeButton();
  void BuffButton();
  void BackButtonEvent();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void GetTimeFesta(bool isAds);
  eng::Text* infoText_ = nullptr;
  bool backRegistered_ = false;
  OncePerOpening once_;
};
