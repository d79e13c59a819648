#pragma once
// The game's own achievement list, shown when the platform's services have no list of their
// own (the desktop): the five achievements with their medal, how each is earned, and whether it
// is earned, with the signed-in profile's name.
#include <array>

#include "engine/Event.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class AchievementUIController final : public PanelController {
 public:
  static inline AchievementUIController* Instance = nullptr;
  // The panel, built from the layout "UI/Achievement" on first use; it lives with its scene.
  static AchievementUIController* Get();

  eng::Button* closeButton = nullptr;
  eng::Text* profileText = nullptr;
  struct Row {
    eng::GameObject* earned = nullptr;  // the lit medal and the tick
    eng::GameObject* locked = nullptr;  // the dark medal
  };
  std::array<Row, 5> rows{};

  void OpenUI();
  void CloseUI();
  void Refresh();
  void BackButtonEvent();

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool backRegistered_ = false;
  eng::Event<>::Subscription changedSub_;
};
