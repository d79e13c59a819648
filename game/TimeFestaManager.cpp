/*
 * Runs the festival as a countdown in one-second steps on the player's record. Both StartTimeFesta
 * overloads lead to GetTimeFesta, which either adds seconds to a running festival or fills the
 * record and starts the routine. Update then calls StepRoutine once per second until the time left
 * drops below zero and StopTimeFesta undoes the buff, the HUD and the music. The buff flag and the
 * time left live in the record, while running_ lives in this object, so Start can pick up a
 * festival the record still holds.
 */
#include "game/TimeFestaManager.h"

#include "core/EgyptState.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/TitleCameraMover.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/IngameUIController.h"
#include "ui/WorldUIController.h"

namespace {

constexpr const char* kBuffSound = "Sounds/sfx/sfx_get_buff";

bool LuxorTempleStands() {
  return UserData::GetPlayerData().BuiltSpecialBuilding(SpecialBuildingType::LuxorTemple) != nullptr;
}

void RefreshHud(bool all) {
  IngameUIController* hud = IngameUIController::Instance;
  if (!hud) return;
  if (all) hud->RenewalGoldText();
  hud->RenewalSecGoldText();
  hud->RenewalSolarProductText();
  if (all) {
    hud->RenewalSolarText();
    hud->RenewalGemText();
  }
}

void PlayMusic(int index) {
  if (AudioManager* audio = AudioManager::GetSharedInstance()) audio->PlayBGM(index, 1.0f);
}

}  // namespace

int TimeFestaManager::FestaMinutes() {
  const EgyptState* s = EgyptState::Instance;
  int c = 0;
  const AnimalState* cow = UserData::GetPlayerData().animalState.Find(AnimalType::Cow);
  // The cast drops the fraction before the sum: a skill of 2.9 with an opet_time of 10 gives 12
  // minutes, or 720 seconds. A locked Cow adds nothing.
  if (cow && cow->isUnlock && s) c = static_cast<int>(s->AnimalSkill(AnimalType::Cow, cow->level));
  return c + (s ? s->opet_time() : 0);
}

void TimeFestaManager::Start() {
  // A festival running when the game was left goes on with its time left.
  if (UserData::GetPlayerData().isLuxorBuff) StartRoutine();
}

void TimeFestaManager::GameStartTimeFestaSetting() {
  if (WorldUIController::Instance) WorldUIController::Instance->LuxorBuffIcon(true);
  isIconShow = true;
}

void TimeFestaManager::StartTimeFesta(bool isAds) {
  GetTimeFesta(static_cast<float>(FestaMinutes() * 60));
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_Festival, !isAds);
}

void TimeFestaManager::StartTimeFesta(TimeSpan timeFesta) {
  GetTimeFesta(static_cast<float>(static_cast<int64_t>(timeFesta.TotalSeconds())));
  UserData::GetPlayerData().GetDailyQuestCount(QuestType::Daily_Festival, false);
}

void TimeFestaManager::GetTimeFesta(float seconds) {
  PlayerStat& p = UserData::GetPlayerData();
  if (running_ && p.isLuxorBuff) {
    // Already running: the festival is lengthened, never doubled or restarted.
    p.luxorRemainTime += seconds;
    return;
  }
  p.isLuxorBuff = true;
  p.luxorRemainTime = seconds;
  // The time left must be in the record by now, because StartRoutine takes the first step at once.
  StartRoutine();
  if (WorldUIController::Instance) WorldUIController::Instance->LuxorBuffIcon(false);
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->TimeFestaUITween(true);
  // The villages and solar power multiply as they pay; the HUD shows the boosted figures.
  RefreshHud(false);
  if (AudioManager* audio = AudioManager::GetSharedInstance()) audio->PlaySimpleSound(kBuffSound, 0.8f);
  PlayMusic(1);
  isIconShow = false;
}

void TimeFestaManager::StartRoutine() {
  if (running_) return;
  running_ = true;
  // Zero is not caught here: it goes to StepRoutine, which brings it to -1 and stops at once.
  if (UserData::GetPlayerData().luxorRemainTime < 0.0f) {
    waitFrame_ = true;
    return;
  }
  waitFrame_ = false;
  if (StepRoutine()) wait_ = 1.0f;
}

// The festival ends below zero, not at zero, which makes up for the step taken at the start. With
// 60 seconds, the first step shows 59 immediately and the 61st, 60 seconds later, reaches -1 and
// stops.
bool TimeFestaManager::StepRoutine() {
  PlayerStat& p = UserData::GetPlayerData();
  p.luxorRemainTime -= 1.0f;
  if (IngameUIController::Instance)
    IngameUIController::Instance->SetTimeFestaRemainTime(static_cast<int>(p.luxorRemainTime));
  if (p.luxorRemainTime >= 0.0f) return true;
  StopTimeFesta();
  return false;
}

void TimeFestaManager::Update() {
  // The icon offers a festival once the Luxor temple stands, unless the game start's icons are due.
  const bool iconsDue = TitleCameraMover::Instance && TitleCameraMover::Instance->isIconShow && GameManager::Instance &&
                        !GameManager::Instance->isGameStart;
  // isIconShow keeps this from repeating each frame; starting or stopping a festival clears it, so
  // the icon is put up again afterwards.
  if (!iconsDue && !UserData::GetPlayerData().isLuxorBuff && !isIconShow && LuxorTempleStands()) {
    if (WorldUIController::Instance) WorldUIController::Instance->LuxorBuffIcon(true);
    isIconShow = true;
  }
  if (!running_) return;
  if (waitFrame_) {
    waitFrame_ = false;
    StopTimeFesta();
    return;
  }
  wait_ -= eng::Time::deltaTime;
  // A long frame is caught up in several steps: with wait_ at 0.2 and a frame of 2.5 seconds,
  // wait_ falls to -2.3, three steps run and 0.7 remains. The running_ test ends the loop after a
  // stop, when wait_ is no longer raised.
  while (running_ && wait_ <= 0.0f)
    if (StepRoutine()) wait_ += 1.0f;
}

void TimeFestaManager::StopTimeFesta() {
  running_ = false;
  waitFrame_ = false;
  UserData::GetPlayerData().isLuxorBuff = false;
  if (WorldUIController::Instance) WorldUIController::Instance->LuxorBuffIcon(true);
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->TimeFestaUITween(false);
  RefreshHud(true);
  PlayMusic(0);
  isIconShow = false;
}
