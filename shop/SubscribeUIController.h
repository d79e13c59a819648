#pragma once
// The subscription's daily reward window (layout UI/Subscribe): a subscriber
// collects premium_daily gems for each day due, several missed days in one opening.
#include "engine/Tween.h"
#include "ui/PanelController.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class SubscribeUIController final : public PanelController {
 public:
  static inline SubscribeUIController* Instance = nullptr;
  // Built from the layout "UI/Subscribe"; it lives with the scene that builds it.
  static SubscribeUIController* Create();

  int rewardCount = 0;
  int currentRewardCount = 0;
  eng::Text* dayText = nullptr;

  // Schedules the window at the next subscription day (once per game start).
  void GetReward();
  void OpenUI();
  void CloseUI();
  // The reward button: pays one day's gems; stays open while more days are due.
  void OnRewardButton();
  bool isShowing() const { return isShowing_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void RefreshDayText();
  bool isShowing_ = false;
  eng::TweenPtr scheduled_;
};
