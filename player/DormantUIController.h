#pragma once
// The offline-reward window (layout UI/Dormant): the gold and solar power gathered while away,
// paid plainly or doubled for a rewarded advert (or an advert ticket). Each opening pays once,
// whatever the advert service calls back and however often.
#include <cstdint>

#include "core/Ulimf.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace eng

class DormantUIController final : public PanelController {
 public:
  static inline DormantUIController* Instance = nullptr;
  // The window, built from the layout "UI/Dormant"; it lives with the scene that builds it.
  static DormantUIController* Create();

  // The gold counter's rise starts this far above the Hotel; the solar one follows this late.
  static constexpr float kRiseHeight = 3.0f;
  static constexpr float kSolarDelay = 0.3f;
  // The premium offer opens this long after the window closed.
  static constexpr float kPremiumDelay = 2.0f;

  Ulimf dormantGold, dormantSolar;
  bool isGet = false;
  bool isPremiumOpen = false;

  eng::Button* closeButton = nullptr;
  eng::Button* rewardButton = nullptr;
  eng::Button* adsRewardButton = nullptr;
  eng::Text* goldText = nullptr;
  eng::Text* solarText = nullptr;
  eng::GameObject* ticketBadge = nullptr;
  eng::Text* ticketText = nullptr;

  void OpenUI();
  void CloseUI();
  // Open from OpenUI until CloseUI (isOpen() waits for the opening animation).
  bool isShown() const { return shown_; }
  // Pays this opening's reward (doubled for an advert or a ticket); a second call pays nothing.
  void GetReward(bool isDouble, bool isAds);
  // The advert button: asks the rewarded-advert service; its answer pays only this opening.
  void AdsReward();
  // An answer of the advert service to the request made in opening `asked`: a watched advert
  // (isAds) or a spent ticket doubles the reward, once, and only while that opening lasts.
  void OnAdsAnswer(uint64_t asked, bool isAds, bool ticket);
  // "x" and the player's advert tickets on the advert button, hidden without tickets.
  void TicketSetting();
  void BackButtonEvent();

  // How many times the window has opened (an advert's late answer names the opening it was for).
  uint64_t opening() const { return opening_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void Effects(bool isDouble);
  static eng::Transform* HotelTransform();
  uint64_t opening_ = 0;
  bool backRegistered_ = false;
  bool shown_ = false;
};
