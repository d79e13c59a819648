/*
 * Writes a JSON snapshot of the running game to a file when the application quits. Install puts
 * the component on an object that outlives scene changes, OnApplicationQuit opens the file, and
 * ToJson builds the text from one helper per section. The helpers gather from the player record,
 * the singletons and the scene tree. What is absent shows up as null, false, an empty list or a
 * left-out key, depending on the section, so a reader of the dump has to allow for all of these.
 */
#include "game/StateDump.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "animals/AnimalContainer.h"
#include "animals/AnimalController.h"
#include "animals/AnimalIconController.h"
#include "engine/AdvertHouse.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/StoreJournal.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/CameraMoveController.h"
#include "game/DayNightController.h"
#include "game/GameManager.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "player/DormantManager.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/PlayerStatJson.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "quests/NPCUIController.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "quests/TutorialUIController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelController.h"
#include "ui/PopupUIController.h"
#include "ui/ToastPopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PeopleContainer.h"
#include "world/PeopleManager.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageController.h"

using nlohmann::json;

namespace {

// The position is the number of the VillageType. MapState indexes this table without a bounds
// check, and Quests converts the name to a string, which throws on null, so it needs an entry for
// each value below VillageType::Count.
const char* const kVillageNames[] = {"Neo_Abydos", "Luxor",  "Elephantine", "Memphis", "Nekhen",
                                     "Iunu",       "Shedet", "Akhetaten",   "Zawty",   "Khemri"};
// The position must equal the number written as "type" beside the name; a monument beyond the end
// gets a null name.
const char* const kBuildingNames[] = {"PigeonHouse", "Hotel", "TutankHamen", "Store",  "LuxorTemple", "AbuSimbel",
                                      "Bank",        "Eduf",  "Karnak",      "Sphinx", "Ra"};
// Used for villages and monuments alike, so both state enums have to keep this order.
const char* const kStateNames[] = {"Lock", "Buildable", "Build_Complete"};

// Taking the array by reference lets N be deduced, so the bounds check follows the table's length.
// An index outside it gives null instead of a read past the end.
template <size_t N>
json Name(const char* const (&names)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? json(names[i]) : json(nullptr);
}

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// An amount as the interface shows it and in its exact stored form.
json Amount(const Ulimf& value, const json& exact) { return {{"text", Ulimf::UlimfToString(value)}, {"exact", exact}}; }

// Where an animal's shown reward bubble is on the screen (window pixels, origin top-left), or null.
json IconScreenPoint(AnimalController* c) {
  AnimalIconController* icon = c ? c->icon() : nullptr;
  glm::vec2 at;
  // The target must be this very animal: an icon that now points at another one is not this
  // animal's bubble. A point that cannot be worked out also gives null.
  if (!icon || icon->target != c || !icon->gameObject()->activeInHierarchy() ||
      !TutorialUIController::ScreenPoint(icon->gameObject(), &at))
    return nullptr;
  return json::array({at.x, at.y});
}

// Each animal of the record, with its object on the map (shown or not, where it stands).
json Animals(const PlayerStat& r) {
  json out = json::array();
  for (const auto& [type, a] : r.animalState) {
    // The record decides which animals are listed. One without a controller on the map still gets
    // its record fields, with position and iconScreenPoint null and the two map flags false.
    AnimalController* c = AnimalContainer::Instance ? AnimalContainer::Instance->GetAnimalCont(type) : nullptr;
    out.push_back({{"type", static_cast<int>(type)},
                   {"isUnlock", a.isUnlock},
                   {"level", a.level},
                   {"currentExp", a.currentExp},
                   {"isNew", a.isNew},
                   {"hasRewardTime", a.nextRewardTime.has_value()},
                   {"shownOnMap", c ? c->gameObject()->activeInHierarchy() : false},
                   {"rewardIcon", c ? c->isRewardIcon : false},
                   {"iconScreenPoint", IconScreenPoint(c)},
                   {"position", c ? Vec(c->transform().position()) : json(nullptr)}});
  }
  return out;
}
// Declared ahead because Record calls it before its definition below.
json TodayQuests(const PlayerStat& r);

json Record() {
  if (!UserData::playerData) return nullptr;
  const PlayerStat& r = *UserData::playerData;
  // The exact amounts are taken from the record's own serialised text, so this file needs no
  // second conversion that could drift from it. A key absent from that text gives null.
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
  // nlohmann makes a braced list an object when each element is a pair that begins with a string,
  // and an array otherwise. One entry that breaks the pattern would turn the whole section into an
  // array.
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
      {"adsTickets", r.adsTicketNum},
      {"attendance",
       {{"count", r.attendanceCount},
        {"day", r.attendanceDay ? json(r.attendanceDay->Format("yyyy-MM-dd")) : json(nullptr)}}},
      {"animals", Animals(r)},
      {"gacha",
       {{"isFirstGacha", r.isFirstGacha},
        {"isFreeGacha", r.isFreeGacha},
        {"isAdsGacha", r.isAdsGacha},
        {"isAllAnimal", r.isAllAnimal}}},
  };
}

// The timed rewards: the ship, the festival, auto-tap and the pigeons, and whether server time is known.
json TimedRewards() {
  if (!UserData::playerData) return nullptr;
  const PlayerStat& r = *UserData::playerData;
  // A record without a pigeon list and one with an empty list look the same here: both give [].
  json pigeons = json::array();
  if (r.homingPigeonList)
    for (const HomingPigeon& h : *r.homingPigeonList)
      pigeons.push_back({{"isUnlock", h.isUnlock},
                         {"village", static_cast<int>(h.villageType)},
                         {"dir", static_cast<int>(h.pigeonDir)},
                         {"rewardMinutes", h.rewardMinutes},
                         {"rewardGem", h.rewardGem}});
  return {
      {"serverTime", ServerClock::IsServerTime()},
      {"nileRewardType", static_cast<int>(r.nileRewardType)},
      {"nileRewardCount", r.nileRewardCount},
      {"nextNileRewardTime", r.nextNileRewardTime ? json(r.nextNileRewardTime->ToGeneralString()) : json(nullptr)},
      {"isLuxorBuff", r.isLuxorBuff},
      {"luxorRemainTime", r.luxorRemainTime},
      {"isFirstLuxor", r.isFirstLuxor},
      {"isAutoTap", r.isAutoTap},
      {"autoRemainTime", r.autoRemainTime},
      {"isFirstAutoTap", r.isFirstAutoTap},
      {"pigeons", pigeons},
  };
}

// The offline reward waiting (or not) and the stored exit time it is measured from.
json Dormant() {
  // Without a manager the reward reads as none, yet the exit time is still there because it comes
  // straight from the settings. The cast drops the fraction of a second: 59.9 is written as 59.
  const DormantManager* d = DormantManager::Instance;
  return {{"isStack", d ? d->isStack : false},
          {"seconds", d ? static_cast<int64_t>(d->dormantTime.TotalSeconds()) : 0},
          {"exitTime", eng::GetSettings().GetString(DormantManager::kExitTimeKey)}};
}

json TodayQuests(const PlayerStat& r) {
  json out = json::array();
  for (const auto& [type, info] : r.todayDailyQuest) {
    // The quests and their counters are kept in separate maps; a quest that has no counter is
    // written with count 0.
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
  // Stays null without a controller, which a reader can tell apart from a controller with nothing
  // cleared, whose list is empty.
  json q = nullptr;
  if (QuestController* qc = QuestController::Instance) {
    // Holds positions in questList counted from 0: if the first and third quests are clear, the
    // list is [0, 2].
    json cleared = json::array();
    for (size_t i = 0; i < qc->questList.size(); ++i)
      if (qc->questList[i].isClear) cleared.push_back(i);
    // The badge is asked of ClearCount and not taken from the length of the cleared list, so the
    // two figures stand side by side for comparison.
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
    // A target without a screen point gets no key at all, so a reader must test for the key and
    // not for null.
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
    // This copies targets into t, so it has to follow the last add; an entry added afterwards
    // would not reach the output.
    t["screenPoints"] = targets;
  }
  return {{"quests", q}, {"tutorial", t}};
}

json Camera() {
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true);
  auto* cam = rig ? rig->GetComponent<CameraMoveController>() : nullptr;
  // Both the rig and its controller are needed, because the position comes from one and the zoom
  // from the other; without either the whole section is null.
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

// Null means there is no localised text component. An empty "text" beside a key means the
// component has no Text object, or one that holds nothing.
json TextOf(LocalizationTextSetting* s) {
  if (!s) return nullptr;
  eng::Text* t = s->text();
  return {{"key", s->GetKey()}, {"text", t ? t->text() : std::string()}};
}

// Gives two results: the paths of the open panels as the return value, and the popup's state
// through the reference. Without an application or a popup controller, popup keeps what the caller
// put in it.
json Windows(json& popup) {
  json open = json::array();
  eng::Application* app = eng::Application::Current();
  if (!app) return open;
  // The persistent scene is searched beside the active one, so panels kept there are listed too. A
  // panel counts only if its own flag says open and its object is active in the hierarchy, so one
  // under a hidden parent is left out.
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
json MapState() {
  json j = {{"isDay", UserData::playerData ? json(UserData::playerData->isDay) : json(nullptr)}};
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
    if (auto* d = dn->GetComponent<DayNightController>()) {
      j["dayNight"] = ToString(d->CurrentDayNightState);
      j["timeOfDay"] = d->cycleNormalizeTime;
    }
  int lit = 0, lights = 0;
  // The lambda calls itself for each child, which it can do by name only through a variable of a
  // declared type, hence std::function instead of auto.
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    if (g->name() == "Night_Environment") {
      ++lights;
      // Looks at the object's own flag, so a light that is switched on under a hidden parent still
      // counts as lit.
      if (g->activeSelf()) ++lit;
    }
    for (std::size_t i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
  };
  // A root that is not found is skipped, which lowers "of" as well as "lit"; compare the two with
  // each other rather than with a fixed total.
  for (const char* root : {"AllVillageContainer", "SpecialBuildingContainer", "Pyramid", "Nile"})
    if (eng::GameObject* g = eng::GameObject::Find(root, true)) walk(g);
  j["nightLights"] = {{"lit", lit}, {"of", lights}};
  json stages = json::object(), made = json::object();
  if (AllVillageContainer* all = AllVillageContainer::Instance)
    for (int t = 0; t < static_cast<int>(VillageType::Count); ++t)
      if (VillageController* v = all->GetVillageCont(static_cast<VillageType>(t))) {
        // The loop does not stop at the first hit, so shown ends as the highest active stage, or
        // -1 if none is active. With stages 0 and 2 made and only 2 active, shown is 2 and count
        // is 2.
        int shown = -1, count = 0;
        for (size_t i = 0; i < v->villageObject.size(); ++i) {
          if (v->villageObject[i] && v->villageObject[i]->activeSelf()) shown = static_cast<int>(i);
          count += v->villageObject[i] != nullptr;
        }
        stages[kVillageNames[t]] = shown;
        made[kVillageNames[t]] = count;  // stages whose models were made so far
      }
  j["villageStage"] = stages;
  j["villageStagesMade"] = made;
  // Without a record the key is left out, unlike isDay above, which is then null.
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
  // Both tables are indexed by the enum's number without a bounds check, so their order and length
  // must follow the types of peopleType and dir. Add a name here before a villager can carry a new
  // value.
  const char* const kinds[] = {"noble_man", "noble_woman", "worker_man", "worker_woman"};
  const char* const phases[] = {"None", "Outside", "Go_Target", "Work", "Go_Home"};
  for (PeopleMoveController* p : c->Active()) {
    const glm::vec3 at = p->transform().position();
    // Also false when there is no PeopleManager, so it does not by itself prove that a villager
    // has left the street.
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

// The shop's state: the offers the record holds and what the store and adverts did.
json Shop() {
  const PlayerStat& r = UserData::GetPlayerData();
  json ads = nullptr;
  // Only an AdvertHouse can tell whether it is showing and how the last advert ended. For another
  // implementation, or none, the cast gives null and "adverts" stays null.
  if (auto* house = dynamic_cast<eng::AdvertHouse*>(eng::GetAdverts())) {
    // Indexed by the number of lastOutcome without a bounds check, so the order must match that
    // enum.
    static const char* const kOutcomes[] = {"none", "completed", "skipped", "failed"};
    ads = {{"showing", house->IsShowing()}, {"lastOutcome", kOutcomes[static_cast<int>(house->lastOutcome())]}};
  }
  int journal = 0;
  // rfind with position 0 can match only at the very start, which makes this a prefix test; each
  // matching settings key counts as one transaction, whatever its value.
  for (const auto& [key, value] : eng::GetSettings().Snapshot())
    if (key.rfind(eng::StoreJournal::kKeyPrefix, 0) == 0) ++journal;
  // "firstBuy" is an array and not an object: its four flags are told apart only by their order,
  // small, medium, large, special.
  return {{"isAdsGem", r.isAdsGem},
          {"adsTicketNum", r.adsTicketNum},
          {"isSubscribed", r.isSubscribed},
          {"firstBuy", {r.isGemSmallFirstBuy, r.isGemMediumFirstBuy, r.isGemLargeFirstBuy, r.isGemSpecialFirstBuy}},
          {"adsWatchedThisRun", TicketPackageUIController::adsCount},
          {"storeTransactions", journal},
          {"adverts", ads}};
}

// The world's progression as the scene shows it: the pyramid model, what its next level needs,
// the monuments' views and the toast's proposal.
json World() {
  // The map's keys and those added below share one object, so a new key must not reuse a name from
  // MapState, or it would overwrite that value.
  json w = MapState();
  if (PyramidController* pc = PyramidController::Instance)
    w["pyramid"] = {{"modelLevel", static_cast<int>(pc->modelLevel) + 1},
                    {"isBuildingHave", pc->isBuildingHave},
                    {"goldPrice", Ulimf::UlimfToString(pc->goldPrice)},
                    {"solarPrice", Ulimf::UlimfToString(pc->solarPrice)}};
  // The record section has a "specialBuildings" list too, but that one comes from the stored state
  // and this one from the scene's controllers, so a difference between them shows a view that does
  // not match the record.
  if (SpecialBuildingContainer* c = SpecialBuildingContainer::Instance) {
    json views = json::array();
    for (BuildingController* b : c->buildingCont) {
      if (!b) continue;
      // The first match wins: an active building hides the construction site from the report.
      // "sand" is the remaining case, which includes a controller with neither object set.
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
    // The proposal stays null when the toast controller exists but has no current toast, while
    // "shown" and "direction" are still written.
    json info = nullptr;
    if (const auto& c = t->GetCurrentToastInfo())
      info = {{"toastType", static_cast<int>(c->toastType)}, {"type", c->type}, {"level", c->level}};
    w["toast"] = {{"shown", t->isShow}, {"direction", static_cast<int>(t->toastDir())}, {"proposal", info}};
  }
  return w;
}

// The game services and the cloud slot as this run knows them.
json Services() {
  // Comes as a reference, so unlike the Instance pointers elsewhere it needs no null test; whether
  // there is a copy is told by isExistSaveData.
  const PlatformCloudSave& cloud = PlatformCloudSave::GetInstance();
  return {{"signedIn", GameServicesManager::GetIsSignIn()},
          {"playedSeconds", UserData::PlayedSeconds()},
          {"cloudCopy", cloud.isExistSaveData},
          {"cloudSaveTime", cloud.isExistSaveData ? json(cloud.LastSaveTimeText()) : json(nullptr)}};
}

}  // namespace

// Meant to be called once: each call creates another object, and each of them writes its own file
// on quitting. The path is set after AddComponent returns, so nothing that runs while the
// component is being added can rely on it.
void StateDump::Install(std::string path) {
  eng::GameObject* g = eng::GameObject::Create("StateDump");
  eng::GameObject::DontDestroyOnLoad(g);
  g->AddComponent<StateDump>()->path = std::move(path);
}

std::string StateDump::ToJson() {
  eng::Application* app = eng::Application::Current();
  // The default for a run without a popup controller. Windows must be called before the object
  // below is built, because it fills popup as a side effect.
  json popup = {{"open", false}};
  json windows = Windows(popup);
  GameManager* gm = GameManager::Instance;
  json j = {
      {"scene", app ? json(app->activeScene().name()) : json(nullptr)},
      {"gameSeconds", eng::Time::unscaledTime},
      {"frames", eng::Time::frameCount},
      {"isGameStart", gm ? gm->IsGameStart() : false},
      {"record", Record()},
      {"timedRewards", TimedRewards()},
      {"dormant", Dormant()},
      {"camera", Camera()},
      {"notation", static_cast<int>(Ulimf::notation())},
      {"world", World()},
      {"openPanels", windows},
      {"popup", popup},
      {"shop", Shop()},
      {"services", Services()},
      {"villagers", Villagers()},
      {"questState", Quests()},
  };
  // Two spaces of indent and a final newline. dump throws on a string that is not valid UTF-8, so
  // every name, path and text collected above has to be UTF-8.
  return j.dump(2) + "\n";
}

void StateDump::OnApplicationQuit() {
  // An empty path means that no dump is written, and ok_ is left as it was.
  if (path.empty()) return;
  std::error_code ec;
  const auto dir = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent and needs no directory. The overload with an error code
  // does not throw; ec is not examined, since a directory that is still missing makes the open
  // below fail and the final test reports that.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  // Binary mode keeps line ends as plain "\n" on each platform, and trunc replaces the dump of an
  // earlier run.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ToJson();
  // Closing flushes the buffer, and a failure there sets the stream's fail state. The test
  // therefore comes after it and covers opening, writing and flushing at once; tested earlier, a
  // full disk could go unnoticed.
  out.close();
  if (!out) {
    ok_ = false;
    eng::Log::Error("state dump: cannot write " + path);
    return;
  }
  eng::Log::Info("state dump written: " + path);
}
