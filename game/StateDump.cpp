#include "game/StateDump.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/CameraMoveController.h"
#include "game/GameManager.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "player/PlayerStatJson.h"
#include "player/UserData.h"
#include "quests/NPCUIController.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "quests/TutorialUIController.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelController.h"
#include "ui/PopupUIController.h"
#include "ui/ToastPopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildingContainer.h"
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

json TodayQuests(const PlayerStat& r);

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
      {"tutorial",
       {{"step", TutorialManager::Instance
                     ? json(TutorialManager::DirectionName(TutorialManager::Instance->tutorialDir))
                     : json(nullptr)},
        {"isTutorialClear", r.isTutorialClear}}},
      {"buildQuestList", r.buildQuestList},
      {"upgradeQuestList", r.upgradeQuestList},
      {"dailyQuestDay", r.dailyQuestDay ? json(r.dailyQuestDay->Ticks()) : json(nullptr)},
      {"todayDailyQuest", TodayQuests(r)},
  };
}

json TodayQuests(const PlayerStat& r) {
  json out = json::array();
  for (const auto& [type, info] : r.todayDailyQuest) {
    const int32_t* count = r.dailyQuestCount.Find(type);
    out.push_back({{"type", static_cast<int>(type)},
                   {"count", count ? *count : 0},
                   {"isClear", info.isClear},
                   {"isRewarded", info.isRewarded}});
  }
  return out;
}

// The quest and tutorial state of the running game: cleared chain quests, the badge, the
// tutorial's gate and pointer, the guide's text, and where the world targets stand on screen.
json Quests() {
  json q = nullptr;
  if (QuestController* qc = QuestController::Instance) {
    json cleared = json::array();
    for (size_t i = 0; i < qc->questList.size(); ++i)
      if (qc->questList[i].isClear) cleared.push_back(i);
    q = {{"tableSize", qc->questList.size()}, {"cleared", cleared}, {"badge", qc->ClearCount()}};
  }
  json t = nullptr;
  if (TutorialManager* tm = TutorialManager::Instance) {
    t = {{"step", TutorialManager::DirectionName(tm->tutorialDir)},
         {"gate", TutorialManager::TouchableName(tm->GetTouchable())},
         {"pointer", TutorialManager::TouchableName(tm->pointDir)},
         {"running", tm->isTutorialStart},
         {"npcShow", NPCUIController::IsNpcShow()},
         {"npcKey", NPCUIController::Instance ? json(NPCUIController::Instance->ShownKey()) : json(nullptr)}};
    json targets = json::object();
    auto add = [&](const std::string& name, eng::GameObject* g) {
      glm::vec2 at;
      if (TutorialUIController::ScreenPoint(g, &at)) targets[name] = {at.x, at.y};
    };
    add("Pyramid", TutorialUIController::WorldTarget(Tutorial_Touchable::Pyramid));
    add("Pigeon", TutorialUIController::WorldTarget(Tutorial_Touchable::Pigeon));
    if (AllVillageContainer* all = AllVillageContainer::Instance)
      for (int v = 0; v < static_cast<int>(VillageType::Count); ++v)
        if (VillageController* c = all->GetVillageCont(static_cast<VillageType>(v)))
          add(Name(kVillageNames, v).get<std::string>(), c->gameObject());
    t["screenPoints"] = targets;
  }
  return {{"quests", q}, {"tutorial", t}};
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

// The world's progression as the scene shows it: the pyramid model, what its next level needs,
// the monuments' views and the toast's proposal.
json World() {
  json w = json::object();
  if (PyramidController* pc = PyramidController::Instance)
    w["pyramid"] = {{"modelLevel", static_cast<int>(pc->modelLevel) + 1},
                    {"isBuildingHave", pc->isBuildingHave},
                    {"goldPrice", Ulimf::UlimfToString(pc->goldPrice)},
                    {"solarPrice", Ulimf::UlimfToString(pc->solarPrice)}};
  if (SpecialBuildingContainer* c = SpecialBuildingContainer::Instance) {
    json views = json::array();
    for (BuildingController* b : c->buildingCont) {
      if (!b) continue;
      const char* view = b->buildingObject && b->buildingObject->activeSelf()         ? "building"
                         : b->constructorObject && b->constructorObject->activeSelf() ? "construction"
                                                                                      : "sand";
      views.push_back({{"type", static_cast<int>(b->buildingType)},
                       {"view", view},
                       {"isBuildDirect", b->isBuildDirect},
                       {"upgradePrice", Ulimf::UlimfToString(b->upgradePrice)}});
    }
    w["specialBuildings"] = views;
  }
  if (SolarPowerManager* s = SolarPowerManager::Instance) w["solarPerSecond"] = Ulimf::UlimfToString(s->SolarAmount());
  if (TapRewardManager* t = TapRewardManager::Instance) w["tapReward"] = Ulimf::UlimfToString(t->tapReward);
  if (ToastPopupUIController* t = ToastPopupUIController::Instance) {
    json info = nullptr;
    if (const auto& c = t->GetCurrentToastInfo())
      info = {{"toastType", static_cast<int>(c->toastType)}, {"type", c->type}, {"level", c->level}};
    w["toast"] = {{"shown", t->isShow}, {"direction", static_cast<int>(t->toastDir())}, {"proposal", info}};
  }
  return w;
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
      {"world", World()},
      {"openPanels", windows},
      {"popup", popup},
      {"questState", Quests()},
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
