/*
 * Keeps a pool of villagers for each kind and hands them out to their homes. Awake stocks the
 * pools with hidden villagers; Get takes one from the inactive list, or makes one when that list
 * is empty, then activates it, initializes it and moves it to the active list.
 */
#include "world/PeopleContainer.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/SceneLoader.h"
#include "world/AnimationPartsController.h"

namespace {
const char* const kNames[] = {"NobleMan", "NobleWoman", "WorkerMan", "WorkerWoman"};
}

void PeopleContainer::Awake() {
  // Make gives null for a kind with an empty prefab name or a failed instantiation; leaving those
  // out keeps null pointers from the inactive lists.
  for (PeopleType t :
       {PeopleType::noble_man, PeopleType::noble_woman, PeopleType::worker_man, PeopleType::worker_woman})
    for (int i = 0; i < kStartPool; ++i)
      if (PeopleMoveController* p = Make(t)) PoolOf(t).inactive.push_back(p);
}

// The last kind returns after the switch, so the function has a result on every path.
PeopleContainer::Pool& PeopleContainer::PoolOf(PeopleType type) {
  switch (type) {
    case PeopleType::noble_man: return noble_man;
    case PeopleType::noble_woman: return noble_woman;
    case PeopleType::worker_man: return worker_man;
    case PeopleType::worker_woman: break;
  }
  return worker_woman;
}

PeopleMoveController* PeopleContainer::Make(PeopleType type) {
  // This array and kNames are indexed by the enum's value, so both must follow the order of
  // PeopleType, starting at 0.
  const std::string* prefab[] = {&noble_man_prefab, &noble_woman_prefab, &worker_man_prefab, &worker_woman_prefab};
  const int k = static_cast<int>(type);
  if (prefab[k]->empty()) return nullptr;
  Pool& pool = PoolOf(type);
  // Counting both lists keeps the numbering going: a full start pool holds NobleMan_0 to
  // NobleMan_9, and the first one made on demand is NobleMan_10.
  const std::size_t n = pool.active.size() + pool.inactive.size();
  eng::GameObject* g =
      eng::SceneLoader::Instantiate(*prefab[k], gameObject(), std::string(kNames[k]) + "_" + std::to_string(n));
  if (!g) return nullptr;
  auto* anim = g->AddComponent<eng::FigureAnimator>();
  // Out of step with each other.
  anim->phase = eng::GetDevice().Rng().Range(0.0f, 6.28f);
  auto* parts = g->AddComponent<AnimationPartsController>();
  auto* move = g->AddComponent<PeopleMoveController>();
  move->peopleType = type;
  move->animCont = parts;
  // ShowHidePeople switches this child only, so the villager's own object stays active while it is
  // out of sight.
  move->skinnedMesh = move->meshRenderer = g->childCount() > 0 ? g->GetChild(0) : nullptr;
  parts->FindParts();
  g->SetActive(false);
  return move;
}

PeopleMoveController* PeopleContainer::Get(PeopleType type, eng::GameObject* home, bool isSetUp, bool isDay) {
  Pool& pool = PoolOf(type);
  PeopleMoveController* p = nullptr;
  if (!pool.inactive.empty()) {
    // Taken from the end, so the villager added last leaves first, and the vector has nothing to
    // shift.
    p = pool.inactive.back();
    pool.inactive.pop_back();
  } else {
    p = Make(type);
  }
  if (!p) return nullptr;
  p->gameObject()->SetActive(true);
  // Comes before the initialization, since InitializeSetUp may start a walking or carrying
  // animation that Idle would replace.
  if (AnimationPartsController* a = p->animCont) a->Idle();
  if (isSetUp)
    p->InitializeSetUp(home, type, isDay);
  else
    p->Initialize(home, type);
  pool.active.push_back(p);
  return p;
}

PeopleMoveController* PeopleContainer::GetNobleMan(eng::GameObject* home, bool isSetUp, bool isDay) {
  return Get(PeopleType::noble_man, home, isSetUp, isDay);
}
PeopleMoveController* PeopleContainer::GetNobleWoman(eng::GameObject* home, bool isSetUp, bool isDay) {
  return Get(PeopleType::noble_woman, home, isSetUp, isDay);
}
PeopleMoveController* PeopleContainer::GetWorkerMan(eng::GameObject* home, bool isSetUp, bool isDay) {
  return Get(PeopleType::worker_man, home, isSetUp, isDay);
}
PeopleMoveController* PeopleContainer::GetWorkerWoman(eng::GameObject* home, bool isSetUp, bool isDay) {
  return Get(PeopleType::worker_woman, home, isSetUp, isDay);
}

// Grouped by kind, and within a kind in the order they were handed out.
std::vector<PeopleMoveController*> PeopleContainer::Active() const {
  std::vector<PeopleMoveController*> out;
  for (const Pool* p : {&noble_man, &noble_woman, &worker_man, &worker_woman})
    out.insert(out.end(), p->active.begin(), p->active.end());
  return out;
}
