/*
 * Runs a villager as a state machine on dir: hidden at home, outside, walking to a target, busy
 * there, then on to another target by day or back home by night. Update checks dir each frame and
 * starts a coroutine for the timed states; isAction marks one as running, so a second is not
 * started. While walking, the villager may hold an agent in PeopleManager's nav, with its id in
 * navMesh and -1 for none. Before StartWalk, point must be set and the agent added, or the agent
 * gets no destination.
 */
#include "world/PeopleMoveController.h"

#include <cmath>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/UserData.h"
#include "world/AnimationPartsController.h"
#include "world/PeopleManager.h"

namespace {

constexpr float kWaitStep = 2.0f;
// Bounds the redraws in GetTarget, which could otherwise keep hitting the current building; the
// limit includes the first draw.
constexpr int kMaxDraws = 64;

bool IsDay() {
  if (PeopleManager::Instance) return PeopleManager::Instance->IsDay();
  return UserData::playerData && UserData::GetPlayerData().isDay;
}

float Uniform(float a, float b) { return eng::GetDevice().Rng().Range(a, b); }

}  // namespace

// Fills only what is still unset, so parts assigned by PeopleContainer::Make are kept.
void PeopleMoveController::Awake() {
  if (!animCont) animCont = gameObject()->GetComponent<AnimationPartsController>();
  if (!skinnedMesh && gameObject()->childCount() > 0) skinnedMesh = gameObject()->GetChild(0);
  if (!meshRenderer) meshRenderer = skinnedMesh;
}

// The agent lives in PeopleManager's nav, not in this object, and would stay behind there.
void PeopleMoveController::OnDestroy() { SetNavigation(false); }

bool PeopleMoveController::IsShown() const { return skinnedMesh && skinnedMesh->activeSelf(); }

void PeopleMoveController::ShowHidePeople(bool show) {
  if (skinnedMesh) skinnedMesh->SetActive(show);
}

void PeopleMoveController::Initialize(eng::GameObject* home, PeopleType type) {
  myHome = home;
  peopleType = type;
  // A coroutine stopped midway never reaches its own reset of isAction, which is why that flag is
  // cleared below; left true, it would keep Update from starting another.
  StopAllCoroutines();
  dir = PeopleDirection::None;
  ShowHidePeople(false);
  SetNavigation(false);
  originspeed = Uniform(0.7f, 1.0f);
  tapSpeed = 1.6f;
  isAction = false;
  if (home) transform().SetPosition(home->transform().position());
}

void PeopleMoveController::InitializeSetUp(eng::GameObject* home, PeopleType type, bool isDay) {
  Initialize(home, type);
  GetTarget();
  // By night the villager stays hidden in state None, and Update brings it out once IsDay holds.
  if (!isDay) return;
  // An even draw: half the villagers start at their target, where Update begins their work, and
  // half start on the way.
  if (eng::GetDevice().Rng().Range(0, 2) == 0) {
    dir = PeopleDirection::Work;
    transform().SetPosition(point);
    ShowHidePeople(true);
    if (animCont) animCont->Idle();
    return;
  }
  // Somewhere on the streets in the middle of the map, on its way.
  glm::vec3 at(Uniform(-16.0f, 0.0f), 0.0f, Uniform(-20.0f, 6.0f));
  if (PeopleManager::Instance) PeopleManager::Instance->nav.NearestOnMesh(at, 30.0f, &at);
  // Must come before SetNavigation, which places the new agent at the transform's position.
  transform().SetPosition(at);
  ShowHidePeople(true);
  dir = PeopleDirection::Go_Target;
  SetNavigation(true);
  StartWalk(true);
}

void PeopleMoveController::GetTarget() {
  PeopleManager* m = PeopleManager::Instance;
  if (!m) return;
  // Only one building to go to: it is the destination even when it is the current one.
  const bool single = m->Candidates().size() <= 1;
  eng::GameObject* t = nullptr;
  glm::vec3 p = m->GetPoint(&t);
  // Draws again while the same building comes up, so the villager moves on to a different one.
  // With a single candidate that could not succeed, so the loop is skipped.
  for (int i = 1; !single && t == target && i < kMaxDraws; ++i) p = m->GetPoint(&t);
  target = t;
  point = p;
}

// Can be called repeatedly: switching on keeps an existing agent, and switching off without one
// only leaves navMesh at -1.
void PeopleMoveController::SetNavigation(bool on) {
  PeopleManager* m = PeopleManager::Instance;
  if (!on || !m) {
    if (m && navMesh >= 0) m->nav.RemoveAgent(navMesh);
    navMesh = -1;
    return;
  }
  if (navMesh < 0) navMesh = m->nav.AddAgent(transform().position(), originspeed);
}

void PeopleMoveController::StartWalk(bool mayCarry) {
  if (PeopleManager* m = PeopleManager::Instance; m && navMesh >= 0) m->nav.SetTarget(navMesh, point);
  if (!animCont) return;
  // Only workers carry, in about half of their walks; other villagers just walk.
  if (mayCarry && IsWorker() && eng::GetDevice().Rng().Range(0, 2) == 1)
    animCont->Carrying();
  else
    animCont->Walk();
}

// Moves the villager for this frame and returns the ground distance left to point, which Update
// compares with its arrival distances. Height is ignored.
float PeopleMoveController::Steer() {
  PeopleManager* m = PeopleManager::Instance;
  glm::vec3 at = transform().position();
  glm::vec3 vel(0.0f);
  if (m && navMesh >= 0) {
    at = m->nav.Position(navMesh);
    vel = m->nav.Velocity(navMesh);
  } else {
    // No streets (a scene without a walk area): straight towards the spot.
    glm::vec3 d = point - at;
    d.y = 0.0f;
    const float len = glm::length(d);
    // Capped at the distance left, so the villager cannot overshoot: at speed 0.8 and a frame of
    // 0.25 s the step would be 0.2, but with 0.1 to go it is 0.1.
    const float step = std::min(len, originspeed * eng::Time::deltaTime);
    if (len > 1e-4f) {
      vel = d / len * originspeed;
      at += d / len * step;
    }
  }
  transform().SetPosition(at);
  // The limit is on squared speed, so below 0.1 units per second the villager keeps its facing
  // instead of turning with tiny movements. Moving along +z gives 0 degrees, along +x gives 90.
  if (vel.x * vel.x + vel.z * vel.z > 0.01f)
    transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(vel.x, vel.z)), 0.0f});
  return glm::length(glm::vec2(point.x - at.x, point.z - at.z));
}

void PeopleMoveController::Update() {
  switch (dir) {
    case PeopleDirection::None:
      if (IsDay() && !isAction) StartCoroutine(ComeOut());
      break;
    case PeopleDirection::Outside:
      if (!isAction) StartCoroutine(StepOut());
      break;
    case PeopleDirection::Go_Target:
      if (Steer() <= kArriveDistance) {
        dir = PeopleDirection::Work;
        // The agent is given up while the villager is busy; Leave adds a new one where it stands.
        SetNavigation(false);
      }
      break;
    case PeopleDirection::Work:
      if (!isAction) StartCoroutine(WorkRoutine());
      break;
    case PeopleDirection::Go_Home:
      // dir stays Go_Home while GoIn waits, so isAction is what keeps the villager from steering
      // on and GoIn from starting again.
      if (!isAction && Steer() <= kHomeDistance) {
        SetNavigation(false);
        StartCoroutine(GoIn());
      }
      break;
  }
}

eng::Routine PeopleMoveController::ComeOut() {
  isAction = true;
  // The random delay spreads out villagers who would otherwise all appear at the same moment of
  // daybreak.
  co_await eng::WaitForSeconds(Uniform(0.0f, 5.0f));
  // Initialize put the villager at the home's own position; it appears at one of the home's walk
  // spots instead.
  if (PeopleManager::Instance && myHome) transform().SetPosition(PeopleManager::Instance->GetPoint(myHome));
  ShowHidePeople(true);
  if (animCont) animCont->Idle();
  dir = PeopleDirection::Outside;
  isAction = false;
}

eng::Routine PeopleMoveController::StepOut() {
  isAction = true;
  if (animCont) animCont->Idle();
  co_await eng::WaitForSeconds(kWaitStep);
  GetTarget();
  SetNavigation(true);
  dir = PeopleDirection::Go_Target;
  StartWalk(true);
  isAction = false;
}

eng::Routine PeopleMoveController::GoIn() {
  isAction = true;
  if (animCont) animCont->Idle();
  co_await eng::WaitForSeconds(kWaitStep);
  ShowHidePeople(false);
  // Back to the first state: if it is day again by now, Update soon starts ComeOut.
  dir = PeopleDirection::None;
  isAction = false;
}

eng::Routine PeopleMoveController::WorkRoutine() {
  isAction = true;
  if (animCont) animCont->Idle();
  co_await eng::WaitForSeconds(kWaitStep);
  auto& rng = eng::GetDevice().Rng();
  if (!IsWorker()) {
    if (rng.Range(0, 2) == 0) {
      co_await eng::WaitForSeconds(Uniform(1.5f, 2.5f));
    } else {
      ShowHidePeople(false);
      co_await eng::WaitForSeconds(Uniform(5.0f, 10.0f));
    }
  } else {
    // Stand, go in, gather, or (at the pyramid only) hammer or farm.
    const bool atPyramid = PeopleManager::Instance && target && target == PeopleManager::Instance->PyramidObject();
    // The upper bound is exclusive, so 3 can come up only at the pyramid. There each choice has a
    // chance of 1/4, elsewhere 1/3.
    const int choice = rng.Range(0, atPyramid ? 4 : 3);
    if (choice == 0) {
      co_await eng::WaitForSeconds(Uniform(1.5f, 2.5f));
    } else if (choice == 1) {
      ShowHidePeople(false);
      co_await eng::WaitForSeconds(Uniform(5.0f, 10.0f));
    } else if (choice == 2) {
      if (animCont) animCont->Gathering();
      co_await eng::WaitForSeconds(3.0f);
      if (animCont) animCont->Idle();
    } else if (peopleType == PeopleType::worker_man) {
      if (animCont) animCont->Hammer();
      co_await eng::WaitForSeconds(10.0f);
      if (animCont) animCont->Idle();
    } else {
      if (animCont) animCont->Farming();
      co_await eng::WaitForSeconds(8.0f);
      if (animCont) animCont->Idle();
    }
  }
  // Brings back a villager that went inside; for those who stayed in view it changes nothing.
  ShowHidePeople(true);
  co_await eng::WaitForSeconds(kWaitStep);
  Leave();
}

void PeopleMoveController::Leave() {
  // Update steers a villager going home only while isAction is false, so the flag must be cleared
  // for the walk to proceed.
  isAction = false;
  SetNavigation(true);
  // Nightfall does not interrupt a walk or work under way: the villager finishes both and turns
  // for home here.
  if (IsDay()) {
    GetTarget();
    dir = PeopleDirection::Go_Target;
  } else {
    target = myHome;
    point = PeopleManager::Instance && myHome ? PeopleManager::Instance->GetPoint(myHome) : point;
    dir = PeopleDirection::Go_Home;
  }
  // Comes after both branches, since it hands the agent the point they chose.
  StartWalk(true);
}
