#pragma once
// The hammer that floats over a plot the player can build on: a world-space button (layout
// UI/VillageHammer) that pops in and out. Villages and special buildings each carry one.
#include <functional>

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class BuildableHammer {
 public:
  static constexpr float kTweenTime = 0.3f;

  // Builds the button under `anchor`, hidden; a tap runs onTap. Null without an anchor or layout.
  static eng::Button* Attach(eng::GameObject* anchor, std::function<void()> onTap);
  // Pops the hammer in (its button answers once it is up) or out.
  static void Show(eng::GameObject* anchor, eng::Button* button, bool show);
  // The gates a hammer tap passes, as a tap on the map does: the game has started, no camera
  // sequence plays, no photo mode, no tutorial gate.
  static bool TapAllowed();
};
