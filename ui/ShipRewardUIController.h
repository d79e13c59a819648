#pragma once
// The Nile ship's reward window (layout UI/ShipReward): the gold or solar power the ship brought,
// collected as it is or doubled for a ticket or an advert. Each opening pays at most once,
// whatever the advert service calls back; without server time nothing is paid and the window
// stays open.
#include <cstdint>

#include "core/Ulimf.h"
#include "ui/OncePerOpening.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class ShipRewardUIController final : public PanelController {
 public:
  static inline ShipRewardUIController* Instance = nullptr;
  static ShipRewardUIController* Create();
  static constexpr int kKingOfLogisticsCount = 100;

  eng::Button* closeButton = nullptr;
  eng::Image* rewardImage = nullptr;
  eng::GameObject* rewardGoldSprite = nullptr;
  eng::GameObject* rewardSolarSprite = nullptr;
  eng::Button* rewardButton = nullptr;
  eng::Button* adsButton = nullptr;
  eng::Text* rewardText = nullptr;
  eng::GameObject* adsTicketCount = nullptr;
  eng::Text* adsTicketText = nullptr;
  bool isGold = true;
  // This opening has been paid.
  bool isGet = false;
  Ulimf rewardAmount;
  // The guide character is speaking (buttons wait for it).
  bool isGuideSpeaking = false;
  // Interstitial adverts asked for (every opening after the first ever).
  int interstitials = 0;

  void OpenUI(bool isGold);
  void GetReward(bool isAds, bool isDouble);
  void CloseUI();
  void AdsTicketSetting();
  void RewardButton();
  void AdsButton();
  void BackButtonEvent();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  static void RestoreMusic();
  // Pays; false (nothing paid, the window stays open) without server time.
  bool Pay(bool isAds, bool isDouble);
  bool backRegistered_ = false;
  OncePerOpening once_;
};
