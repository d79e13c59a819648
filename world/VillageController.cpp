/*
 * Runs one village on the map: its view as sand, building plot or house, its income, its villagers
 * and its building and upgrading. The lasting state is in the player's VillageState, reached
 * through Record; the members here hold views, flags and the cached income. Initialize brings the
 * view in line with the record. Build and Upgrade change the record first, then refresh the
 * income, toast, quests and effects; taking the price is left to the caller. Tick pays secGold
 * once a second, so GetSecGold must run after whatever changes production.
 */
#include "world/VillageController.h"

#include <cmath>

#include "animals/AnimalController.h"
#include "core/Constants_.h"
#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/render/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayout.h"
#include "game/DayNightController.h"
#include "game/TouchManager.h"
#include "player/GameServicesManager.h"
#include "player/UserData.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "ui/AudioManager.h"
#include "ui/CaptureUIController.h"
#include "ui/FxManager.h"
#include "ui/ToastPopupUIController.h"
#include "ui/UIFxController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildableHammer.h"
#include "world/PeopleContainer.h"
#include "world/VillageBuildUIController.h"

namespace {

int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }
// Never below 1, because the result is used as a divisor in DesignStage and IsDesignChangeLevel.
int ChangeLevel() { return EgyptState::Instance ? std::max(1, EgyptState::Instance->lv_village_change()) : 1; }

}  // namespace

// Maps a level to a model index, which stays on the last model once the levels run past it. With a
// step of 5 and 9 models, level 12 gives 12 / 5 = 2, and level 45 and above give 8.
int VillageController::DesignStage(int level) {
  const int change = ChangeLevel();
  if (level < Constants_::villageDesignLevelNum * change) return level / change;
  return Constants_::villageDesignLevelNum - 1;
}

// True at the levels where DesignStage moves to a new model. With a step of 5 and 9 models that
// holds for 5, 10 and so on up to 40; at 45 the last model is already standing, so it is false.
bool VillageController::IsDesignChangeLevel(int level) {
  const int change = ChangeLevel();
  return level <= change * (Constants_::villageDesignLevelNum - 1) && level % change == 0;
}

// Gives null for a village without a type or before the player data exists. The pointer leads into
// the player data itself, so writing through it changes what is saved.
VillageState* VillageController::Record() const {
  if (type == VillageType::None || !UserData::playerData) return nullptr;
  return UserData::GetPlayerData().villageState.Find(type);
}

void VillageController::SyncState() {
  if (const VillageState* s = Record()) state = s->state;
}

void VillageController::Awake() {
  eng::GameObject* g = gameObject();
  constructorObject = g->FindChild("UnderConstruct");
  buildingObject = g->FindChild("Buildings");
  sandObject = g->FindChild("SandDummy");
  goldAnchor = g->FindChild("UI_Canvas/GoldAnchor");
  buildableHammer = g->FindChild("UI_Canvas/BuildableHammer");
  // A stage's model is made the first time it is shown: most villages only ever show one or two
  // of their nine stages in a session, and making all of them held up the start.
  villageObject.assign(buildingObject ? villageObjectPaths.size() : 0, nullptr);
  hammerButton = BuildableHammer::Attach(buildableHammer, [this] { OnHammerTap(); });
  isBuildableIconShow = false;
}

// Switches on the given view and hides the other two. If the given view is null, all those present
// are hidden.
void VillageController::ShowOnly(eng::GameObject* view) {
  for (eng::GameObject* v : {constructorObject, buildingObject, sandObject})
    if (v) v->SetActive(v == view);
}

void VillageController::Initialize() {
  SyncState();
  const VillageState* s = Record();
  if (!s) return;
  switch (s->state) {
    case Building_Direction::Lock:
      GetSandObject();
      // Models exist only once they have been shown, so the empty slots are passed over.
      for (eng::GameObject* stage : villageObject)
        if (stage) stage->SetActive(false);
      break;
    case Building_Direction::Buildable:
      GetConstructorObject();
      if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->SetVillageBuildType(true, type);
      break;
    case Building_Direction::Build_Complete:
      if (s->level < MaxLevel() && ToastPopupUIController::Instance)
        ToastPopupUIController::Instance->SetVillageUpgradeType(true, type);
      GetBuilding();
      // Fills secGold, which Tick pays out; without this a loaded village would pay whatever the
      // member held before.
      GetSecGold();
      break;
  }
}

void VillageController::GetSandObject() {
  SyncState();
  ShowOnly(sandObject);
  if (buildableHammer) buildableHammer->SetActive(false);
  isBuildableIconShow = false;
  isBuildable = false;
}

void VillageController::GetConstructorObject() {
  SyncState();
  ShowOnly(constructorObject);
  isBuildable = true;
  isBuildableIconShow = false;  // shown by the next frame's check when gold suffices
}

void VillageController::GetBuilding() {
  SyncState();
  ShowOnly(buildingObject);
  SettingVillage(GetLevel());
  isBuildable = false;
}

void VillageController::SettingVillage(int level) {
  const int shown = DesignStage(level);
  // The model for the level is made if needed, while the others are only hidden if they exist.
  // Calling this again with the same level changes nothing.
  for (size_t i = 0; i < villageObject.size(); ++i)
    if (static_cast<int>(i) == shown) {
      if (eng::GameObject* stage = Stage(i)) stage->SetActive(true);
    } else if (villageObject[i]) {
      villageObject[i]->SetActive(false);
    }
}

eng::GameObject* VillageController::Stage(size_t index) {
  if (index >= villageObject.size()) return nullptr;
  if (villageObject[index]) return villageObject[index];
  const std::string& path = villageObjectPaths[index];
  eng::GameObject* stage = eng::SceneLoader::Instantiate(path, buildingObject);
  // The slot stays empty after a failure, so the next call tries to load the model again.
  if (!stage) {
    eng::Log::Error("village " + std::to_string(static_cast<int>(type)) + ": no model " + path);
    return nullptr;
  }
  stage->transform().SetLocalPosition(glm::vec3(0.0f));
  stage->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Handed out hidden: SettingVillage is what switches a model on.
  stage->SetActive(false);
  // Made after the scene's lights were switched: it takes the time of day's.
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
    if (auto* d = dn->GetComponent<DayNightController>())
      if (eng::GameObject* lights = stage->FindChild("Night_Environment"))
        lights->SetActive(d->CurrentDayNightState == DayNightState::Night);
  villageObject[index] = stage;
  return stage;
}

int VillageController::GetLevel() const {
  const VillageState* s = Record();
  // Without a record the village counts as level 1.
  return s ? s->level : 1;
}

Building_Direction VillageController::GetBuildingDirection() const {
  const VillageState* s = Record();
  // The record has the last word; the member is used only when there is none.
  return s ? s->state : state;
}

// Works out the income per second afresh and caches it for Tick.
const Ulimf& VillageController::GetSecGold() {
  const Ulimf product =
      AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageGoldProduction(type) : Ulimf();
  secGold = product;
  if (std::optional<float> s = AnimalController::OwnedSkill(AnimalType::Elephant)) {
    // The Elephant's skill is a percentage: with a skill of 20, a production of 1000 becomes 1000
    // + 1000 * 20 * 0.01 = 1200.
    secGold = product + product * Decimal::FromFloat(*s) * 0.01_m;
    secGold.RemoveUnderUnit();
  }
  return secGold;
}

// The gain of the next level over the present one, without the Elephant's bonus. It must be asked
// before the level goes up, as Upgrade does.
Ulimf VillageController::UpgradeProduct() const {
  if (!EgyptState::Instance) return Ulimf();
  const Ulimf product =
      AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageGoldProduction(type) : Ulimf();
  return Functions::VillageGoldProduction(GetLevel() + 1, product) - product;
}

void VillageController::AddVillager(bool woman, bool noble) {
  VillageState* s = Record();
  if (!s) return;
  // A reference into the record, so the increment below is kept with the player data and
  // PeopleSetUp can bring the villager back later.
  int& count =
      noble ? (woman ? s->noble_woman_num : s->noble_man_num) : (woman ? s->worker_woman_num : s->worker_man_num);
  ++count;
  // The newcomer walks out of its new home by day.
  const PeopleType kind = noble ? (woman ? PeopleType::noble_woman : PeopleType::noble_man)
                                : (woman ? PeopleType::worker_woman : PeopleType::worker_man);
  if (PeopleContainer::Instance)
    PeopleContainer::Instance->Get(kind, gameObject(), false, UserData::GetPlayerData().isDay);
}

// Turns the plot into a finished house. The record changes at once, while the model appears only
// when the building effect calls back. Until BuildDirectComplete runs, isBuildDirect holds back
// the hammer icon and its tap.
void VillageController::Build() {
  VillageState* s = Record();
  if (!s) return;
  isBuildDirect = true;
  ShowHammerIcon(false);
  s->state = Building_Direction::Build_Complete;
  s->lastCostSec = 0;
  s->fxDirectSec = 0;
  state = s->state;
  if (ToastPopupUIController::Instance) {
    ToastPopupUIController::Instance->SetVillageBuildType(false, type);
    ToastPopupUIController::Instance->SetVillageUpgradeType(true, type);
  }
  if (AllVillageContainer::Instance) AllVillageContainer::Instance->GetVillageBuildFunctions(type);
  // Comes after the container has handled the new building, so the cached income and the floating
  // text below use the production as it is now.
  GetSecGold();
  AddVillager(eng::GetDevice().Rng().Range(0, 2) == 1, false);
  const glm::vec3 at = transform().position();
  if (FxManager::Instance)
    FxManager::Instance->GetBuildFxSmall(at, [this] { GetBuilding(); });
  else
    GetBuilding();
  PlayerStat& p = UserData::GetPlayerData();
  // Raised before BuildPriceSetting and the quest check, so that both run with the new house
  // counted.
  p.houseVillageCount += 1;
  if (AllVillageContainer::Instance) AllVillageContainer::Instance->BuildPriceSetting();
  if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Village_Build);
  p.GetDailyQuestCount(QuestType::Daily_Upgrade, false);
  // Saved once the state, the villager and the house count are all in the player data.
  UserData::SaveData(false, GameServicesManager::GetIsSignIn());
  if (UIFxController::Instance && goldAnchor)
    UIFxController::Instance->GetReinforceSetParent(RewardType::Gold, &goldAnchor->transform(),
                                                    "+" + Ulimf::UlimfToString(secGold) + "!!");
  StartCoroutine(BuildDirectComplete());
}

eng::Routine VillageController::BuildDirectComplete() {
  co_await eng::WaitForSeconds(kBuildDirectTime);
  isBuildDirect = false;
}

void VillageController::Upgrade() {
  VillageState* s = Record();
  if (!s || s->state != Building_Direction::Build_Complete) return;
  // Taken before the level goes up, since UpgradeProduct compares the current level with the one
  // after it.
  const Ulimf increase = UpgradeProduct();
  s->level += 1;
  if (s->level == MaxLevel() && ToastPopupUIController::Instance)
    ToastPopupUIController::Instance->SetVillageUpgradeType(false, type);
  // New villagers come at levels 6, 11 and 16. The first noble is of the other sex than the first
  // worker: one male worker brings a noble woman. At 11 a second worker of random sex joins, and
  // at 16 a noble woman comes only if both workers are men, otherwise a noble man.
  if (s->level == 6) {
    AddVillager(s->worker_man_num == 1, true);
  } else if (s->level == 11) {
    AddVillager(eng::GetDevice().Rng().Range(0, 2) == 1, false);
  } else if (s->level == 16) {
    AddVillager(s->worker_man_num == 2, true);
  }
  const glm::vec3 at = transform().position();
  if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_3x3(at);
  if (IsDesignChangeLevel(s->level)) {
    UserData::SaveData(false, GameServicesManager::GetIsSignIn());
    // The level is passed by value, so the delayed model change shows the stage for this level
    // even if the record moves on meanwhile.
    StartCoroutine(UpgradeDirect(s->level));
  }
  if (AllVillageContainer::Instance) AllVillageContainer::Instance->GetVillageUpgradeFunctions(type);
  GetSecGold();
  if (UIFxController::Instance && goldAnchor)
    UIFxController::Instance->GetReinforceSetParent(RewardType::Gold, &goldAnchor->transform(),
                                                    "+" + Ulimf::UlimfToString(increase) + "!!");
  if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Village_Add_Level);
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_Upgrade, false);
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_building_lvup", 0.8f);
}

eng::Routine VillageController::UpgradeDirect(int level) {
  co_await eng::WaitForSeconds(kUpgradeDirectDelay);
  const glm::vec3 at = transform().position();
  if (FxManager::Instance)
    FxManager::Instance->GetBuildFxSmall(at, [this, level] { SettingVillage(level); });
  else
    SettingVillage(level);
}

void VillageController::PeopleSetUp(bool isDay) {
  const VillageState* s = Record();
  PeopleContainer* c = PeopleContainer::Instance;
  // Only a finished village has people to bring out; the four counts in the record say how many of
  // each kind.
  if (!s || !c || s->state != Building_Direction::Build_Complete) return;
  for (int i = 0; i < s->noble_man_num; ++i) c->GetNobleMan(gameObject(), true, isDay);
  for (int i = 0; i < s->noble_woman_num; ++i) c->GetNobleWoman(gameObject(), true, isDay);
  for (int i = 0; i < s->worker_man_num; ++i) c->GetWorkerMan(gameObject(), true, isDay);
  for (int i = 0; i < s->worker_woman_num; ++i) c->GetWorkerWoman(gameObject(), true, isDay);
}

void VillageController::ShowHammerIcon(bool show) {
  isBuildableIconShow = show;
  BuildableHammer::Show(buildableHammer, hammerButton, show);
}

void VillageController::OnHammerTap() {
  if (!BuildableHammer::TapAllowed()) return;
  // The icon may be tapped just as things change, so state, running build and purse are checked
  // again before the window opens.
  if (GetBuildingDirection() != Building_Direction::Buildable || isBuildDirect) return;
  const Ulimf price = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetBuildPrice() : Ulimf();
  if (UserData::GetPlayerData().CurrentGold() < price) return;
  if (VillageBuildUIController::Instance) VillageBuildUIController::Instance->OpenUI(this);
}

void VillageController::Update() { Tick(eng::Time::deltaTime); }

void VillageController::Tick(float dt) {
  VillageState* s = Record();
  if (!s) return;
  PlayerStat& p = UserData::GetPlayerData();
  // Until the tutorial is cleared or reaches its village step, Luxor stands still: its timers do
  // not advance and no hammer appears.
  if (type == VillageType::Luxor && !p.isTutorialClear &&
      !(TutorialManager::Instance && TutorialManager::Instance->isBuildVillage))
    return;
  if (s->state == Building_Direction::Build_Complete) {
    s->lastCostSec += dt;
    s->fxDirectSec += dt;
    // Pays at most one second per call and keeps the remainder. At 1.02 seconds one payment leaves
    // 0.02; after a frame of 2.5 seconds one is paid now and another on the next frame, so no
    // income is lost.
    if (s->lastCostSec >= 1.0f) {
      Ulimf amount = secGold;
      // The buff multiplies only this payment and leaves secGold as it is, so it ends as soon as
      // the flag is cleared.
      if (p.isLuxorBuff && EgyptState::Instance) amount = amount * Decimal(EgyptState::Instance->opet_mgn());
      p.SetCurrentGold(p.CurrentGold() + amount);
      s->lastCostSec -= 1.0f;
      // Income is paid every second, but the rising gold effect appears only once per fxTime. With
      // an fxTime of 3, a timer of 3.2 shows it and carries on from 0.2.
      if (s->fxDirectSec / Constants_::fxTime >= 1.0f) {
        s->fxDirectSec = std::fmod(s->fxDirectSec, Constants_::fxTime);
        if (UIFxController::Instance && goldAnchor)
          UIFxController::Instance->GetRaiseGoldSetParent(&goldAnchor->transform(), amount, false, false);
      }
    }
  } else if (s->state == Building_Direction::Buildable && isBuildable && !isBuildDirect) {
    const Ulimf& price = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetBuildPrice() : Ulimf();
    const bool enough = p.CurrentGold() >= price;
    // The icon is touched only when the answer changes, not on every frame: it appears once gold
    // reaches the price and goes again if the gold is spent elsewhere.
    if (enough && !isBuildableIconShow) ShowHammerIcon(true);
    if (!enough && isBuildableIconShow) ShowHammerIcon(false);
  }
}
