// Where the animals walk on the shipped map: every species' path lies where the player can bring
// it into view (the animal and its reward icon together), keeps its body clear of every plot and
// of the pyramid, and its path events sit where they mean something: the crocodile swims between
// the banks of the river, the giraffe eats beside a palm.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "animals/AnimalController.h"
#include "animals/SplineMover.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneData.h"
#include "game/CameraMoveController.h"
#include "tests/animals/AnimalWorld.h"

namespace {

using AT = AnimalType;

struct Box {
  glm::vec2 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // How far p lies outside the box (negative: inside, by how much).
  float Outside(glm::vec2 p) const {
    const glm::vec2 d = glm::max(lo - p, p - hi);
    return std::max(d.x, d.y);
  }
};

glm::vec2 XZ(glm::vec3 v) { return {v.x, v.z}; }

constexpr AT kSpecies[] = {AT::Cat,   AT::Cow,     AT::Dog_GreatDane, AT::Wolf,
                           AT::Horse, AT::Giraffe, AT::Elephant,      AT::Crocodile};

class AnimalPathsTest : public AnimalWorld {
 protected:
  void SetUp() override {
    AnimalWorld::SetUp();
    for (const AT t : kSpecies) Own(t);
    RegisterWorldSceneComponents();
    app_->BeginAwakeBatch();
    std::string error;
    ASSERT_FALSE(eng::SceneLoader::Load("Scenes/01_GameScene.json", &error).empty()) << error;
    app_->EndAwakeBatch();
    ASSERT_NE(AnimalContainer::Instance, nullptr);
    AnimalContainer::Instance->Initialize();
  }

  static eng::GameObject* Path(AT t) {
    return eng::GameObject::Find(std::string("Paths/Path_") + kNames[static_cast<int>(t)], true);
  }
  static std::vector<glm::vec3> Waypoints(AT t) {
    std::vector<glm::vec3> out;
    if (eng::GameObject* p = Path(t))
      for (std::size_t i = 0; i < p->childCount(); ++i) out.push_back(p->GetChild(i)->transform().position());
    return out;
  }
  static const nlohmann::json& PathSettings(AT t) {
    static const nlohmann::json none;
    eng::GameObject* p = Path(t);
    auto* data = p ? p->GetComponent<eng::SceneData>() : nullptr;
    return data && data->Has("WaypointPath") ? data->Get("WaypointPath") : none;
  }
  // The waypoint a path event calls `call` at, or -1.
  static int EventWaypoint(AT t, const std::string& call) {
    const nlohmann::json& s = PathSettings(t);
    if (s.contains("events"))
      for (const auto& e : s["events"])
        if (e.value("call", std::string()) == call) return e.value("waypoint", -1);
    return -1;
  }
  // Points every quarter unit along the line the animal walks (closed when the path loops).
  static std::vector<glm::vec3> Walk(AT t) {
    const std::vector<glm::vec3> w = Waypoints(t);
    const bool loop = PathSettings(t).value("loop", true);
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i + (loop ? 0 : 1) < w.size(); ++i) {
      const glm::vec3 a = w[i], b = w[(i + 1) % w.size()];
      const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.25f));
      for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / n));
    }
    if (!loop && !w.empty()) out.push_back(w.back());
    return out;
  }

  // Every view the player can leave the camera at: each zoom of the resting range, the rig
  // anywhere in the resting box for that zoom, at the in-game height and tilt. 16:9, the
  // narrowest screen the layout is made for.
  std::vector<glm::mat4> RestingViews() {
    using C = CameraMoveController;
    std::vector<glm::mat4> views;
    eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true);
    eng::GameObject* marker = eng::GameObject::Find("CameraRoot/ingameCamPos", true);
    eng::GameObject* camObj = rig ? rig->FindChild("Main Camera") : nullptr;
    auto* cam = camObj ? camObj->GetComponent<eng::Camera>() : nullptr;
    EXPECT_NE(cam, nullptr);
    if (!cam || !marker) return views;
    rig->transform().SetLocalRotation(marker->transform().localRotation());
    const float height = marker->transform().localPosition().y;
    auto blend = [](float a, float b, float w) { return a + (b - a) * w; };
    for (float zoom = C::zoomMin; zoom <= C::zoomMax + 1e-3f; zoom += 2.5f) {
      const float w = C::BlendFactor(zoom);
      const float x0 = blend(C::cameraMin_X, C::cameraMin_ZoomIn_X, w),
                  x1 = blend(C::cameraMax_X, C::cameraMax_ZoomIn_X, w);
      const float z0 = blend(C::cameraMin_Z, C::cameraMin_ZoomIn_Z, w),
                  z1 = blend(C::cameraMax_Z, C::cameraMax_ZoomIn_Z, w);
      camObj->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, zoom));
      for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
          rig->transform().SetLocalPosition(glm::vec3(x0 + (x1 - x0) * i / 8.0f, height, z0 + (z1 - z0) * j / 8.0f));
          views.push_back(cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix());
        }
    }
    return views;
  }
  // Inside the middle 80% of the screen, clear of the bars along its edges.
  static bool InView(const glm::mat4& view, glm::vec3 p) {
    const glm::vec4 c = view * glm::vec4(p, 1.0f);
    if (c.w <= 1e-4f) return false;
    return std::abs(c.x / c.w) <= 0.8f && std::abs(c.y / c.w) <= 0.8f && std::abs(c.z / c.w) <= 1.0f;
  }

  // Each plot's footprint in its own axes: every model it can show (sand, scaffolding, each
  // design stage, the pyramid's levels and plaza).
  struct Plot {
    std::string name;
    eng::GameObject* object;
    Box box;
  };
  static std::vector<Plot> Plots() {
    std::vector<eng::GameObject*> roots;
    for (const char* holder : {"AllVillageContainer", "SpecialBuildingContainer"})
      if (eng::GameObject* h = eng::GameObject::Find(holder, true))
        for (std::size_t i = 0; i < h->childCount(); ++i) roots.push_back(h->GetChild(i));
    roots.push_back(eng::GameObject::Find("Pyramid", true));
    std::vector<Plot> plots;
    for (eng::GameObject* g : roots) {
      if (!g) continue;
      Plot p{g->name(), g, {}};
      const glm::mat4 toPlot = g->transform().worldToLocalMatrix();
      for (eng::MeshRenderer* r : g->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        if (!r->mesh()) continue;
        const glm::mat4 m = toPlot * r->transform().localToWorldMatrix();
        const glm::vec3 lo = r->mesh()->boundsMin, hi = r->mesh()->boundsMax;
        for (int c = 0; c < 8; ++c)
          p.box.Add(XZ(glm::vec3(m * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f))));
      }
      plots.push_back(p);
    }
    return plots;
  }
  // Half the animal's longest side on the ground, as the map draws it.
  static float Reach(AT t) {
    AnimalController* a = AnimalContainer::Instance ? AnimalContainer::Instance->GetAnimalCont(t) : nullptr;
    if (!a) return 0.0f;
    a->transform().SetLocalEulerAngles(glm::vec3(0.0f));  // measured facing along its own axes
    Box box;
    for (eng::MeshRenderer* r : a->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      glm::vec3 lo, hi;
      r->WorldBounds(lo, hi);
      box.Add(XZ(lo));
      box.Add(XZ(hi));
    }
    return std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y) * 0.5f;
  }

  // Walks the animal's path follower alone (no state routine runs) from waypoint `from` for
  // `arrivals` waypoints, going on whenever a state stops it; the state it is in at each arrival.
  static std::vector<std::string> StatesOnTheWay(AT t, int from, bool reversed, int arrivals) {
    AnimalController* a = Cont(t);
    std::vector<std::string> out;
    if (!a || !a->splineMover) return out;
    SplineMover* m = a->splineMover;
    m->StartAt(from, reversed);
    int at = m->currentPoint();
    for (int step = 0; step < 20000 && static_cast<int>(out.size()) < arrivals; ++step) {
      m->Resume();
      m->Advance(0.05f);
      if (m->currentPoint() == at) continue;
      at = m->currentPoint();
      const int state = a->currentState();
      out.push_back(state >= 0 ? a->species().states[static_cast<std::size_t>(state)].name : "none");
    }
    return out;
  }

  static constexpr const char* kNames[] = {"Cat",   "Cow",     "Dog_GreatDane", "Wolf",
                                           "Horse", "Giraffe", "Elephant",      "Crocodile"};
};

TEST_F(AnimalPathsTest, EveryWaypointAndItsRewardIconCanBeBroughtIntoView) {
  const std::vector<glm::mat4> views = RestingViews();
  ASSERT_FALSE(views.empty());
  for (const AT t : kSpecies) {
    const std::vector<glm::vec3> points = Waypoints(t);
    ASSERT_GE(points.size(), 4u) << kNames[static_cast<int>(t)];
    ASSERT_NE(Cont(t), nullptr);
    const glm::vec3 offset = Cont(t)->IconOffset();  // by the animal's size
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 p = points[i], icon = p + offset;
      const bool seen =
          std::any_of(views.begin(), views.end(), [&](const glm::mat4& v) { return InView(v, p) && InView(v, icon); });
      EXPECT_TRUE(seen) << kNames[static_cast<int>(t)] << " waypoint " << i << " at (" << p.x << ", " << p.z
                        << ") lies outside every resting view";
    }
  }
}

TEST_F(AnimalPathsTest, NoAnimalWalksThroughAPlotOrThePyramid) {
  const std::vector<Plot> plots = Plots();
  ASSERT_EQ(plots.size(), 10u + 11u + 1u);
  for (const Plot& p : plots) ASSERT_LT(p.box.lo.x, p.box.hi.x) << p.name << " shows no model";
  for (const AT t : kSpecies) {
    const float reach = Reach(t);
    EXPECT_GT(reach, 0.3f) << kNames[static_cast<int>(t)] << " has no body on the map";
    float closest = std::numeric_limits<float>::max();
    std::string nearest;
    for (const glm::vec3& at : Walk(t))
      for (const Plot& p : plots) {
        const float d = p.box.Outside(XZ(p.object->transform().InverseTransformPoint(at)));
        if (d < closest) closest = d, nearest = p.name;
      }
    EXPECT_GT(closest, reach) << kNames[static_cast<int>(t)] << " comes within " << closest << " of " << nearest
                              << " (its body reaches " << reach << ")";
  }
}

TEST_F(AnimalPathsTest, PathEventsSitOnWaypointsOfTheirPath) {
  struct Event {
    AT type;
    const char* call;
  };
  for (const Event& e : {Event{AT::Giraffe, "StartEating"}, Event{AT::Crocodile, "StartSwimTop"},
                         Event{AT::Crocodile, "StartSwimBottom"}, Event{AT::Crocodile, "SetRotation"}}) {
    const int w = EventWaypoint(e.type, e.call);
    EXPECT_GE(w, 0) << e.call;
    EXPECT_LT(w, static_cast<int>(Waypoints(e.type).size())) << e.call;
  }
  // Where a newly won animal restarts: the crocodile from waypoint 2, the giraffe from 3.
  EXPECT_GT(Waypoints(AT::Crocodile).size(), 2u);
  EXPECT_GT(Waypoints(AT::Giraffe).size(), 3u);
}

TEST_F(AnimalPathsTest, TheCrocodileSwimsOnlyBetweenItsBankWaypoints) {
  eng::GameObject* nile = eng::GameObject::Find("Map/Nile", true);
  ASSERT_NE(nile, nullptr);
  float surface = -std::numeric_limits<float>::max();
  for (eng::MeshRenderer* r : nile->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    glm::vec3 lo, hi;
    r->WorldBounds(lo, hi);
    surface = std::max(surface, hi.y);
  }
  const std::vector<glm::vec3> w = Waypoints(AT::Crocodile);
  const int top = EventWaypoint(AT::Crocodile, "StartSwimTop"),
            bottom = EventWaypoint(AT::Crocodile, "StartSwimBottom");
  ASSERT_TRUE(top >= 0 && bottom > top + 1) << top << " " << bottom;
  EXPECT_FALSE(PathSettings(AT::Crocodile).value("loop", true)) << "the crocodile walks out and back";
  for (int i = 0; i < static_cast<int>(w.size()); ++i) {
    const bool swims = i > top && i < bottom;
    EXPECT_EQ(w[static_cast<std::size_t>(i)].y < surface, swims)
        << "waypoint " << i << " at height " << w[static_cast<std::size_t>(i)].y << ", water at " << surface;
  }
}

TEST_F(AnimalPathsTest, TheGiraffeEatsBesideAPalm) {
  const int eat = EventWaypoint(AT::Giraffe, "StartEating");
  ASSERT_GE(eat, 0);
  const glm::vec3 at = Waypoints(AT::Giraffe)[static_cast<std::size_t>(eat)];
  eng::GameObject* palms = eng::GameObject::Find("Map/Palms", true);
  ASSERT_NE(palms, nullptr);
  // Crowns are the only parts of the palm model above two units.
  float nearest = std::numeric_limits<float>::max();
  for (eng::MeshRenderer* r : palms->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const glm::mat4 m = r->transform().localToWorldMatrix();
    for (const eng::Vertex& v : r->mesh()->vertices) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(v.position, 1.0f));
      if (p.y > 2.0f) nearest = std::min(nearest, glm::length(XZ(p) - XZ(at)));
    }
  }
  EXPECT_LT(nearest, 2.5f) << "the giraffe's meal is " << nearest << " from the nearest palm crown";
}

// The calls on the shipped paths, walked: the crocodile swims from its top bank waypoint to its
// bottom one and back, and walks (or rests) on land; the giraffe starts eating at its palm.
TEST_F(AnimalPathsTest, ThePathCallsSwitchTheStatesWhereTheyShould) {
  const int top = EventWaypoint(AT::Crocodile, "StartSwimTop"),
            bottom = EventWaypoint(AT::Crocodile, "StartSwimBottom");
  const int last = static_cast<int>(Waypoints(AT::Crocodile).size()) - 1;
  ASSERT_TRUE(top == 1 && bottom == last - 1) << top << " " << bottom << " " << last;
  // From the first waypoint out to the far end and back: 2 × last arrivals.
  const std::vector<std::string> croc = StatesOnTheWay(AT::Crocodile, 0, false, 2 * last);
  ASSERT_EQ(static_cast<int>(croc.size()), 2 * last);
  for (int i = 0; i < 2 * last; ++i) {
    const int waypoint = i < last ? i + 1 : 2 * last - 1 - i;  // 1 … last, then last-1 … 0
    const bool outward = i < last;
    // Swimming after the bank call that leads into the water, until the call that leads out.
    const bool swims = outward ? waypoint >= top && waypoint < bottom : waypoint <= bottom && waypoint > top;
    EXPECT_EQ(croc[static_cast<std::size_t>(i)] == std::string("Swim"), swims)
        << "arrival " << i << " at waypoint " << waypoint << ": " << croc[static_cast<std::size_t>(i)];
  }
  const int eat = EventWaypoint(AT::Giraffe, "StartEating");
  const std::vector<std::string> giraffe = StatesOnTheWay(AT::Giraffe, eat - 1, false, 1);
  ASSERT_EQ(giraffe.size(), 1u);
  EXPECT_EQ(giraffe[0], "Eating");
  EXPECT_TRUE(Cont(AT::Giraffe)->splineMover->isPause) << "the giraffe walks on while it eats";
}

}  // namespace
