/*
 * Turns the component entries of the scene file into live behaviours and builds the world from
 * them. RegisterWorldSceneComponents gives the scene loader one factory per component name; a
 * factory adds the behaviour to its object and copies over the settings it uses, with a default
 * left in place for a missing key. BuildWorldScene registers before it loads, because the loader
 * needs the factories while it builds the objects. Once the scene stands, it sets the night lights
 * and, if asked, starts the title glide.
 */
#include "game/WorldSceneComponents.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/SceneLoader.h"
#include "game/AmbientLightController.h"
#include "game/CameraMoveController.h"
#include "game/DayNightController.h"
#include "game/TitleCameraMover.h"
#include "game/TouchManager.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageController.h"

using nlohmann::json;

namespace {

// Three numbers get an alpha of 1, so [1, 0.5, 0.2] becomes (1, 0.5, 0.2, 1). Null or an array of
// another length gives the whole fallback, while a string among the elements makes the JSON
// library throw.
glm::vec4 Colour(const json& j, glm::vec4 fallback) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fallback;
  return glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}

// Takes exactly three numbers; anything shorter, longer or not an array gives the fallback.
glm::vec3 Vec3(const json& j, glm::vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Starts from LightInfo's own defaults and offers each field's current value as its fallback, so a
// block that names only shadowStrength changes only that. A missing block arrives here as null and
// gives the plain defaults.
LightInfo ReadLight(const json& j) {
  LightInfo l;
  if (!j.is_object()) return l;
  l.dirLightColor = Colour(j.value("dirLightColor", json()), l.dirLightColor);
  l.dirLightRotation = Vec3(j.value("dirLightRotation", json()), l.dirLightRotation);
  l.dirLightIntensity = j.value("dirLightIntensity", l.dirLightIntensity);
  l.shadowStrength = j.value("shadowStrength", l.shadowStrength);
  l.ambientColor = Colour(j.value("ambientColor", json()), l.ambientColor);
  return l;
}

}  // namespace

// BuildWorldScene calls this on each build, so the same names are registered again every time.
// Each name has to match the component name used in the scene file.
void RegisterWorldSceneComponents() {
  eng::SceneLoader::RegisterComponent("CameraMoveController",
                                      [](eng::GameObject& g, const json&) { g.AddComponent<CameraMoveController>(); });
  eng::SceneLoader::RegisterComponent("TitleCameraMover",
                                      [](eng::GameObject& g, const json&) { g.AddComponent<TitleCameraMover>(); });
  eng::SceneLoader::RegisterComponent("TouchManager", [](eng::GameObject& g, const json& s) {
    auto* t = g.AddComponent<TouchManager>();
    t->shortTouchDistance = s.value("shortTouchDistance", t->shortTouchDistance);
  });
  eng::SceneLoader::RegisterComponent("AllVillageContainer",
                                      [](eng::GameObject& g, const json&) { g.AddComponent<AllVillageContainer>(); });
  eng::SceneLoader::RegisterComponent("VillageController", [](eng::GameObject& g, const json& s) {
    auto* v = g.AddComponent<VillageController>();
    // A missing type is stored as -1, not as the default VillageController gives itself.
    v->type = static_cast<VillageType>(s.value("type", -1));
    // Entries that are not strings are dropped and the later ones move up: with ["a", null, "b"],
    // "b" ends at index 1.
    if (s.contains("villageObject") && s["villageObject"].is_array())
      for (const json& path : s["villageObject"])
        if (path.is_string()) v->villageObjectPaths.push_back(path.get<std::string>());
  });
  eng::SceneLoader::RegisterComponent(
      "SpecialBuildingContainer", [](eng::GameObject& g, const json&) { g.AddComponent<SpecialBuildingContainer>(); });
  eng::SceneLoader::RegisterComponent("BuildingController", [](eng::GameObject& g, const json& s) {
    // As with the plots, a missing type becomes -1.
    g.AddComponent<BuildingController>()->buildingType = static_cast<SpecialBuildingType>(s.value("type", -1));
  });
  eng::SceneLoader::RegisterComponent("PyramidController",
                                      [](eng::GameObject& g, const json&) { g.AddComponent<PyramidController>(); });
  eng::SceneLoader::RegisterComponent("AmbientLightController", [](eng::GameObject& g, const json& s) {
    auto* a = g.AddComponent<AmbientLightController>();
    a->_ambientLightColor = Colour(s.value("_ambientLightColor", json()), a->_ambientLightColor);
  });
  eng::SceneLoader::RegisterComponent("DayNightController", [](eng::GameObject& g, const json& s) {
    auto* d = g.AddComponent<DayNightController>();
    // The light is looked up while this factory runs, so its object and its Light component must
    // already exist at that moment. If no object of that name is found, dirLight keeps its
    // default.
    if (s.contains("dirLight") && s["dirLight"].is_string())
      if (eng::GameObject* l = eng::GameObject::Find(s["dirLight"].get<std::string>(), true))
        d->dirLight = l->GetComponent<eng::Light>();
    // Each block is read on its own: a missing one falls back to LightInfo's defaults and takes
    // nothing from its neighbours.
    d->lightInfo_00 = ReadLight(s.value("lightInfo_00", json()));
    d->lightInfo_06 = ReadLight(s.value("lightInfo_06", json()));
    d->lightInfo_12 = ReadLight(s.value("lightInfo_12", json()));
    d->lightInfo_18 = ReadLight(s.value("lightInfo_18", json()));
    // Only the exact text "DayNightFix" selects the fixed mode; a missing key or any other text
    // gives the minute cycle.
    d->dayNightMode = s.value("dayNightMode", std::string("CustomMinuteCycle")) == "DayNightFix"
                          ? DayNightTestMode::DayNightFix
                          : DayNightTestMode::CustomMinuteCycle;
    d->dayNightCycleMinute = s.value("dayNightCycleMinute", d->dayNightCycleMinute);
    // Has to be read before the ApplyLight call at the end, which is given this value.
    d->cycleNormalizeTime = s.value("cycleNormalizeTime", d->cycleNormalizeTime);
    d->changeToDay = s.value("changeToDay", d->changeToDay);
    d->changeToNight = s.value("changeToNight", d->changeToNight);
    // The light of the starting time at once, so the first frame is lit right.
    d->ApplyLight(d->cycleNormalizeTime);
  });
}

// The lights and the camera are touched only after a successful load, since both are found among
// the objects it made.
bool BuildWorldScene(const WorldSceneOptions& options, std::string* error) {
  RegisterWorldSceneComponents();
  // An empty result from Load is the one failure reported here, and the reason in error comes from
  // Load alone.
  if (eng::SceneLoader::Load(options.scenePath, error).empty()) return false;
  // The lights of the time of day the cycle starts at.
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
    if (auto* d = dn->GetComponent<DayNightController>())
      DayNightController::ShowNightLights(d->CurrentDayNightState == DayNightState::Night);
  // Found by name: while a scene is being built its behaviours have not woken (no Instance yet).
  if (options.startTitleHandOver)
    if (eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true))
      if (auto* mover = rig->GetComponent<TitleCameraMover>()) mover->GameStartSetting();
  // A scene without DayNight or CameraRig still counts as built; the steps for them are just
  // skipped.
  return true;
}
