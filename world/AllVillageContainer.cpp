/*
 * Caches what each village costs to upgrade and what it produces, and passes requests on to the
 * village controllers. Awake fills the controller table and installs the lookups used by the
 * upgrade texts; Initialize then fills the caches from the player's record. After a build or a
 * level-up the matching Get...Functions call must follow the change to the record, because it
 * reads the new level from there. Prices are cached raw and discounted when read. Without
 * EgyptState the methods that compute figures return early and leave the caches as they are.
 */
#include "world/AllVillageContainer.h"

#include <algorithm>

#include "animals/AnimalController.h"
#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "player/UserData.h"
#include "world/VillageController.h"

namespace {

// May return null. Initialize treats that like an unbuilt village, the two refresh methods like
// level 1.
const VillageState* StateOf(VillageType type) { return UserData::GetPlayerData().villageState.Find(type); }

}  // namespace

namespace {

// The upgrade-panel texts ask the container of the moment for the villages' figures.
Ulimf Ask(Ulimf (*f)(const AllVillageContainer&, VillageType), int village) {
  // Gives a default Ulimf while no container exists. The int is cast unchecked, so the getters
  // behind it have to cope with values that are no village type.
  return AllVillageContainer::Instance ? f(*AllVillageContainer::Instance, static_cast<VillageType>(village)) : Ulimf();
}

// The lambdas capture nothing and look up the container on each call, so they don't hold on to one
// that has gone and keep working when another takes its place.
void FillUpgradeTextSource() {
  EgyptUpgradeController::Source& s = EgyptUpgradeController::source;
  s.villageGoldProduction = [](int v) {
    return Ask([](const AllVillageContainer& c, VillageType t) { return c.GetVillageGoldProduction(t); }, v);
  };
  s.villageUpgradeProduct = [](int v) {
    return Ask(
        [](const AllVillageContainer& c, VillageType t) {
          VillageController* vc = c.GetVillageCont(t);
          return vc ? vc->UpgradeProduct() : Ulimf();
        },
        v);
  };
  s.villageUpgradeGoldPrice = [](int v) {
    return Ask([](const AllVillageContainer& c, VillageType t) { return c.GetVillageUpgradeGoldPrice(t); }, v);
  };
  s.villageUpgradeSolarPrice = [](int v) {
    return Ask([](const AllVillageContainer& c, VillageType t) { return c.GetVillageUpgradeSolarPrice(t); }, v);
  };
  s.villageBuildPrice = [] {
    return AllVillageContainer::Instance ? AllVillageContainer::Instance->GetBuildPrice() : Ulimf();
  };
  s.houseVillageCount = [] { return UserData::GetPlayerData().houseVillageCount; };
}

}  // namespace

void AllVillageContainer::Awake() {
  FillUpgradeTextSource();
  for (VillageController* v : gameObject()->GetComponentsInChildren<VillageController>(true)) {
    const int t = static_cast<int>(v->type);
    // The first controller found for a type keeps the slot; a second one of the same type, or a
    // type out of range, is ignored.
    if (t >= 0 && t < static_cast<int>(VillageType::Count) && !villageCont[static_cast<size_t>(t)])
      villageCont[static_cast<size_t>(t)] = v;
  }
}

void AllVillageContainer::Initialize(VillageType type) {
  // Without the balance table (a bare world, a tool) there is nothing to price.
  if (!EgyptState::Instance) return;
  const VillageState* s = StateOf(type);
  if (s && s->state == Building_Direction::Build_Complete) {
    // Prices are for the level to come, production for the level reached: a village at level 4
    // caches the price of level 5 and the output of level 4.
    currentUpgradeGoldPrice[type] = Functions::VillageUpgradeGoldPrice(s->level + 1);
    currentUpgradeSolarPrice[type] = Functions::VillageUpgradeSolarPrice(s->level + 1);
    currentGoldProduct[type] = Functions::VillageGoldProduction(s->level);
  } else {
    currentUpgradeGoldPrice[type] = Ulimf();
    currentUpgradeSolarPrice[type] = Ulimf();
    // A village not yet built has no upgrade price, but its production holds the level 1 figure,
    // which is what building it would bring.
    currentGoldProduct[type] = Functions::VillageGoldProduction(1);
  }
  // Comes last, so the caches are already filled when the controller starts.
  if (VillageController* v = GetVillageCont(type)) v->Initialize();
}

void AllVillageContainer::BuildPriceSetting() {
  if (!EgyptState::Instance) return;
  // This is a cached figure: call again whenever houseVillageCount changes, or the old price
  // stays.
  buildPrice = Functions::VillageBuildGoldPrice(UserData::GetPlayerData().houseVillageCount);
}

// Works from the level alone and ignores what was cached, so unlike the level-up form it can be
// repeated without harm.
void AllVillageContainer::GetVillageBuildFunctions(VillageType type) {
  if (!EgyptState::Instance) return;
  const VillageState* s = StateOf(type);
  const int level = s ? s->level : 1;
  currentGoldProduct[type] = Functions::VillageGoldProduction(level);
  currentUpgradeGoldPrice[type] = Functions::VillageUpgradeGoldPrice(level + 1);
  currentUpgradeSolarPrice[type] = Functions::VillageUpgradeSolarPrice(level + 1);
}

// Passes the cached figures in as the starting point, so they must still belong to the level
// before. Going from 4 to 5, the production cached for 4 leads to that of 5, and the price cached
// for 5 to that of 6. Call it once for each level gained, after the record was raised.
void AllVillageContainer::GetVillageUpgradeFunctions(VillageType type) {
  if (!EgyptState::Instance) return;
  const VillageState* s = StateOf(type);
  const int level = s ? s->level : 1;
  currentGoldProduct[type] = Functions::VillageGoldProduction(level, currentGoldProduct[type]);
  currentUpgradeGoldPrice[type] = Functions::VillageUpgradeGoldPrice(level + 1, currentUpgradeGoldPrice[type]);
  currentUpgradeSolarPrice[type] = Functions::VillageUpgradeSolarPrice(level + 1, currentUpgradeSolarPrice[type]);
}

Ulimf AllVillageContainer::GetVillageGoldProduction(VillageType type) const {
  auto it = currentGoldProduct.find(type);
  return it == currentGoldProduct.end() ? Ulimf() : it->second;
}

Ulimf AllVillageContainer::Discounted(const Ulimf& price) {
  Ulimf p = price;
  // The skill is a percentage: with 20, a price of 500 becomes 500 * (1 - 20/100) = 400. The work
  // is done on a copy, so the raw cache keeps its value and the discount can't pile up.
  if (std::optional<float> s = AnimalController::OwnedSkill(AnimalType::Giraffe))
    p = p * (Decimal(1) - Decimal::FromFloat(*s) / Decimal(100));
  // Runs with or without the discount, so both kinds of price are cut the same way.
  p.RemoveUnderUnit();
  return p;
}

Ulimf AllVillageContainer::GetVillageUpgradeGoldPrice(VillageType type) const {
  auto it = currentUpgradeGoldPrice.find(type);
  return Discounted(it == currentUpgradeGoldPrice.end() ? Ulimf() : it->second);
}

Ulimf AllVillageContainer::GetVillageUpgradeSolarPrice(VillageType type) const {
  auto it = currentUpgradeSolarPrice.find(type);
  return Discounted(it == currentUpgradeSolarPrice.end() ? Ulimf() : it->second);
}

Ulimf AllVillageContainer::GetSecGold() const {
  Ulimf sum;
  // Empty slots and villages that aren't finished add nothing.
  for (VillageController* v : villageCont)
    if (v && v->GetBuildingDirection() == Building_Direction::Build_Complete) sum += v->GetSecGold();
  return sum;
}

VillageController* AllVillageContainer::GetVillageCont(VillageType type) const {
  const int t = static_cast<int>(type);
  // Guards the array index; the other methods that take a type and need its controller rely on the
  // null returned here.
  if (t < 0 || t >= static_cast<int>(VillageType::Count)) return nullptr;
  return villageCont[static_cast<size_t>(t)];
}

glm::vec3 AllVillageContainer::GetVillagePos(VillageType type) const {
  VillageController* v = GetVillageCont(type);
  // A missing village gives the origin, which a caller can't tell from a village that really
  // stands there.
  return v ? v->transform().position() : glm::vec3(0.0f);
}

void AllVillageContainer::GetBuilding(VillageType type) {
  if (VillageController* v = GetVillageCont(type)) v->GetBuilding();
}
void AllVillageContainer::GetSandObject(VillageType type) {
  if (VillageController* v = GetVillageCont(type)) v->GetSandObject();
}
void AllVillageContainer::GetConstructor(VillageType type) {
  if (VillageController* v = GetVillageCont(type)) v->GetConstructorObject();
}

void AllVillageContainer::AllPeopleSetUp(bool isDay) {
  for (VillageController* v : villageCont)
    if (v && v->GetBuildingDirection() == Building_Direction::Build_Complete) v->PeopleSetUp(isDay);
}
