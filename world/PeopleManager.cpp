/*
 * Collects the scene's walk spots and streets, builds the villagers' navigation mesh from them and
 * draws their destinations. Awake sorts the building objects by name, fills pointDic and roads,
 * and only then builds the mesh, because WalkStrips joins the one to the other. Afterwards
 * villagers ask GetPoint where to go and walk as agents of nav, which Update advances each frame.
 */
#include "world/PeopleManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SceneData.h"
#include "game/DayNightController.h"
#include "player/UserData.h"

namespace {

// "Village_3_Memphis" → 3 for the prefix "Village_"; -1 when the name is not of that form.
int IndexAfter(const std::string& name, const char* prefix) {
  const std::string p(prefix);
  // Searching backwards from position 0 can match only at the start of the name. A name that is
  // just the prefix has no number to read.
  if (name.rfind(p, 0) != 0 || name.size() <= p.size()) return -1;
  char* end = nullptr;
  const long i = std::strtol(name.c_str() + p.size(), &end, 10);
  // strtol leaves end where it started when it finds no digits, which tells "Village_Memphis" (-1)
  // from a real index 0.
  return end != name.c_str() + p.size() ? static_cast<int>(i) : -1;
}

// Projects p onto the line and clamps to the segment. For a (0, 0), b (10, 0) and p (13, 4), t is
// 130 / 100 = 1.3, clamped to 1, so the result is b. A segment of no length gives a, without
// dividing by zero.
glm::vec2 NearestOnSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
  return a + d * t;
}

}  // namespace

void PeopleManager::Awake() {
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true)) cycle_ = dn->GetComponent<DayNightController>();
  pointDic.clear();
  for (eng::GameObject* go : building) {
    if (!go) continue;
    // Creates the entry even for a building without a "Point" child; its list stays empty and
    // GetPoint answers with the origin.
    std::vector<glm::vec3>& spots = pointDic[go];
    if (eng::GameObject* point = go->FindChild("Point"))
      for (std::size_t i = 0; i < point->childCount(); ++i) spots.push_back(point->GetChild(i)->transform().position());
    const int v = IndexAfter(go->name(), "Village_");
    const int s = IndexAfter(go->name(), "Special_");
    // The range checks protect the fixed arrays. An object that fits neither kind becomes the
    // pyramid if none is set yet; later ones keep only their walk spots.
    if (v >= 0 && v < static_cast<int>(VillageType::Count))
      villages_[v] = go;
    else if (s >= 0 && s < static_cast<int>(SpecialBuildingType::Count))
      specials_[s] = go;
    else if (!pyramid_)
      pyramid_ = go;
  }
  if (roads.empty())
    if (eng::GameObject* area = eng::GameObject::Find("WalkArea", true))
      if (auto* data = area->GetComponent<eng::SceneData>(); data && data->Has("WalkArea")) {
        const auto& list = data->Get("WalkArea").value("roads", nlohmann::json::array());
        // A road is two ends and a width: [0, 0, 10, 0, 3] runs from (0, 0) to (10, 0), 3 wide.
        // Entries of another length are skipped.
        for (const auto& r : list)
          if (r.is_array() && r.size() == 5)
            roads.push_back(
                {{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}, r[4].get<float>()});
      }
  // The streets' mesh is kept beside the settings file: the next start finds it built.
  if (const std::string& settings = eng::GetSettings().Path(); !settings.empty() && nav.cacheFile.empty())
    nav.cacheFile = (std::filesystem::path(settings).parent_path() / "navmesh.bin").string();
  std::string error;
  if (!roads.empty() && !nav.Build(WalkStrips(), &error)) eng::Log::Warning("Villagers walk without streets: " + error);
}

std::vector<VillagerNavigation::Strip> PeopleManager::WalkStrips() const {
  std::vector<VillagerNavigation::Strip> strips = roads;
  if (roads.empty()) return strips;
  for (const auto& [go, spots] : pointDic)
    for (const glm::vec3& s : spots) {
      // Streets are flat, so the second coordinate here is the world's z.
      const glm::vec2 p(s.x, s.z);
      glm::vec2 best = p;
      float bestD = std::numeric_limits<float>::max();
      for (const auto& r : roads) {
        const glm::vec2 q = NearestOnSegment(p, r.a, r.b);
        if (glm::length(q - p) < bestD) {
          bestD = glm::length(q - p);
          best = q;
        }
      }
      // From a little past the spot to the street's middle line.
      const glm::vec2 d = bestD > 1e-3f ? (p - best) / bestD : glm::vec2(1.0f, 0.0f);
      // A spot at (5, 4) beside a street along z = 0 gets a strip from (5, 0) to (5, 4.6). A spot
      // on the middle line has no direction of its own and takes +x, so its strip still has a
      // length.
      strips.push_back({best, p + d * 0.6f, kSpotPathWidth});
    }
  return strips;
}

std::vector<eng::GameObject*> PeopleManager::Candidates() const {
  std::vector<eng::GameObject*> out;
  // GetPoint gives the first entry a double share, so the pyramid has to go in before the others.
  if (pyramid_) out.push_back(pyramid_);
  if (!UserData::playerData) return out;
  const PlayerStat& p = UserData::GetPlayerData();
  for (int t = 0; t < static_cast<int>(VillageType::Count); ++t) {
    const VillageState* s = p.villageState.Find(static_cast<VillageType>(t));
    if (villages_[t] && s && s->state != Building_Direction::Lock) out.push_back(villages_[t]);
  }
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    const SpecialBuildingStat* s = p.specialBuildingState.Find(static_cast<SpecialBuildingType>(t));
    if (specials_[t] && s && s->state != Building_Direction::Lock) out.push_back(specials_[t]);
  }
  return out;
}

glm::vec3 PeopleManager::GetPoint(eng::GameObject** target) {
  const std::vector<eng::GameObject*> c = Candidates();
  eng::GameObject* pick = nullptr;
  if (!c.empty()) {
    // 0 and 1 take the pyramid, a ≥ 2 the candidate a − 1.
    const int n = static_cast<int>(c.size());
    // The upper bound is exclusive. With three candidates a runs from 0 to 3: 0 and 1 give the
    // first, 2 the second and 3 the third, so the shares are 1/2, 1/4 and 1/4.
    const int a = eng::GetDevice().Rng().Range(0, n + 1);
    pick = c[static_cast<std::size_t>(a < 2 ? 0 : std::min(a - 1, n - 1))];
  }
  // With no candidates the caller's pointer is set to null and the point is the origin.
  if (target) *target = pick;
  return pick ? GetPoint(pick) : glm::vec3(0.0f);
}

glm::vec3 PeopleManager::GetPoint(eng::GameObject* go) {
  // Uses find, as indexing the map would add an entry for an unknown object.
  auto it = pointDic.find(go);
  if (it == pointDic.end() || it->second.empty()) return glm::vec3(0.0f);
  const auto& spots = it->second;
  return spots[static_cast<std::size_t>(eng::GetDevice().Rng().Range(0, static_cast<int>(spots.size())))];
}

bool PeopleManager::IsDay() const {
  const bool recordDay = UserData::playerData && UserData::GetPlayerData().isDay;
  return recordDay && (!cycle_ || cycle_->CurrentDayNightState == DayNightState::Day);
}

void PeopleManager::Update() { nav.Update(eng::Time::deltaTime); }
