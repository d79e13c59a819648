#include "game/StateDump.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/CameraMoveController.h"
#include "game/DayNightController.h"
#include "game/GameManager.h"
#include "player/PlayerStatJson.h"
#include "player/UserData.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelController.h"
#include "ui/PopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/PeopleContainer.h"
#include "world/PeopleManager.h"
#include "world/VillageController.h"

using nlohmann::json;

namespace {

const char* const kVillageNames[] = {"Neo_Abydos", "Luxor",  "Elephantine", "Memphis", "Nekhen",
                                     "Iunu",       "Shedet", "Akhetaten",   "Zawty",   "Khemri"};
const char* const kBuildingNames[] = {"PigeonHouse", "Hotel", "TutankHamen", "Store",  "LuxorTemple", "AbuSimbel",
                                      "Bank",        "Eduf",  "Karnak",      "Sphinx", "Ra"};
const char* const kStateNames[] = {"Lock", "Buildable", "Build_Complete"};

template <size_t N>
json Name(const char* const (&names)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? json(names[i]) : json(nullptr);
}

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// An amount as the interface shows it and in its exact stored form.
json Amount(const Ulimf& value, const json& exact) { return {{"text", Ulimf::UlimfToString(value)}, {"exact", exact}}; }

json Record() {
  if (!UserData::playerData) return nullptr;
  const PlayerStat& r = *UserData::playerData;
  const json full = json::parse(PlayerStatJson::ToJson(r));
  json villages = json::array(), buildings = json::array();
  for (const auto& [type, v] : r.villageState)
    villages.push_back({{"type", static_cast<int>(type)},
                        {"name", Name(kVillageNames, static_cast<int>(type))},
                        {"level", v.level},
                        {"state", Name(kStateNames, static_cast<int>(v.state))}});
  for (const auto& [type, b] : r.specialBuildingState)
    buildings.push_back({{"type", static_cast<int>(type)},
                         {"name", Name(kBuildingNames, static_cast<int>(type))},
                         {"level", b.level},
                         {"state", Name(kStateNames, static_cast<int>(b.state))}});
  return {
      {"gold", Amount(r.currentGold, full.value("currentGold", json()))},
      {"secGold", Amount(r.secGold, full.value("secGold", json()))},
      {"solar", Amount(r.currentSolar, full.value("currentSolar", json()))},
      {"gems", r.gem},
      {"villages", villages},
      {"specialBuildings", buildings},
      // Levels count from 1 as the player sees them; the stored number is beside it.
      {"pyramidLevel", static_cast<int>(r.currentPyramidLevel) + 1},
      {"pyramidLevelStored", static_cast<int>(r.currentPyramidLevel)},
      // The step lives in the tutorial manager, which this build does not have yet.
      {"tutorial", {{"step", nullptr}, {"isTutorialClear", r.isTutorialClear}}},
  };
}

json Camera() {
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true);
  auto* cam = rig ? rig->GetComponent<CameraMoveController>() : nullptr;
  if (!rig || !cam) return nullptr;
  using C = CameraMoveController;
  return {
      {"rig", rig->Path()},
      {"position", Vec(rig->transform().localPosition())},
      {"worldPosition", Vec(rig->transform().position())},
      // The camera's local z under the rig: larger is closer.
      {"zoom", cam->CurrentZoom()},
      {"cameraMoveEnabled", cam->enabled()},
      // The widest box a finger may take the rig to (zoomed fully in), and the zoom range.
      {"limits",
       {{"x", {C::cameraLimitMin_ZoomIn_X, C::cameraLimitMax_ZoomIn_X}},
        {"z", {C::cameraLimitMin_ZoomIn_Z, C::cameraLimitMax_ZoomIn_Z}},
        {"zoom", {C::zoomLimitMin, C::zoomLimitMax}}}},
  };
}

json TextOf(LocalizationTextSetting* s) {
  if (!s) return nullptr;
  eng::Text* t = s->text();
  return {{"key", s->GetKey()}, {"text", t ? t->text() : std::string()}};
}

json Windows(json& popup) {
  json open = json::array();
  eng::Application* app = eng::Application::Current();
  if (!app) return open;
  for (eng::Scene* scene : {&app->activeScene(), &app->persistentScene()})
    for (eng::GameObject* root : scene->GetRootGameObjects())
      for (PanelController* p : root->GetComponentsInChildren<PanelController>(true))
        if (p->isOpen() && p->gameObject()->activeInHierarchy()) open.push_back(p->gameObject()->Path());
  if (PopupUIController* d = PopupUIController::Instance) {
    const bool shown = d->isOpen() && d->gameObject()->activeInHierarchy();
    popup = {{"open", shown}, {"title", TextOf(d->titleText)}, {"message", TextOf(d->messageText)}};
  }
  return open;
}

// The map as it is shown: time of day, lit windows, each village's design stage, auto-tap.
json World() {
  json j = {{"isDay", UserData::playerData ? json(UserData::playerData->isDay) : json(nullptr)}};
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
    if (auto* d = dn->GetComponent<DayNightController>()) {
      j["dayNight"] = ToString(d->CurrentDayNightState);
      j["timeOfDay"] = d->cycleNormalizeTime;
    }
  int lit = 0, lights = 0;
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    if (g->name() == "Night_Environment") {
      ++lights;
      if (g->activeSelf()) ++lit;
    }
    for (std::size_t i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
  };
  for (const char* root : {"AllVillageContainer", "SpecialBuildingContainer", "Pyramid", "Nile"})
    if (eng::GameObject* g = eng::GameObject::Find(root, true)) walk(g);
  j["nightLights"] = {{"lit", lit}, {"of", lights}};
  json stages = json::object();
  if (AllVillageContainer* all = AllVillageContainer::Instance)
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t)
      if (VillageController* v = all->GetVillageCont(static_cast<VillageType>(t))) {
        int shown = -1;
        for (size_t i = 0; i < v->villageObject.size(); ++i)
          if (v->villageObject[i] && v->villageObject[i]->activeSelf()) shown = static_cast<int>(i);
        stages[kVillageNames[t]] = shown;
      }
  j["villageStage"] = stages;
  if (UserData::playerData)
    j["autoTap"] = {{"isAutoTap", UserData::playerData->isAutoTap},
                    {"autoRemainTime", UserData::playerData->autoRemainTime}};
  return j;
}

// Every villager out of the pools: kind, phase, home, whether it is outdoors and on a street.
json Villagers() {
  json list = json::array();
  PeopleContainer* c = PeopleContainer::Instance;
  if (!c) return list;
  const char* const kinds[] = {"noble_man", "noble_woman", "worker_man", "worker_woman"};
  const char* const phases[] = {"None", "Outside", "Go_Target", "Work", "Go_Home"};
  for (PeopleMoveController* p : c->Active()) {
    const glm::vec3 at = p->transform().position();
    const bool onStreet = PeopleManager::Instance && PeopleManager::Instance->nav.OnMesh(at, 0.1f);
    list.push_back({{"kind", kinds[static_cast<int>(p->peopleType)]},
                    {"phase", phases[static_cast<int>(p->dir)]},
                    {"home", p->myHome ? json(p->myHome->name()) : json(nullptr)},
                    {"target", p->target ? json(p->target->name()) : json(nullptr)},
                    {"shown", p->IsShown()},
                    {"walking", p->navMesh >= 0},
                    {"onStreet", onStreet},
                    {"position", Vec(at)}});
  }
  return list;
}

}  // namespace

void StateDump::Install(std::string path) {
  eng::GameObject* g = eng::GameObject::Create("StateDump");
  eng::GameObject::DontDestroyOnLoad(g);
  g->AddComponent<StateDump>()->path = std::move(path);
}

std::string StateDump::ToJson() {
  eng::Application* app = eng::Application::Current();
  json popup = {{"open", false}};
  json windows = Windows(popup);
  GameManager* gm = GameManager::Instance;
  json j = {
      {"scene", app ? json(app->activeScene().name()) : json(nullptr)},
      {"gameSeconds", eng::Time::unscaledTime},
      {"frames", eng::Time::frameCount},
      {"isGameStart", gm ? gm->IsGameStart() : false},
      {"record", Record()},
      {"camera", Camera()},
      {"openPanels", windows},
      {"popup", popup},
      {"world", World()},
      {"villagers", Villagers()},
  };
  return j.dump(2) + "\n";
}

void StateDump::OnApplicationQuit() {
  if (path.empty()) return;
  std::error_code ec;
  const auto dir = std::filesystem::path(path).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ToJson();
  out.close();
  if (!out) {
    ok_ = false;
    eng::Log::Error("state dump: cannot write " + path);
    return;
  }
  eng::Log::Info("state dump written: " + path);
}
