#pragma once
// One villager's animation: the pose flags of its figure animator and the props it holds
// (hammer, pick, pot). Props a villager model lacks are skipped.
#include "engine/Behaviour.h"

namespace eng {
class GameObject;
class FigureAnimator;
}  // namespace eng
class PeopleMoveController;

class AnimationPartsController : public eng::Behaviour {
 public:
  eng::GameObject* hammer = nullptr;
  eng::GameObject* pick = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* hand = nullptr;
  eng::GameObject* potPart = nullptr;
  eng::FigureAnimator* anim = nullptr;
  PeopleMoveController* moveCont = nullptr;

  void Idle();
  void Walk();
  void Carrying();
  void Gathering();
  void Farming();
  void Hammer();

  // Finds the animator, the mover and the props on its object (missing ones stay null).
  void FindParts();
  void Awake() override { FindParts(); }

 private:
  // Clears every flag and prop, then sets one flag and shows one prop.
  void Show(const char* flag, eng::GameObject* prop);
};
