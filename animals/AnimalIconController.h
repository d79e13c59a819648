#pragma once
// One reward bubble over an animal (layout UI/AnimalRewardIcon): it follows its animal every
// frame, pops up when shown and shrinks away when taken; a tap pays the animal's reward once.
#include <glm/glm.hpp>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

namespace eng {
class Button;
class Image;
}  // namespace eng
class AnimalController;

class AnimalIconController final : public eng::Behaviour {
 public:
  static constexpr float kShowTime = 0.3f;

  eng::Button* rewardButton = nullptr;
  eng::Image* icon = nullptr;
  AnimalController* target = nullptr;
  glm::vec3 offset{0.0f};
  RewardType rewardType = RewardType::Gold;
  bool isGet = false;

  void Awake() override;
  void LateUpdate() override;
  // Places the bubble at its animal, sets the picture of its kind and pops it up.
  void Show();
  // Shrinks it away, then hands it back to the pool.
  void Hide();
  // The tap: ignored in screenshot mode and once taken.
  void OnTap();
  void Follow();
};
