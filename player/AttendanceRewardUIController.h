#pragma once
// The window that pays the day's attendance gift (layout UI/AttendanceReward): the gift's name,
// its amount and picture, and the collect button. One opening pays once; without server time the
// button waits (and a close button shows, so the game is never locked).
#include <array>

#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class AttendanceRewardUIController final : public PanelController {
 public:
  static inline AttendanceRewardUIController* Instance = nullptr;
  static AttendanceRewardUIController* Create();

  // Where the reward's effect rises, in the 1280 x 720 reference canvas (the collect button).
  static constexpr float kEffectX = 640.0f, kEffectY = 196.0f;

  eng::Text* nameText = nullptr;
  eng::Text* timeText = nullptr;
  eng::Text* countText = nullptr;
  // Gold, solar, gem, ticket.
  std::array<eng::GameObject*, 4> kindImages{};
  eng::Button* collectButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::GameObject* waitText = nullptr;
  bool isAccept = false;

  void OpenUI();
  void CloseUI();
  // Open from OpenUI until CloseUI (isOpen() waits for the opening animation).
  bool isShown() const { return shown_; }
  // The collect button.
  void GetReward();
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  void ShowServerState();
  bool backRegistered_ = false;
  bool shown_ = false;
  bool serverShown_ = true;
};
