/*
 * Turns the pyramid level in the player record into the visible model, the cost of the next level
 * and the opening of new building sites. This code reads the level but does not raise it: whoever
 * does must then call SetPyramidLevel with the new level, and UpgradePriceSetting and
 * GetBuildingHave, which read it from the record. An unlock has two steps: the building's state in
 * the record changes at once, and a coroutine brings the site, effect and toast after
 * kUnlockDelay.
 */
#include "world/PyramidController.h"

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"
#include "ui/FxManager.h"
#include "ui/ToastPopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/SpecialBuildingContainer.h"

void PyramidController::Awake() {
  eng::GameObject* g = gameObject();
  pyramidObject.clear();
  // The child order has to be the level order, since the index of a model is later compared with
  // the level. Ground and Point use up no index: children Ground, A, B give A index 0 and B index
  // 1.
  for (std::size_t i = 0; i < g->childCount() && pyramidObject.size() < 8; ++i) {
    eng::GameObject* c = g->GetChild(i);
    if (c->name() == "Ground" || c->name() == "Point") continue;
    pyramidObject.push_back(c);
  }
  ground = g->FindChild("Ground");
}

void PyramidController::Start() {
  PyramidModelSetting();
  UpgradePriceSetting();
  GetBuildingHave();
}

void PyramidController::PyramidModelSetting(int level) {
  for (std::size_t i = 0; i < pyramidObject.size(); ++i) pyramidObject[i]->SetActive(static_cast<int>(i) == level);
  modelLevel = static_cast<Pyramid_Level>(level);
}

void PyramidController::PyramidModelSetting() {
  PyramidModelSetting(static_cast<int>(UserData::GetPlayerData().currentPyramidLevel));
}

void PyramidController::UpgradePriceSetting() {
  if (!EgyptState::Instance) return;  // no balance table (a bare world): nothing to price
  const int level = static_cast<int>(UserData::GetPlayerData().currentPyramidLevel);
  // Level 7 has no next level, so the previous prices stay; level 6 still gets the price of level
  // 7.
  if (level > 6) return;
  goldPrice = Functions::GetPyramidUpgradeGoldPrice(level + 1);
  solarPrice = Functions::GetPyramidUpgradeSolarPowerPrice(level + 1);
}

void PyramidController::GetBuildingHave() {
  const PlayerStat& p = UserData::GetPlayerData();
  const int level = static_cast<int>(p.currentPyramidLevel);
  if (level >= 7) {
    isBuildingHave = false;
    return;
  }
  // Starts from true, and one unbuilt requirement turns it false, so a level with no entry or an
  // empty list counts as satisfied.
  isBuildingHave = true;
  if (const PyramidInfo* info = p.pyramidInfo.Find(static_cast<Pyramid_Level>(level + 1)))
    for (SpecialBuildingType type : info->essentialsBuilding)
      if (!p.BuiltSpecialBuilding(type)) isBuildingHave = false;
}

void PyramidController::SetPyramidLevel(Pyramid_Level level) {
  const PyramidInfo* info = UserData::GetPlayerData().pyramidInfo.Find(level);
  if (info) {
    for (SpecialBuildingType type : info->unlockBuilding) SpecialBuildingUnlock(type);
    for (VillageType type : info->unlockVillage) VillageBuildingUnlock(type);
  }
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_construction_ready", 0.8f);
}

namespace {

template <class T, class Member>
int UnlockLevel(T type, Member unlocks) {
  // The record counts levels from 0 and the result from 1, which leaves 0 free for "not found": a
  // type listed under level 2 gives 3. If several levels list it, the highest wins.
  int found = 0;
  for (const auto& [level, info] : UserData::GetPlayerData().pyramidInfo)
    for (T t : info.*unlocks)
      if (t == type) found = std::max(found, static_cast<int>(level) + 1);
  return found;
}

}  // namespace

int PyramidController::UnlockLevelOf(VillageType type) { return UnlockLevel(type, &PyramidInfo::unlockVillage); }
int PyramidController::UnlockLevelOf(SpecialBuildingType type) {
  return UnlockLevel(type, &PyramidInfo::unlockBuilding);
}

void PyramidController::SpecialBuildingUnlock(SpecialBuildingType type) {
  SpecialBuildingStat* s = UserData::GetPlayerData().specialBuildingState.Find(type);
  // States only move forward: a building already buildable or built keeps its state.
  if (!s || s->state != Building_Direction::Lock) return;
  // Set before the wait, so a second call within the delay finds the state changed and starts no
  // second coroutine.
  s->state = Building_Direction::Buildable;
  StartCoroutine(UnlockDirectBuildingDelay(type));
}

void PyramidController::VillageBuildingUnlock(VillageType type) {
  VillageState* s = UserData::GetPlayerData().villageState.Find(type);
  if (!s || s->state != Building_Direction::Lock) return;
  s->state = Building_Direction::Buildable;
  StartCoroutine(UnlockDirectVillageDelay(type));
}

eng::Routine PyramidController::UnlockDirectBuildingDelay(SpecialBuildingType type) {
  co_await eng::WaitForSeconds(kUnlockDelay);
  // Looked up after the wait, so this is the container that exists now, not the one from before
  // the delay.
  SpecialBuildingContainer* all = SpecialBuildingContainer::Instance;
  if (BuildingController* b = all ? all->GetBuildingCont(type) : nullptr) {
    b->GetConstructor();
    if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_3x3(b->transform().position());
  }
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->SetSpecialBuildType(true, type);
}

eng::Routine PyramidController::UnlockDirectVillageDelay(VillageType type) {
  co_await eng::WaitForSeconds(kUnlockDelay);
  if (AllVillageContainer* all = AllVillageContainer::Instance) {
    all->GetConstructor(type);
    if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_3x3(all->GetVillagePos(type));
  }
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->SetVillageBuildType(true, type);
}
