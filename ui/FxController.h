#pragma once
// On every world effect: plays its particles (each child flies out from the centre, grows and
// fades) and, once they are done, hands the object back to FxManager's pool and hides it.
#include <vector>

#include "engine/Behaviour.h"
#include "glm/glm.hpp"

namespace eng {
class CanvasGroup;
class GameObject;
}  // namespace eng

class FxController : public eng::Behaviour {
 public:
  float duration = 1.2f;
  // Canvas units the particles travel, and whether they rise (dust rolls along the ground).
  float spread = 80.0f;
  float rise = 30.0f;

  // Starts the particles from the centre again.
  void Play();
  bool isPlaying() const { return playing_; }

  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    eng::GameObject* object;
    glm::vec2 direction;
    float baseScale;
  };
  void Apply();
  std::vector<Particle> particles_;
  eng::CanvasGroup* group_ = nullptr;
  float time_ = 0.0f;
  bool playing_ = false;
};
