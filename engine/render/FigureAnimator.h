#pragma once
// Procedural animation of the jointed figures (animals and villagers): flags such as "isWalk",
// "isRun", "isEat" or "isHammer" choose a pose cycle, and the animator swings the figure's
// named parts (Body, Head, Leg_FL/FR/BL/BR or Leg_L/R, Arm_L/R, Tail) every frame. Parts a
// model lacks are skipped.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace eng {

class Transform;

class FigureAnimator : public Behaviour {
 public:
  void SetBool(std::string_view flag, bool on);
  bool GetBool(std::string_view flag) const;
  // Clears every flag (the idle pose).
  void ResetFlags() { flags_.clear(); }
  // Speed multiplier of the cycles.
  float speed = 1.0f;
  // Start the cycle at a different point so a crowd does not move in step.
  float phase = 0.0f;

  void Awake() override;
  void LateUpdate() override;
  // Poses the figure for a frame of dt seconds (LateUpdate passes the frame time).
  void Advance(float dt);

 private:
  struct Part {
    Transform* t = nullptr;
    glm::vec3 pos{0.0f};
    glm::quat rot{1, 0, 0, 0};
  };
  void Pose(Part& p, float pitch, glm::vec3 offset = glm::vec3(0.0f), float roll = 0.0f);
  std::map<std::string, bool, std::less<>> flags_;
  Part body_, head_, tail_, legFL_, legFR_, legBL_, legBR_, legL_, legR_, armL_, armR_;
  float height_ = 1.0f;
};

}  // namespace eng
