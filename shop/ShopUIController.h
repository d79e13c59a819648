#pragma once
// The shop window (layout UI/Shop): one horizontally scrolling list with the subscription, gems
// for an advert, five gem packs, three gold and two solar packs paid with gems, and the advert
// tickets. Packages are bought through the store (PackageStore); gem-priced goods are paid here.
#include <string>

#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace eng

class ShopUIController final : public PanelController {
 public:
  static inline ShopUIController* Instance = nullptr;
  // The window, built from the layout "UI/Shop"; it lives with the scene that builds it.
  static ShopUIController* Create();

  static constexpr const char* buttonActiveSprite = "UI/Icons/button_active";
  static constexpr const char* buttonDeactiveSprite = "UI/Icons/button_inactive";

  // Parts (null when the layout lacks them; the window then works without showing them).
  eng::GameObject* gem_subscribe = nullptr;
  eng::GameObject* gem_ads = nullptr;
  eng::GameObject* gem_small_first_2x = nullptr;
  eng::GameObject* gem_medium_first_2x = nullptr;
  eng::GameObject* gem_large_first_2x = nullptr;
  eng::GameObject* gem_special_first_2x = nullptr;
  eng::GameObject* adsPriceButtonImage = nullptr;
  eng::GameObject* gem_free_timer = nullptr;
  eng::Text* gem_free_timer_text = nullptr;
  eng::GameObject* adsTicketCount = nullptr;
  eng::Text* adsTicketText = nullptr;
  eng::ScrollRect* scroll = nullptr;
  eng::Button* closeButton = nullptr;

  // Opens the shop scrolled to a section: 0 the start, 1 the gems, 2 the end.
  void OpenUI(int shopAnchor);
  void CloseUI();
  // Refreshes every state shown (timers, badges, sprites, amounts).
  void ShopSetting();
  void GetAdsGem(bool isAds);
  void GetGoldTicket(int hour, int price, const std::string& itemName, glm::vec3 buttonPos);
  void GetSolarTicket(int hour, int price, const std::string& itemName, glm::vec3 buttonPos);
  void GetFreeGemAds();
  void AdsTicketSetting();
  // The effect after a package was granted.
  void PurchaseGemSuccess(const std::string& package, int amount);
  void BackButtonEvent();

  // The buttons (also reachable by tests and scripts through the layout).
  void OnPackageButton(const std::string& package);
  void OnAdsGemButton();
  void OnGoldButton(int index);
  void OnSolarButton(int index);
  void OnTicketGemButton();
  void OnTimerButton();

  // Pays `price` gems when the record holds them, re-reading the balance now; false (nothing
  // changes) when it does not. Gems never go below zero.
  static bool SpendGems(int price);
  // The gold or solar a pack of `hour` hours gives at the production of this moment.
  static Ulimf GoldForHours(int hour);
  static Ulimf SolarForHours(int hour);
  // The ticket purchase with gems (the shop and the ticket offer): false when unaffordable.
  static bool BuyTicketWithGems(glm::vec3 buttonPos);
  // hours:minutes:seconds, two digits each, of a remaining time (negative counts as 0).
  static std::string TimerText(int seconds);

  bool isShowing() const { return isShowing_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  // A pack of gold or solar power worth `hour` hours of production, paid in gems.
  void BuyHours(RewardType kind, int hour, int price, const std::string& itemName, glm::vec3 buttonPos);
  void SetUp();
  void SetText(const std::string& path, const std::string& text);
  void SetKey(const std::string& path, const std::string& key, const std::string& star = {});
  void SetSprite(eng::GameObject* button, bool active);
  eng::GameObject* Offer(const char* name) const;
  glm::vec3 ButtonPos(const char* offer) const;
  void Effect(RewardType type, const std::string& amount, glm::vec3 at);
  void Wire(const char* offer, std::function<void()> action);
  bool isShowing_ = false;
  bool backRegistered_ = false;
  eng::GameObject* content_ = nullptr;
};
