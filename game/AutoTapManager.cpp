/*
 * Runs auto-tap as a countdown driven from Update, with the time left and the on/off flag kept in
 * the player record and the step timing kept here. A start passes through GetAutoTap, which either
 * extends the running countdown or sets a new one and calls StartRoutine; a resumed auto-tap calls
 * StartRoutine directly. StepRoutine takes one interval off the time, refreshes the HUD and pays,
 * and StopAutoTap ends the run. Awake has to come before any start, because a zero interval makes
 * StartRoutine stop at once.
 */
#include "game/AutoTapManager.h"

#include "animals/AnimalController.h"
#include "core/EgyptState.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/TapRewardManager.h"
#include "game/TitleCameraMover.h"
#include "player/UserData.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/IngameUIController.h"
#include "ui/UIFxController.h"
#include "ui/WorldUIController.h"

namespace {

// An animal not owned counts as 0, which suits a bonus that is added but would wipe out one that
// is multiplied.
float Skill(AnimalType type) { return AnimalController::OwnedSkill(type).value_or(0.0f); }

bool TutankhamenBuilt() {
  return UserData::GetPlayerData().BuiltSpecialBuilding(SpecialBuildingType::TutankHamen) != nullptr;
}

}  // namespace

// A rate of 4 gives 0.25 seconds.
float AutoTapManager::IntervalFor(int perSecond) { return perSecond > 0 ? 1.0f / static_cast<float>(perSecond) : 0.0f; }

void AutoTapManager::Awake() {
  const EgyptState* s = EgyptState::Instance;
  autoTimes = IntervalFor(s ? s->autotap_per() : 0);
  if (s && autoTimes == 0.0f) eng::Log::Error("autotap_per is not positive: auto-tap is off");
  payText_.reserve(32);
}

float AutoTapManager::WolfBonusSeconds() {
  // Whole minutes of the skill, in seconds (2.7 gives 120).
  return static_cast<float>(static_cast<int>(Skill(AnimalType::Wolf)) * 60);
}

void AutoTapManager::Initialized() {
  // The stored time is kept here; going through GetAutoTap would overwrite it, since no routine is
  // running yet.
  if (UserData::GetPlayerData().isAutoTap) StartRoutine();
}

void AutoTapManager::GameStartAutoTapSetting() {
  if (WorldUIController::Instance) WorldUIController::Instance->AutoTapIcon(true);
  isIconShow = true;
}

void AutoTapManager::StartAutoTap(bool isAds) {
  const EgyptState* s = EgyptState::Instance;
  GetAutoTap(static_cast<float>(s ? s->autotap_time() : 0) + WolfBonusSeconds());
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_AutoTap, !isAds);
}

void AutoTapManager::StartAutoTap(TimeSpan times) {
  // Fractions are cut off, so 90.7 seconds give 90.
  GetAutoTap(static_cast<float>(static_cast<int64_t>(times.TotalSeconds())));
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_AutoTap, false);
}

void AutoTapManager::GetAutoTap(float seconds) {
  PlayerStat& p = UserData::GetPlayerData();
  // Both flags are needed: the record's flag alone may be left from an earlier session, and then
  // the time is replaced, not added to.
  if (running_ && p.isAutoTap) {
    // Already running: the new time is added; a second routine never starts.
    p.autoRemainTime += seconds;
    return;
  }
  p.isAutoTap = true;
  // Must be set before StartRoutine, whose first step already spends from it.
  p.autoRemainTime = seconds;
  StartRoutine();
  if (WorldUIController::Instance) WorldUIController::Instance->AutoTapIcon(false);
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->AutoTapUITween(true);
  isIconShow = false;
}

void AutoTapManager::StartRoutine() {
  if (running_) return;
  // With a zero interval the catch-up loop in Update would never raise wait_ and so never end.
  if (autoTimes <= 0.0f) {
    StopAutoTap();
    return;
  }
  running_ = true;
  // Matches no ordinary count, so the first step writes the HUD even when 0 whole seconds are
  // left.
  shownSeconds_ = -1;
  if (UserData::GetPlayerData().autoRemainTime < 0.0f) {
    waitFrame_ = true;
    return;
  }
  waitFrame_ = false;
  // The first step runs at once, the next after autoTimes.
  if (StepRoutine()) wait_ = autoTimes;
}

// Time is charged before the pay, and the step that takes it below zero pays nothing. One second
// at 0.25 leaves 0.75, 0.5, 0.25 and 0, paying four times; the fifth step reaches -0.25 and stops.
bool AutoTapManager::StepRoutine() {
  PlayerStat& p = UserData::GetPlayerData();
  if (p.autoRemainTime < 0.0f) {
    StopAutoTap();
    return false;
  }
  p.autoRemainTime -= autoTimes;
  const int left = static_cast<int>(p.autoRemainTime);
  // The HUD is touched only when the whole second changes. The shown value is stored only if a HUD
  // exists, so one that appears later is filled at the next step.
  if (left != shownSeconds_ && IngameUIController::Instance) {
    shownSeconds_ = left;
    IngameUIController::Instance->SetAutoTapRemainTime(left);
  }
  if (p.autoRemainTime < 0.0f) {
    StopAutoTap();
    return false;
  }
  const Ulimf pay = GetAutoTapReward();
  p.SetCurrentSolar(p.CurrentSolar() + pay);
  ++taps;
  if (UIFxController* fx = UIFxController::Instance) {
    // The figure is formatted again only when the pay changes; the empty check covers a first pay
    // equal to the default payFor_.
    if (!(pay == payFor_) || payText_.empty()) {
      payFor_ = pay;
      payText_ = Ulimf::UlimfToString(pay);
    }
    // A little to either side in turn, so a run of figures does not stack into one.
    const float side = static_cast<float>(taps % 5 - 2) * 28.0f;
    // The offsets cycle through five values from -56 to 56; the first tap, with taps already 1,
    // gets -28.
    fx->GetRaiseGoods_2(autoTapAnchor + glm::vec2(side, 0.0f), RewardType::Solar, payText_, false);
  }
  return true;
}

void AutoTapManager::Update() {
  // The icon offers auto-tap once Tutankhamen stands, unless the game start's icons are due.
  const bool iconsDue = TitleCameraMover::Instance && TitleCameraMover::Instance->isIconShow && GameManager::Instance &&
                        !GameManager::Instance->isGameStart;
  if (!iconsDue && !UserData::GetPlayerData().isAutoTap && !isIconShow && TutankhamenBuilt()) {
    // (Tutankhamen's build sequence holds the icon back once the special buildings are built.)
    if (WorldUIController::Instance) WorldUIController::Instance->AutoTapIcon(true);
    isIconShow = true;
  }
  if (!running_) return;
  if (waitFrame_) {
    waitFrame_ = false;
    StopAutoTap();
    return;
  }
  // The overshoot is carried over, which keeps the average rate. With 0.1 left, a 0.6 second frame
  // at 0.25 goes to -0.5 and takes three steps, ending at 0.25.
  wait_ -= eng::Time::deltaTime;
  // A long frame may hold several steps (the frame time is capped, so this loop is short).
  while (running_ && wait_ <= 0.0f)
    if (StepRoutine()) wait_ += autoTimes;
}

// The remaining time stays in the record; the next GetAutoTap replaces it because running_ is
// false.
void AutoTapManager::StopAutoTap() {
  running_ = false;
  waitFrame_ = false;
  UserData::GetPlayerData().isAutoTap = false;
  if (WorldUIController::Instance) WorldUIController::Instance->AutoTapIcon(true);
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->AutoTapUITween(false);
  isIconShow = false;
}

Ulimf AutoTapManager::GetAutoTapReward() const {
  const Ulimf base = TapRewardManager::Instance ? TapRewardManager::Instance->tapReward : Ulimf();
  // Ownership is checked first, since Skill would give 0 and the product would be no pay at all.
  if (!AnimalController::OwnedSkill(AnimalType::Dog_GreatDane)) return base;
  return base * Decimal::FromFloat(Skill(AnimalType::Dog_GreatDane));
}

void AutoTapManager::GetWolf() {
  PlayerStat& p = UserData::GetPlayerData();
  // Adds the whole bonus at the current skill, not just the increase: a skill of 3 adds 180
  // seconds.
  if (p.isAutoTap) p.autoRemainTime += WolfBonusSeconds();
}
