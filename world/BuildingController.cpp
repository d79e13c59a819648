/*
 * Takes one special building from sand plot to building site to finished building, and on through
 * its levels. The record in the player data decides: Initialize reads it to choose the view,
 * prices and toast lists. On a buildable plot Tick compares the purse with the prices and pops the
 * hammer in or out; a tap on it opens the build window. Build marks the record complete at once,
 * then a coroutine counts the seconds, BuildComplete starts the effect and GetBuilding shows the
 * result. Awake must run before these, since it finds the objects they switch.
 */
#include "world/BuildingController.h"

#include <algorithm>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "game/TitleCameraMover.h"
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
#include "world/BuildableHammer.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildUIController.h"

namespace {

// Without EgyptState the limit is 1, so a level 1 building counts as fully upgraded.
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1; }

// The Giraffe's discount in percent, when it is unlocked.
bool GiraffeSkill(float& value) {
  const AnimalState* a = UserData::GetPlayerData().animalState.Find(AnimalType::Giraffe);
  if (!a || !a->isUnlock || !EgyptState::Instance) return false;
  auto it = EgyptState::Instance->Skill_animal().find(AnimalType::Giraffe);
  if (it == EgyptState::Instance->Skill_animal().end() || it->second.empty()) return false;
  // Level 1 reads entry 0, and levels past the table use its last entry: with 5 entries, level 9
  // reads index 4. On a false return the value is left untouched.
  const int i = std::clamp(a->level - 1, 0, static_cast<int>(it->second.size()) - 1);
  value = it->second[static_cast<size_t>(i)];
  return true;
}

void Recompute() {
  if (SolarPowerManager::Instance) SolarPowerManager::Instance->SolarPowerCalculator();
  if (TapRewardManager::Instance) TapRewardManager::Instance->TapRewardCalculator();
}

}  // namespace

// Null for type None, before the player data exists, or when the type has no record. The pointer
// leads into the player data itself, so what Build and Upgrade write through it changes the data
// that is saved.
SpecialBuildingStat* BuildingController::Record() const {
  if (buildingType == SpecialBuildingType::None || !UserData::playerData) return nullptr;
  return UserData::GetPlayerData().specialBuildingState.Find(buildingType);
}

void BuildingController::SyncState() {
  // Without a record the old copy stays; GetBuildingDirection falls back on it.
  if (const SpecialBuildingStat* s = Record()) state = s->state;
}

void BuildingController::Awake() {
  eng::GameObject* g = gameObject();
  buildingObject = g->FindChild("Buildings");
  sandObject = g->FindChild("SandDummy");
  constructorObject = g->FindChild("UnderConstruct");
  buildableHammer = g->FindChild("Canvas/BuildableHammer");
  effectAnchor = g->FindChild("Canvas/EffectAnchor");
  nightEffect = g->FindChild("Night_Environment");
  // The night effect may sit on the plot itself or inside the building's model.
  if (!nightEffect && buildingObject) nightEffect = buildingObject->FindChild("Night_Environment");
  timeSlider = g->FindChild("Canvas/Time_Left");
  if (timeSlider) {
    // The bar is a world-space gauge (layout UI/BuildProgress) over the plot.
    if (!timeSlider->FindChild("Image_Full/Gauge")) {
      eng::GameObject* holder = timeSlider->FindChild("Image_Full");
      if (!holder) holder = timeSlider;
      eng::UILayout::Build("BuildProgress", holder);
    }
    if (eng::GameObject* fill = timeSlider->FindChild("Image_Full/BuildProgress/Bar/Fill"))
      timeSliderGauge = fill->GetComponent<eng::Image>();
    if (timeSliderGauge) timeSliderGauge->fillAmount = 0.0f;
    timeSlider->SetActive(false);
  }
  hammerButton = BuildableHammer::Attach(buildableHammer, [this] { OnHammerTap(); });
  isBuildableIconShow = false;
  sliderFillCount = 0;
}

// Missing views are skipped. If the wanted view is itself missing, the other two are still hidden
// and the plot shows none of them.
void BuildingController::ShowOnly(eng::GameObject* view) {
  for (eng::GameObject* v : {constructorObject, buildingObject, sandObject})
    if (v) v->SetActive(v == view);
}

void BuildingController::Initialize() {
  SyncState();
  const SpecialBuildingStat* s = Record();
  if (!s) return;
  const auto direction = s->state;
  // Build prices matter just until the building stands, so a finished one doesn't compute them.
  if (direction != Building_Direction::Build_Complete && EgyptState::Instance) {
    goldPrice = Functions::GetSpecialBuildingGoldPrice(buildingType);
    solarPrice = Functions::GetSpecialBuildingSolarPrice(buildingType);
  }
  UpgradePriceSetting();
  ToastPopupUIController* toast = ToastPopupUIController::Instance;
  switch (direction) {
    case Building_Direction::Lock: GetSandObject(); break;
    case Building_Direction::Buildable:
      GetConstructor();
      if (toast) toast->SetSpecialBuildType(true, buildingType);
      break;
    case Building_Direction::Build_Complete:
      // Shows the finished building straight away, also when the game was closed during the build,
      // because Build stores the complete state before the progress bar runs.
      GetBuilding();
      if (s->level < MaxLevel() && toast) toast->SetSpecialUpgradeTypeList(true, buildingType);
      break;
  }
}

void BuildingController::UpgradePriceSetting() {
  const SpecialBuildingStat* s = Record();
  // At the top level there is no next price, so upgradePrice keeps its last value; check the level
  // before showing or charging it.
  if (!s || !EgyptState::Instance || s->level >= MaxLevel()) return;
  // Starts again from the table price on every call, so the discount isn't applied twice. For a
  // level 3 building this is the price of level 4; a skill of 20 then leaves 80 percent of it. A
  // later change of the skill shows up after the next call.
  upgradePrice = Functions::SpecialBuildingUpgradeSolarPrice(buildingType, s->level + 1);
  float skill = 0;
  if (GiraffeSkill(skill)) upgradePrice = upgradePrice * (Decimal(1) - Decimal::FromFloat(skill) / Decimal(100));
  upgradePrice.RemoveUnderUnit();
}

void BuildingController::GetSandObject() {
  SyncState();
  ShowOnly(sandObject);
  // Switched off directly, without the pop, and the flag is cleared to match.
  if (buildableHammer) buildableHammer->SetActive(false);
  isBuildableIconShow = false;
  isBuildable = false;
}

void BuildingController::GetConstructor() {
  SyncState();
  ShowOnly(constructorObject);
  // Lets Tick start comparing the purse with the prices.
  isBuildable = true;
  isBuildableIconShow = false;  // shown by the next frame's check when the purse suffices
}

void BuildingController::GetBuilding() {
  SyncState();
  ShowOnly(buildingObject);
  // Ends the build phase: Tick stops moving the gauge.
  isBuildDirect = false;
  isBuildable = false;
  // Turns the effect on for a building finished at night. By day nothing is switched here; turning
  // it off is left to a GetNightEffect(false) call.
  if (UserData::playerData && !UserData::GetPlayerData().isDay) GetNightEffect(true);
}

void BuildingController::GetNightEffect(bool isTurn) {
  if (nightEffect) nightEffect->SetActive(isTurn);
}

int BuildingController::GetLevel() const {
  const SpecialBuildingStat* s = Record();
  return s ? s->level : 1;
}

Building_Direction BuildingController::GetBuildingDirection() const {
  const SpecialBuildingStat* s = Record();
  // The record wins over the member, which may be out of date if the record was changed elsewhere.
  return s ? s->state : state;
}

// Neither checks nor takes the price, so the caller has to settle that. A plot that isn't
// Buildable is refused, which also stops a second call from building twice.
void BuildingController::Build() {
  SpecialBuildingStat* s = Record();
  if (!s || s->state != Building_Direction::Buildable) return;
  isBuildDirect = true;
  // Has to be done here, because Tick handles the icon just while the state is Buildable and would
  // leave it standing after the next line.
  ShowHammerIcon(false);
  s->state = Building_Direction::Build_Complete;
  state = Building_Direction::Build_Complete;
  if (ToastPopupUIController* toast = ToastPopupUIController::Instance) {
    // Moves the building from the toast's build list to its upgrade list, unless level 1 is
    // already the top.
    toast->SetSpecialBuildType(false, buildingType);
    if (s->level < MaxLevel()) toast->SetSpecialUpgradeTypeList(true, buildingType);
  }
  // The coroutine counts on from this value, so it must be zero before the start.
  sliderFillCount = 0;
  StartCoroutine(BuildProgress());
  // Follows the state change, so the solar and tap figures are worked out with the new building in
  // the record.
  Recompute();
  if (TitleCameraMover* mover = TitleCameraMover::Instance) {
    // The tutorial's own steps for these two join the camera sequences once the tutorial is in.
    if (buildingType == SpecialBuildingType::LuxorTemple) mover->CoroutineLuxorBuildDirect();
    if (buildingType == SpecialBuildingType::TutankHamen) mover->CoroutineTutankhamenBuildDirect();
  }
  if (TutorialManager* tutorial = TutorialManager::Instance) {
    if (buildingType == SpecialBuildingType::TutankHamen) tutorial->GetSpecialTutorial_Tutankhamen();
    if (buildingType == SpecialBuildingType::LuxorTemple) tutorial->GetSpecialTutorial_Luxor();
  }
  if (PyramidController::Instance) PyramidController::Instance->GetBuildingHave();
  if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Special_Build);
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_Upgrade, false);
  // Saved last, so the new state and the daily quest count are both in it.
  UserData::SaveData(false, GameServicesManager::GetIsSignIn());
}

eng::Routine BuildingController::BuildProgress() {
  if (timeSlider) timeSlider->SetActive(true);
  if (timeSliderGauge) timeSliderGauge->fillAmount = 0.0f;
  // The counter rises before each wait. If kBuildSeconds were 10, it would show 1 at once and 10
  // after nine seconds, and the bar would go after ten.
  while (sliderFillCount < kBuildSeconds) {
    sliderFillCount += 1;
    co_await eng::WaitForSeconds(1.0f);
  }
  if (timeSlider) timeSlider->SetActive(false);
  BuildComplete();
}

void BuildingController::BuildComplete() {
  const glm::vec3 at = transform().position();
  // The change of view is handed to the effect as a callback, so the effect decides when the
  // building appears. Without an FxManager it happens at once.
  auto done = [this] { GetBuilding(); };
  const bool medium = buildingType == SpecialBuildingType::Hotel || buildingType == SpecialBuildingType::Store ||
                      buildingType == SpecialBuildingType::Bank;
  if (FxManager::Instance) {
    if (medium)
      FxManager::Instance->GetBuildFxMedium(at, done);
    else
      FxManager::Instance->GetBuildFxLarge(at, done);
  } else {
    done();
  }
  // The hotel gets no solar text. The level is fixed at 1 because the building is new; a buff text
  // of 1.5 would read "x1.5!!".
  if (buildingType != SpecialBuildingType::Hotel && UIFxController::Instance && effectAnchor && EgyptState::Instance)
    UIFxController::Instance->GetReinforceSetParent(
        RewardType::Solar, &effectAnchor->transform(),
        "x" + EgyptUpgradeController::FloatText(Functions::GetSpecialBuidlingSolarBuff(1)) + "!!");
}

void BuildingController::Upgrade() {
  SpecialBuildingStat* s = Record();
  if (!s || s->state != Building_Direction::Build_Complete || !EgyptState::Instance) return;
  if (s->level >= MaxLevel()) return;
  // Raised before anything else, because the price, the gold and solar figures and the text below
  // depend on the new level.
  s->level += 1;
  // On reaching the top level the building leaves the list of possible upgrades.
  if (s->level >= MaxLevel() && ToastPopupUIController::Instance)
    ToastPopupUIController::Instance->SetSpecialUpgradeTypeList(false, buildingType);
  UpgradePriceSetting();
  if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
  if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_3x3(transform().position());
  Recompute();
  if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Special_Upgrade);
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_Upgrade, false);
  if (buildingType != SpecialBuildingType::Hotel && UIFxController::Instance && effectAnchor)
    UIFxController::Instance->GetReinforceSetParent(
        RewardType::Solar, &effectAnchor->transform(),
        "x" + EgyptUpgradeController::FloatText(Functions::GetSpecialBuidlingSolarBuff(s->level)) + "!!");
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_building_lvup", 0.8f);
}

void BuildingController::ShowHammerIcon(bool show) {
  // Tick compares against this flag, so a pop starts once per change; without it the tween would
  // restart every frame.
  isBuildableIconShow = show;
  BuildableHammer::Show(buildableHammer, hammerButton, show);
}

void BuildingController::OnHammerTap() {
  if (!BuildableHammer::TapAllowed()) return;
  // During the build the record already says complete, so this refuses taps until and after the
  // building stands.
  if (GetBuildingDirection() != Building_Direction::Buildable || isBuildDirect) return;
  const PlayerStat& p = UserData::GetPlayerData();
  // Checked again at the tap, as the purse may have changed since Tick last looked. Falling short
  // in either currency is enough to refuse.
  if (p.CurrentGold() < goldPrice || p.CurrentSolar() < solarPrice) return;
  if (SpecialBuildUIController::Instance) SpecialBuildUIController::Instance->OpenUI(this);
}

void BuildingController::Update() { Tick(eng::Time::deltaTime); }

// Takes the time step as an argument, so it can be driven without the engine's clock.
void BuildingController::Tick(float dt) {
  const SpecialBuildingStat* s = Record();
  if (!s) return;
  const auto direction = s->state;
  if (direction == Building_Direction::Buildable && isBuildable && !isBuildDirect) {
    const PlayerStat& p = UserData::GetPlayerData();
    // Both currencies must suffice, and having exactly the price counts, in line with the test in
    // OnHammerTap.
    const bool enough = p.CurrentGold() >= goldPrice && p.CurrentSolar() >= solarPrice;
    if (enough && !isBuildableIconShow) ShowHammerIcon(true);
    if (!enough && isBuildableIconShow) ShowHammerIcon(false);
  }
  if (isBuildDirect && timeSliderGauge) {
    // Dividing by one less than the full count makes the target reach 1 a step early. With 10
    // seconds, count 4 aims at 4/9 = 0.44, count 9 at 1 and count 10 at 1.11, which helps the
    // trailing gauge fill up. kBuildSeconds must be greater than 1, or the divisor is zero.
    const float target = static_cast<float>(sliderFillCount) / static_cast<float>(kBuildSeconds - 1);
    // The step is used as the share of the gap to close: at 0.02, a gauge at 0.5 with target 0.75
    // moves to 0.505. The clamp keeps a long frame from jumping past the target, and the outer one
    // holds the gauge within 0 to 1.
    const float t = std::clamp(dt, 0.0f, 1.0f);
    timeSliderGauge->fillAmount =
        std::clamp(timeSliderGauge->fillAmount + (target - timeSliderGauge->fillAmount) * t, 0.0f, 1.0f);
  }
}
