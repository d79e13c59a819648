#pragma once
// One villager: by day it comes out of its home village, walks the streets to a work spot at the
// pyramid, a village or a special building, works there a while and walks on; at night it
// finishes its work, walks home and goes in (hidden until the next day).
#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace eng {
class GameObject;
}
class AnimationPartsController;

enum class PeopleType : int { noble_man = 0, noble_woman = 1, worker_man = 2, worker_woman = 3 };

// A villager's phase.
enum class PeopleDirection : int { None = 0, Outside = 1, Go_Target = 2, Work = 3, Go_Home = 4 };

class PeopleMoveController : public eng::Behaviour {
 public:
  static constexpr float kArriveDistance = 2.0f;
  static constexpr float kHomeDistance = 3.0f;

  eng::GameObject* myHome = nullptr;
  eng::GameObject* skinnedMesh = nullptr;  // the body (shown outdoors, hidden indoors)
  eng::GameObject* meshRenderer = nullptr;
  eng::GameObject* target = nullptr;
  glm::vec3 point{0.0f};
  PeopleType peopleType = PeopleType::worker_man;
  PeopleDirection dir = PeopleDirection::None;
  bool isAction = false;
  int navMesh = -1;  // its agent in the crowd while it walks, -1 with navigation off
  AnimationPartsController* animCont = nullptr;
  float originspeed = 1.0f;
  float tapSpeed = 1.6f;

  // A newcomer: at home (hidden); it comes out by day.
  void Initialize(eng::GameObject* home, PeopleType type);
  // A resident restored at the game's start: at home by night, by day at work or on its way.
  void InitializeSetUp(eng::GameObject* home, PeopleType type, bool isDay);
  void ShowHidePeople(bool show);
  // Draws destinations until the building differs from the current one (or only one qualifies).
  void GetTarget();
  bool IsWorker() const { return peopleType == PeopleType::worker_man || peopleType == PeopleType::worker_woman; }
  bool IsShown() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetNavigation(bool on);
  // Walks (or carries, for a worker with probability ½) towards `point`.
  void StartWalk(bool mayCarry);
  // Steers towards `point`; the distance left on the ground.
  float Steer();
  void Leave();
  eng::Routine ComeOut();
  eng::Routine StepOut();
  eng::Routine GoIn();
  eng::Routine WorkRoutine();
};
