#pragma once
// The villagers' pools, one per kind: a villager is taken from its pool when it moves into a
// village (or is restored at the game's start) and stays out for the rest of the game.
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.h"
#include "world/PeopleMoveController.h"

namespace eng {
class GameObject;
}

class PeopleContainer : public eng::SingletonBehaviour<PeopleContainer> {
 public:
  static constexpr int kStartPool = 10;

  struct Pool {
    std::vector<PeopleMoveController*> active;
    std::vector<PeopleMoveController*> inactive;
  };

  std::string noble_man_prefab;
  std::string noble_woman_prefab;
  std::string worker_man_prefab;
  std::string worker_woman_prefab;
  Pool noble_man, noble_woman, worker_man, worker_woman;

  PeopleMoveController* GetNobleMan(eng::GameObject* home, bool isSetUp, bool isDay);
  PeopleMoveController* GetNobleWoman(eng::GameObject* home, bool isSetUp, bool isDay);
  PeopleMoveController* GetWorkerMan(eng::GameObject* home, bool isSetUp, bool isDay);
  PeopleMoveController* GetWorkerWoman(eng::GameObject* home, bool isSetUp, bool isDay);
  PeopleMoveController* Get(PeopleType type, eng::GameObject* home, bool isSetUp, bool isDay);
  Pool& PoolOf(PeopleType type);
  // Every villager out of the pools.
  std::vector<PeopleMoveController*> Active() const;

  void Awake() override;

 private:
  PeopleMoveController* Make(PeopleType type);
};
