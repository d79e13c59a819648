#pragma once
// The places villagers visit: every pyramid, village and special-building object of the scene
// with the walk spots under its "Point" child, and the streets they walk on (the scene's walk
// area, joined to every walk spot). Draws their destinations and steers the walking ones.
#include <glm/glm.hpp>

#include <map>
#include <vector>

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"
#include "world/VillagerNavigation.h"

namespace eng {
class GameObject;
}

class DayNightController;

class PeopleManager : public eng::SingletonBehaviour<PeopleManager> {
 public:
  // Connections from each walk spot to the nearest street.
  static constexpr float kSpotPathWidth = 1.4f;

  std::vector<eng::GameObject*> building;
  std::map<eng::GameObject*, std::vector<glm::vec3>> pointDic;
  // The streets (from the scene's walk area), before the walk spots are joined to them.
  std::vector<VillagerNavigation::Strip> roads;
  VillagerNavigation nav;

  // A destination: the pyramid twice as likely as any other open village or special building;
  // one of its walk spots (the building goes to `target`).
  glm::vec3 GetPoint(eng::GameObject** target);
  // A walk spot of `go` chosen uniformly, or the origin when it has none.
  glm::vec3 GetPoint(eng::GameObject* go);
  // The buildings a destination is drawn from now, in drawing order (the pyramid first).
  std::vector<eng::GameObject*> Candidates() const;
  // Every strip the mesh is built from: the streets and a path from each walk spot to them.
  std::vector<VillagerNavigation::Strip> WalkStrips() const;
  eng::GameObject* PyramidObject() const { return pyramid_; }
  // Whether villagers are out: the record's day flag, and the map's cycle (when there is one)
  // showing day too. A start that restores the time of day past nightfall leaves the record's
  // flag at day until the next change; the villagers stay in all the same.
  bool IsDay() const;

  void Awake() override;
  void Update() override;

 private:
  eng::GameObject* pyramid_ = nullptr;
  DayNightController* cycle_ = nullptr;
  eng::GameObject* villages_[static_cast<int>(VillageType::Count)] = {};
  eng::GameObject* specials_[static_cast<int>(SpecialBuildingType::Count)] = {};
};
