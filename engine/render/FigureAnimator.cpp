/*
 * Turns the flags and a running phase into angles for each body part. Awake stores every part's
 * rest pose, and Pose always sets rest plus offset, so nothing drifts and a second Pose in the
 * same frame replaces the first. Advance relies on this: later flags override earlier ones, which
 * makes the order of its checks the priority of the poses.
 */
#include "engine/render/FigureAnimator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void FigureAnimator::SetBool(std::string_view flag, bool on) {
  auto it = flags_.find(flag);
  if (it == flags_.end())
    flags_.emplace(std::string(flag), on);
  else
    it->second = on;
}

bool FigureAnimator::GetBool(std::string_view flag) const {
  auto it = flags_.find(flag);
  return it != flags_.end() && it->second;
}

void FigureAnimator::Awake() {
  auto grab = [&](Part& p, const char* path) {
    GameObject* g = gameObject()->FindChild(path);
    // A part that is not found keeps a null transform, and Pose skips it.
    if (!g) return;
    p.t = &g->transform();
    p.pos = p.t->localPosition();
    p.rot = p.t->localRotation();
  };
  grab(body_, "Body");
  grab(head_, "Body/Head");
  grab(tail_, "Body/Tail");
  grab(legFL_, "Body/Leg_FL");
  grab(legFR_, "Body/Leg_FR");
  grab(legBL_, "Body/Leg_BL");
  grab(legBR_, "Body/Leg_BR");
  grab(legL_, "Body/Leg_L");
  grab(legR_, "Body/Leg_R");
  grab(armL_, "Body/Arm_L");
  grab(armR_, "Body/Arm_R");
  // The head's height above the body scales the body's movements, with a floor of 0.2 so that a
  // low head does not flatten them.
  height_ = head_.t ? std::max(0.2f, head_.pos.y) : 1.0f;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) r->figure = this;
}

void FigureAnimator::LateUpdate() { Advance(Time::deltaTime); }

void FigureAnimator::Pose(Part& p, float pitch, glm::vec3 offset, float roll) {
  if (!p.t) return;
  p.t->SetLocalPosition(p.pos + offset);
  // The roll acts first, then the pitch, both within the part's rest orientation.
  p.t->SetLocalRotation(p.rot * glm::angleAxis(pitch, glm::vec3(1, 0, 0)) * glm::angleAxis(roll, glm::vec3(0, 0, 1)));
}

void FigureAnimator::Advance(float dt) {
  bool run = GetBool("isRun");
  // Carrying and running count as walking too, so either flag alone moves the legs.
  bool walk = GetBool("isWalk") || GetBool("isCarrying") || run;
  bool sleep = GetBool("isSleep"), eat = GetBool("isEat"), sit = GetBool("isSit"), bark = GetBool("isBark");
  bool swim = GetBool("isSwim"), water = GetBool("isWater");
  bool hammer = GetBool("isHammer"), gather = GetBool("isGathering"), farm = GetBool("isFarming"),
       carry = GetBool("isCarrying");
  // Radians per second: at speed 1 a running cycle takes about 0.52 s, a walking one 0.9 s and an
  // idle one 3.9 s.
  float freq = run ? 12.0f : walk ? 7.0f : 1.6f;
  phase += dt * freq * speed;
  // Drops whole turns after about 1000 cycles, before the float gets too coarse for small steps;
  // sin(phase) and cos(phase) keep their values.
  if (phase > 6283.0f) phase = std::fmod(phase, 6.2831853f);
  float s = std::sin(phase), c = std::cos(phase);
  float swing = run ? 0.85f : walk ? 0.5f : 0.0f;
  float h = height_;

  // Body: bob while moving, breathe while idle, lie low asleep, lean while working.
  float bodyPitch = 0.0f, bodyRoll = 0.0f;
  // The absolute sine lifts the body twice per cycle, once for each step.
  glm::vec3 bodyOffset(0.0f, walk ? std::abs(s) * (run ? 0.06f : 0.025f) * h : std::sin(phase) * 0.006f * h, 0.0f);
  if (sleep) {
    bodyOffset.y = -0.35f * h;
    bodyRoll = 0.25f;
  }
  // Sitting replaces the height set by sleeping, but the roll stays.
  if (sit) {
    bodyPitch = -0.35f;
    bodyOffset.y = -0.12f * h;
  }
  if (swim) bodyOffset.y = -0.15f * h + s * 0.02f;
  if (gather || farm) bodyPitch = 0.45f + (farm ? s * 0.1f : 0.0f);
  Pose(body_, bodyPitch, bodyOffset, bodyRoll);

  // Head: nods in step, dips to eat or drink, barks, rests asleep.
  float headPitch = walk ? s * 0.06f : std::sin(phase * 0.5f) * 0.04f;
  if (eat || water) headPitch = 0.55f + std::sin(phase * 3.0f) * 0.1f;
  // Moves between -0.25 and 0.05, replacing the eating dip.
  if (bark) headPitch = -0.25f + std::abs(std::sin(phase * 4.0f)) * 0.3f;
  if (sleep) headPitch = 0.5f;
  Pose(head_, headPitch);
  Pose(tail_, 0.4f + s * (walk ? 0.3f : 0.15f));

  // Legs: diagonal pairs on four legs, alternating on two; folded when lying or sitting.
  float fold = sleep ? 1.4f : 0.0f;
  // The front legs fold by -1.4 and the back ones by +1.4, so they fold in opposite directions.
  Pose(legFL_, swing * s - fold);
  Pose(legBR_, swing * s + fold);
  Pose(legFR_, -swing * s - fold);
  Pose(legBL_, -swing * s + fold);
  if (sit) {
    Pose(legBL_, -1.2f);
    Pose(legBR_, -1.2f);
  }
  if (swim) {
    for (Part* p : {&legFL_, &legFR_, &legBL_, &legBR_}) Pose(*p, -1.3f);
  }
  Pose(legL_, swing * s);
  Pose(legR_, -swing * s);

  // Arms: swing against the legs; hold the pot up when carrying; swing the tool when working.
  float armL = -swing * s * 0.8f, armR = swing * s * 0.8f;
  if (carry) armL = armR = -2.7f;
  // The arm rests at -1.6 for half of each stroke and swings to 0 and back in the other half. Only
  // the right arm changes, so the left keeps its carrying pose.
  if (hammer) armR = -1.6f + std::max(0.0f, std::sin(phase * 2.5f)) * 1.6f;
  if (farm) armR = armL = -0.8f + s * 0.5f;
  if (gather) armL = armR = -0.9f + c * 0.2f;
  Pose(armL_, armL);
  Pose(armR_, armR);
}

}  // namespace eng
