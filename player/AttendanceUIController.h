#pragma once
// The five-day attendance board (layout UI/Attendance): each day's gift with its amount, a check
// mark on the gifts already collected in this cycle, and the button that opens the reward window.
// It closes only through collecting, except while there is no server time: then a close button
// shows, and the board comes back at the server's next answer.
#include <array>

#include "engine/Routine.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class AttendanceUIController final : public PanelController {
 public:
  static inline AttendanceUIController* Instance = nullptr;
  // The board, built from the layout "UI/Attendance"; it lives with the scene that builds it.
  static AttendanceUIController* Create();

  static constexpr int kDays = 5;
  std::array<eng::Image*, kDays> rewardImages{};
  std::array<eng::Text*, kDays> timeTexts{};   // "* hours of production" (gold, solar)
  std::array<eng::Text*, kDays> countTexts{};  // "x" and the amount (gems, tickets)
  std::array<eng::GameObject*, kDays> checks{};
  std::array<eng::GameObject*, kDays> todayFrames{};
  eng::Button* openButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::GameObject* waitText = nullptr;
  eng::GameObject* infoText = nullptr;

  void OpenUI();
  void CloseUI();
  // Open from OpenUI until CloseUI (isOpen() waits for the opening animation).
  bool isShown() const { return shown_; }
  // Fills the five days from the balance table and the record.
  void BoardSetting();
  // The board's button: the reward window of today's gift.
  void OpenReward();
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
