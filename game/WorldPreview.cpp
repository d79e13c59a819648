/*
 * Dresses a loaded scene as a late game by switching its objects on and off and by reading the
 * SceneData left on them, then fills it with villagers. ShowLateGame works in passes: plots,
 * special buildings, pyramid, ship, animals, camera rig and last the crowd. The crowd needs the
 * earlier passes, because walk spots are gathered only from objects that are active by then,
 * including buildings just instantiated. An object that is not found only skips its own pass.
 * Every random draw comes from one generator seeded with options.seed.
 */
#include "game/WorldPreview.h"

#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/SceneData.h"
#include "engine/render/SceneLoader.h"
#include "game/DayNightController.h"
#include "world/PeopleContainer.h"

using namespace eng;

namespace {

// An absent parent or child is passed over, so callers can name parts that not every plot has.
void Show(GameObject* parent, const char* child, bool on) {
  if (!parent) return;
  if (GameObject* g = parent->FindChild(child)) g->SetActive(on);
}

// Calls fn on g first and then on everything below it, inactive objects included; fn has to test
// for those itself. g must not be null, and fn must not remove children, since the walk goes by
// index.
void ForEach(GameObject* g, const std::function<void(GameObject*)>& fn) {
  fn(g);
  for (std::size_t i = 0; i < g->childCount(); ++i) ForEach(g->GetChild(i), fn);
}

// The world's top-level objects, as the scene file names them.
std::vector<GameObject*> Roots() {
  // Names that are not found are left out, so the list holds no null and ForEach can take every
  // entry.
  std::vector<GameObject*> out;
  for (const char* n : {"AllVillageContainer", "SpecialBuildingContainer", "Pyramid", "Nile", "AnimalContainer",
                        "CameraRoot", "PeopleContainer"})
    if (GameObject* g = GameObject::Find(n, true)) out.push_back(g);
  return out;
}

}  // namespace

std::vector<GameObject*> WorldPreview::ShowLateGame(const WorldPreviewOptions& options) {
  if (GameObject* villages = GameObject::Find("AllVillageContainer", true)) {
    for (std::size_t i = 0; i < villages->childCount(); ++i) {
      GameObject* v = villages->GetChild(i);
      auto* data = v->GetComponent<SceneData>();
      // Children without VillageController settings are not plots and stay as the scene made them.
      if (!data || !data->Has("VillageController")) continue;
      Show(v, "SandDummy", false);
      Show(v, "UnderConstruct", false);
      GameObject* b = v->FindChild("Buildings");
      if (!b) continue;
      b->SetActive(true);
      // The last path in villageObject is the final stage: of three entries the third is built. It
      // is instantiated only under an empty Buildings object, so a building already there is not
      // doubled.
      const auto& stages = data->Get("VillageController")["villageObject"];
      if (stages.is_array() && !stages.empty() && b->childCount() == 0)
        SceneLoader::Instantiate(stages.back().get<std::string>(), b);
    }
  }
  if (GameObject* specials = GameObject::Find("SpecialBuildingContainer", true)) {
    for (std::size_t i = 0; i < specials->childCount(); ++i) {
      GameObject* s = specials->GetChild(i);
      Show(s, "SandDummy", false);
      Show(s, "UnderConstruct", false);
      Show(s, "Buildings", true);
    }
  }
  if (GameObject* pyramid = GameObject::Find("Pyramid", true)) {
    // Levels 1 to 7 are switched off and only level 8 stays on.
    for (int lv = 1; lv <= 8; ++lv) Show(pyramid, ("Pyramid_Level_" + std::to_string(lv)).c_str(), lv == 8);
  }
  if (GameObject* ship = GameObject::Find("Nile/Ship", true)) {
    auto* data = ship->GetComponent<SceneData>();
    if (data && data->Has("ShipAnimationController")) {
      const auto& keys = data->Get("ShipAnimationController")["arrivedClip"]["position"];
      // The last position key is where the arriving ship comes to rest. The first of its four
      // numbers is not part of the position: a key of [2, 5, 0, 9] puts the ship at local (5, 0,
      // 9).
      if (keys.is_array() && !keys.empty() && keys.back().size() == 4) {
        const auto& k = keys.back();
        ship->transform().SetLocalPosition({k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
      }
    }
    ship->SetActive(true);
  }
  if (GameObject* animals = GameObject::Find("AnimalContainer", true)) {
    // Each animal in one of its own states, so the picture shows them all.
    const char* poses[] = {"isSleep", "isEat", "isSit", "isWalk", "isRun", "isEat", "isWater", "isWalk"};
    for (std::size_t i = 0; i < animals->childCount(); ++i) {
      GameObject* a = animals->GetChild(i);
      a->SetActive(true);
      if (auto* anim = a->GetComponent<FigureAnimator>()) {
        // Poses repeat after eight animals, so animal 9 takes entry 1, isEat. The running one,
        // entry 4, gets isWalk as well.
        anim->SetBool(poses[i % 8], true);
        if (i % 8 == 4) anim->SetBool("isWalk", true);
      }
    }
  }
  if (GameObject* root = GameObject::Find("CameraRoot", true)) {
    GameObject* rig = root->FindChild("CameraRig");
    GameObject* marker = root->FindChild(options.ingameCamera ? "ingameCamPos" : "titleCamPos");
    // The marker's local pose can be copied unchanged because rig and marker are both looked up
    // under CameraRoot.
    if (rig && marker) {
      rig->transform().SetLocalPosition(marker->transform().localPosition());
      rig->transform().SetLocalRotation(marker->transform().localRotation());
    }
  }

  std::vector<GameObject*> people;
  GameObject* container = GameObject::Find("PeopleContainer", true);
  // The villager templates: from the pool when the scene built one, else from the scene's settings.
  std::vector<std::string> templates;
  if (auto* pool = container ? container->GetComponent<PeopleContainer>() : nullptr)
    templates = {pool->noble_man_prefab, pool->noble_woman_prefab, pool->worker_man_prefab, pool->worker_woman_prefab};
  else if (auto* pdata = container ? container->GetComponent<SceneData>() : nullptr;
           pdata && pdata->Has("PeopleContainer"))
    for (const char* k : {"noble_man_prefab", "noble_woman_prefab", "worker_man_prefab", "worker_woman_prefab"})
      templates.push_back(pdata->Get("PeopleContainer").value(k, std::string()));
  // With neither a pool nor settings the list is empty and no villager is made. A key missing from
  // the settings gives an empty path, which the loop below skips.
  if (templates.size() == 4) {
    Random rng(options.seed);
    // Villagers stand about the walk spots of the plots, some walking, some at work.
    std::vector<glm::vec3> spots;
    for (GameObject* root : Roots())
      ForEach(root, [&](GameObject* g) {
        // The spots are the children of a Point, not the Point itself. Those in switched-off parts
        // are ignored, so nobody is placed at a building site that is hidden.
        if (g->name() == "Point" && g->activeInHierarchy())
          for (std::size_t k = 0; k < g->childCount(); ++k) spots.push_back(g->GetChild(k)->transform().position());
      });
    const char* work[] = {"isWalk", "isWalk", "isCarrying", "isHammer", "isGathering", "isFarming"};
    // The templates take turns in the order noble man, noble woman, worker man, worker woman:
    // villager 6 has 6 % 4 = 2 and is a worker man.
    for (int i = 0; i < options.villagers; ++i) {
      const std::string& path = templates[static_cast<std::size_t>(i % 4)];
      if (path.empty()) continue;
      GameObject* p = SceneLoader::Instantiate(path, container, std::string("Villager_") + std::to_string(i));
      if (!p) continue;
      // Without any spot the villager lands somewhere in a fixed rectangle on the ground. The
      // index draw needs the integer Range to leave out its upper bound, as does the draw from the
      // six work entries below.
      glm::vec3 at = spots.empty() ? glm::vec3(rng.Range(-16.0f, 0.0f), 0.0f, rng.Range(-20.0f, 6.0f))
                                   : spots[static_cast<std::size_t>(rng.Range(0, static_cast<int>(spots.size())))];
      // The small shift keeps villagers that drew the same spot from standing inside each other.
      p->transform().SetPosition(at + glm::vec3(rng.Range(-0.8f, 0.8f), 0.0f, rng.Range(-0.8f, 0.8f)));
      p->transform().SetLocalEulerAngles({0.0f, rng.Range(0.0f, 360.0f), 0.0f});
      auto* anim = p->AddComponent<FigureAnimator>();
      bool worker = i % 4 >= 2;
      // Nobles only walk. Workers draw from six entries of which two are isWalk, so about a third
      // of them walk too.
      anim->SetBool(worker ? work[rng.Range(0, 6)] : "isWalk", true);
      anim->phase = rng.Range(0.0f, 6.28f);
      // All tools are hidden first, so that only the one matching the drawn flag shows afterwards.
      // Walking and gathering villagers keep empty hands.
      for (const char* prop : {"Body/Hammer", "Body/Pick", "Body/Pot"})
        if (GameObject* g = p->FindChild(prop)) g->SetActive(false);
      auto prop = [&](const char* flag, const char* path) {
        if (anim->GetBool(flag))
          if (GameObject* g = p->FindChild(path)) g->SetActive(true);
      };
      prop("isHammer", "Body/Hammer");
      prop("isFarming", "Body/Pick");
      prop("isCarrying", "Body/Pot");
      people.push_back(p);
    }
  }
  DayNightController::ShowNightLights(options.night);
  return people;
}
