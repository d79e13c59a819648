#pragma once
// The prayer window (layout UI/Pray): how auto-tap is started. It shows how long auto-tap will
// last and grants it: the first prayer is free (and asks once for a store review), later ones
// cost a ticket or an advert. Each opening grants at most once, whatever the advert service
// calls back.
#include <cstdint>

#include "core/DateTime.h"
#include "ui/OncePerOpening.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class PrayUIController final : public PanelController {
 public:
  static inline PrayUIController* Instance = nullptr;
  static PrayUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::Button* tutorialFreeButton = nullptr;
  eng::Button* adsButton = nullptr;
  eng::Text* rewardTimeText = nullptr;
  eng::GameObject* adsTicketCount = nullptr;
  eng::Text* adsTicketText = nullptr;
  // This opening has granted auto-tap.
  bool isGet = false;
  // The duration shown: the Wolf's whole minutes plus autotap_time seconds.
  TimeSpan autoTapTime;
  // The guide character is speaking (buttons wait for it).
  bool isGuideSpeaking = false;

  // isNpc: opened from the map's icon (true) or by the tutorial; it changes nothing else.
  void OpenUI(bool isNpc);
  void CloseUI();
  void AdsTicketSetting();
  void FreeButton();
  void AdsButton();
  void BackButtonEvent();

  static TimeSpan AutoTapDuration();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void GetPray(bool isAds);
  bool backRegistered_ = false;
  OncePerOpening once_;
};
