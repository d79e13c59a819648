#pragma once
// A developer's view of the map for benchmarks, screenshots and render tests: every plot at its
// last stage, the pyramid complete, the ship in port, all animals out and a crowd of
// villagers. It only switches the views the scene file provides; no game rules are involved.
#include <cstdint>
#include <vector>

namespace eng {
class GameObject;
}

struct WorldPreviewOptions {
  int villagers = 40;
  bool night = false;
  uint64_t seed = 7;
  // Where the camera rig stands: the in-game marker (false: the title marker).
  bool ingameCamera = true;
};

class WorldPreview {
 public:
  // Applies the late-game look to a scene built by SceneLoader from the game scene file.
  // Returns the villager objects it made.
  static std::vector<eng::GameObject*> ShowLateGame(const WorldPreviewOptions& options = {});
};
