// Villagers on the game's map: they keep to the streets and out of each other's way, walk home
// and go in at night and come out again by day; the choice of destinations (the pyramid twice
// as likely, never the same building twice in a row unless it is the only one).
#include <cstdio>
#include <map>
#include <set>

#include "engine/render/FigureAnimator.h"
#include "game/DayNightController.h"
#include "tests/world/VillagerWorld.h"
#include "world/AnimationPartsController.h"

namespace {

using VT = VillageType;

class VillagerTest : public VillagerWorld {
 protected:
  void BuildFour() {
    SetBuilt(VT::Neo_Abydos, 16);
    SetBuilt(VT::Luxor, 12);
    SetBuilt(VT::Elephantine, 7);
    SetBuilt(VT::Memphis, 2);
  }
};

// Distance on the ground from p to the strip's centre line, less half its width (≤ 0 inside).
float OutsideStrip(const glm::vec3& p, const VillagerNavigation::Strip& s) {
  const glm::vec2 q(p.x, p.z), d = s.b - s.a;
  const float t = std::clamp(glm::dot(q - s.a, d) / glm::dot(d, d), 0.0f, 1.0f);
  return glm::length(q - (s.a + d * t)) - s.width * 0.5f;
}

TEST_F(VillagerTest, ResidentsAreRestoredByKindAndTheLevelsBringThemIn) {
  BuildFour();
  LoadMap(true);
  std::map<PeopleType, int> kinds;
  for (PeopleMoveController* p : People()) ++kinds[p->peopleType];
  // 4 + 3 + 2 + 1 residents of the four villages.
  EXPECT_EQ(People().size(), 10u);
  EXPECT_EQ(kinds[PeopleType::worker_woman], 4);
  EXPECT_EQ(kinds[PeopleType::noble_man], 3);
  EXPECT_EQ(kinds[PeopleType::worker_man], 2);
  EXPECT_EQ(kinds[PeopleType::noble_woman], 1);
  // By day every resident is out: at work at its destination or walking on a street.
  for (PeopleMoveController* p : People()) {
    EXPECT_TRUE(p->IsShown());
    EXPECT_TRUE(p->dir == PeopleDirection::Work || p->dir == PeopleDirection::Go_Target) << static_cast<int>(p->dir);
    if (p->dir == PeopleDirection::Go_Target) EXPECT_GE(p->navMesh, 0);
  }
  // A level-up to 6 brings a noble newcomer, at home until it comes out.
  VillageController* memphis = AllVillageContainer::Instance->GetVillageCont(VT::Memphis);
  P().villageState[VT::Memphis].level = 5;
  memphis->Upgrade();
  ASSERT_EQ(People().size(), 11u);
  PeopleMoveController* newcomer = People().back();
  for (PeopleMoveController* p : People())
    if (p->myHome == memphis->gameObject() && p->peopleType == PeopleType::noble_man) newcomer = p;
  EXPECT_EQ(newcomer->myHome, memphis->gameObject());
  EXPECT_EQ(newcomer->dir, PeopleDirection::None);
  EXPECT_FALSE(newcomer->IsShown());
  EXPECT_TRUE(RunUntil(8.0, [&] { return newcomer->dir != PeopleDirection::None; }));
  EXPECT_TRUE(newcomer->IsShown());
  EXPECT_LE(ToSpots(newcomer->transform().position(), memphis->gameObject()), 0.5f);
}

// Every walking villager stays on the streets or the paths to the walk spots, and walkers keep
// apart; they get somewhere (several reach a work spot).
TEST_F(VillagerTest, WalkersKeepToTheStreetsAndToThemselves) {
  BuildFour();
  SetBuilt(VT::Nekhen, 16);
  SetBuilt(VT::Iunu, 16);
  SetBuilt(VT::Shedet, 16);
  SetBuilt(VT::Akhetaten, 16);
  SetBuilt(VT::Zawty, 16);
  SetBuilt(VT::Khemri, 16);
  LoadMap(true);
  ASSERT_EQ(People().size(), 34u);
  const auto strips = PeopleManager::Instance->WalkStrips();
  int samples = 0, arrivals = 0, closePairs = 0, pairs = 0;
  float worst = -1.0f;
  std::map<PeopleMoveController*, PeopleDirection> last;
  for (int frame = 0; frame < 90 * 30; ++frame) {
    app_->Step();
    std::vector<glm::vec3> walkers;
    for (PeopleMoveController* p : People()) {
      if (last[p] == PeopleDirection::Go_Target && p->dir == PeopleDirection::Work) ++arrivals;
      last[p] = p->dir;
      if (p->navMesh < 0 || !p->IsShown()) continue;
      const glm::vec3 at = p->transform().position();
      float outside = 1e9f;
      for (const auto& s : strips) outside = std::min(outside, OutsideStrip(at, s));
      worst = std::max(worst, outside);
      ++samples;
      walkers.push_back(at);
    }
    for (size_t i = 0; i < walkers.size(); ++i)
      for (size_t j = i + 1; j < walkers.size(); ++j) {
        ++pairs;
        if (glm::length(glm::vec2(walkers[i].x - walkers[j].x, walkers[i].z - walkers[j].z)) < 0.3f) ++closePairs;
      }
  }
  EXPECT_GT(samples, 10000);
  // Within 5 cm of the streets' edges (the mesh is built at 15 cm cells), and in fact well inside
  // them: the agent's radius is kept from every edge.
  EXPECT_LE(worst, 0.05f) << "a walker left the streets by " << worst;
  EXPECT_GE(arrivals, 10);
  std::printf("walker samples %d, worst %.3f m outside, %d arrivals, %d close pairs of %d\n", samples, worst, arrivals,
              closePairs, pairs);
  // Two bodies (0.3 each) overlapping by half: a passing brush, never a walk through each other.
  EXPECT_LE(closePairs, pairs / 1000) << closePairs << " of " << pairs;
}

// At night every villager finishes its work, walks home and goes in; no one comes out until
// day, and by day all are out again.
TEST_F(VillagerTest, AtNightEveryoneWalksHomeAndStaysInUntilDay) {
  BuildFour();
  LoadMap(true);
  Run(30.0);
  P().isDay = false;
  std::map<PeopleMoveController*, glm::vec3> wentIn;
  const bool allIn = RunUntil(400.0, [&] {
    bool all = true;
    for (PeopleMoveController* p : People()) {
      if (p->dir == PeopleDirection::None && !p->IsShown() && !wentIn.count(p)) wentIn[p] = p->transform().position();
      all = all && p->dir == PeopleDirection::None;
    }
    return all;
  });
  ASSERT_TRUE(allIn);
  for (PeopleMoveController* p : People()) {
    EXPECT_FALSE(p->IsShown());
    EXPECT_LT(p->navMesh, 0);
    // Gone in at its own home (within the arrival distance of one of its walk spots).
    EXPECT_LE(ToSpots(wentIn[p], p->myHome), PeopleMoveController::kHomeDistance + 0.2f) << p->myHome->name();
  }
  Run(60.0);
  for (PeopleMoveController* p : People()) EXPECT_EQ(p->dir, PeopleDirection::None);
  P().isDay = true;
  // Out within the coming-out wait (up to 5 s).
  EXPECT_TRUE(RunUntil(6.0, [&] {
    for (PeopleMoveController* p : People())
      if (p->dir == PeopleDirection::None) return false;
    return true;
  }));
}

// Residents restored at night stay in, also when the start restored the map's time past
// nightfall while the record still says day (it changes only at the next change).
class VillagerNightStartTest : public VillagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VillagerNightStartTest, ResidentsRestoredAtNightStayIn) {
  BuildFour();
  LoadMap(false);
  P().isDay = GetParam();
  auto* cycle = eng::GameObject::Find("DayNight", true)->GetComponent<DayNightController>();
  cycle->cycleNormalizeTime = 0.9f;
  cycle->CheckDayNight(true);
  ASSERT_EQ(cycle->CurrentDayNightState, DayNightState::Night);
  ASSERT_EQ(People().size(), 10u);
  Run(30.0);
  for (PeopleMoveController* p : People()) {
    EXPECT_EQ(p->dir, PeopleDirection::None);
    EXPECT_FALSE(p->IsShown());
  }
}
INSTANTIATE_TEST_SUITE_P(RecordDayFlag, VillagerNightStartTest, ::testing::Bool());

// The draw: the pyramid twice as likely as any other open building; a villager never draws its
// current building again, unless that is the only one there is.
TEST_F(VillagerTest, DestinationsWeighThePyramidDoubleAndChangeBuildingUnlessThereIsOne) {
  struct Case {
    std::vector<VT> open;  // villages not locked
    int candidates;
  };
  // Specials: the new record has two open (pigeon house and hotel) — lock them for the table.
  for (auto& [t, s] : P().specialBuildingState) s.state = Building_Direction::Lock;
  for (auto& [t, s] : P().villageState) s.state = Building_Direction::Lock;
  LoadMap(true);
  PeopleManager* m = PeopleManager::Instance;
  eng::GameObject* pyramid = m->PyramidObject();
  ASSERT_NE(pyramid, nullptr);
  EXPECT_EQ(m->Candidates().size(), 1u);
  PeopleMoveController* p = PeopleContainer::Instance->GetWorkerMan(pyramid, false, true);
  ASSERT_NE(p, nullptr);
  // Only the pyramid: the draw ends at once, on the pyramid again.
  p->target = pyramid;
  p->GetTarget();
  EXPECT_EQ(p->target, pyramid);
  EXPECT_LE(ToSpots(p->point, pyramid), 1e-4f);

  // The pyramid and one village: the villager alternates between the two.
  P().villageState[VT::Luxor].state = Building_Direction::Buildable;
  eng::GameObject* luxor = AllVillageContainer::Instance->GetVillageCont(VT::Luxor)->gameObject();
  EXPECT_EQ(m->Candidates().size(), 2u);
  for (int i = 0; i < 20; ++i) {
    eng::GameObject* before = p->target;
    p->GetTarget();
    EXPECT_EQ(p->target, before == pyramid ? luxor : pyramid) << "draw " << i;
  }

  // Three more open buildings (a special one among them): weights 2 : 1 : 1 : 1 : 1.
  P().villageState[VT::Memphis].state = Building_Direction::Build_Complete;
  P().villageState[VT::Iunu].state = Building_Direction::Buildable;
  P().specialBuildingState[SpecialBuildingType::Bank].state = Building_Direction::Buildable;
  const auto c = m->Candidates();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], pyramid);
  std::map<eng::GameObject*, int> drawn;
  const int n = 12000;
  for (int i = 0; i < n; ++i) {
    eng::GameObject* t = nullptr;
    m->GetPoint(&t);
    ++drawn[t];
  }
  EXPECT_NEAR(drawn[pyramid] / double(n), 2.0 / 6.0, 0.02);
  for (size_t i = 1; i < c.size(); ++i) EXPECT_NEAR(drawn[c[i]] / double(n), 1.0 / 6.0, 0.02) << c[i]->name();
  // Locked buildings are never drawn.
  EXPECT_EQ(drawn.size(), 5u);
}

// Workers hammer only at the pyramid, nobles never use tools, and the props follow the pose.
TEST_F(VillagerTest, OnlyWorkersAtThePyramidHammer) {
  SetBuilt(VT::Neo_Abydos, 1);
  LoadMap(true);
  PeopleManager* m = PeopleManager::Instance;
  eng::GameObject* home = AllVillageContainer::Instance->GetVillageCont(VT::Neo_Abydos)->gameObject();
  struct Case {
    PeopleType type;
    bool atPyramid;
    const char* tool;  // the flag that must appear (or never, with `never`)
    bool never;
  };
  const std::vector<Case> cases = {
      {PeopleType::worker_man, true, "isHammer", false},    {PeopleType::worker_man, false, "isHammer", true},
      {PeopleType::worker_woman, true, "isFarming", false}, {PeopleType::worker_woman, false, "isFarming", true},
      {PeopleType::noble_man, true, "isGathering", true},
  };
  for (const Case& c : cases) {
    PeopleMoveController* p = PeopleContainer::Instance->Get(c.type, home, false, true);
    auto* anim = p->gameObject()->GetComponent<eng::FigureAnimator>();
    auto* parts = p->animCont;
    ASSERT_NE(anim, nullptr);
    bool seen = false, gathered = false, propOk = true;
    eng::GameObject* building = c.atPyramid ? m->PyramidObject() : home;
    for (int round = 0; round < 24; ++round) {
      p->target = building;
      p->point = m->GetPoint(building);
      p->transform().SetPosition(p->point);
      p->dir = PeopleDirection::Work;
      p->ShowHidePeople(true);
      // One work routine, up to its leaving.
      for (int f = 0; f < 20 * 30 && p->dir == PeopleDirection::Work; ++f) {
        app_->Step();
        seen = seen || anim->GetBool(c.tool);
        gathered = gathered || anim->GetBool("isGathering");
        if (parts->hammer) propOk = propOk && parts->hammer->activeSelf() == anim->GetBool("isHammer");
        if (parts->pick) propOk = propOk && parts->pick->activeSelf() == anim->GetBool("isFarming");
      }
      p->StopAllCoroutines();
      p->isAction = false;
    }
    EXPECT_EQ(seen, !c.never) << "kind " << static_cast<int>(c.type) << " at pyramid " << c.atPyramid;
    if (c.type != PeopleType::noble_man) EXPECT_TRUE(gathered);
    EXPECT_TRUE(propOk);
    p->gameObject()->SetActive(false);
  }
}

}  // namespace
