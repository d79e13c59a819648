/*
 * Runs the cycle of a reward ship: a countdown to the arrival time in the player record, a waiting
 * reward, the payment and the departure. Update derives the animation from the seconds left on
 * server time, so the ship's position follows the stored schedule. The record's nileRewardType is
 * the switch between the phases: while it is None the countdown runs, and once GetRandomReward has
 * set it Update stands still until GetNileReward pays, schedules the next arrival and clears it.
 */
#include "game/NileRewardController.h"

#include <algorithm>
#include <cstdio>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/ShipAnimationController.h"
#include "game/TimedRewardZone.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "ui/CaptureUIController.h"
#include "ui/ShipRewardUIController.h"
#include "ui/UIFxController.h"

namespace {

constexpr float kPopTime = 0.3f;

// OpenReward ignores taps unless this holds.
bool Free() { return TutorialManager::Touchable() == 0 && !CaptureUIController::IsCapture(); }

void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Returns null when the object or its Button is absent, so callers test the result before use.
eng::Button* ButtonAt(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) eng::Log::Error(std::string("the Nile ship has no ") + path);
  return g ? g->GetComponent<eng::Button>() : nullptr;
}

// Collects what the reward draw needs from the player record. The building state is a lookup run
// when it is called, and a building absent from the record counts as locked.
NileRewardInputs Inputs() {
  const PlayerStat& p = UserData::GetPlayerData();
  NileRewardInputs in;
  in.isFirstNile = p.isFirstNile;
  in.currentPyramidLevel = static_cast<int>(p.currentPyramidLevel);
  in.currentGold = p.CurrentGold();
  in.currentSolar = p.CurrentSolar();
  in.specialBuildingState = [](SpecialBuildingType type) {
    const SpecialBuildingStat* s = UserData::GetPlayerData().specialBuildingState.Find(type);
    return s ? s->state : Building_Direction::Lock;
  };
  return in;
}

}  // namespace

// An unlocked horse shortens the wait by its skill in percent. A setting of 30 minutes with a
// skill of 50 gives 0.5 * 30 * 60 = 900 seconds; fractions of a second are dropped. Without
// EgyptState the wait is zero.
TimeSpan NileRewardController::GetRewardCoolTime() const {
  const EgyptState* s = EgyptState::Instance;
  if (!s) return TimeSpan();
  int skill = 0;
  const AnimalState* horse = UserData::GetPlayerData().animalState.Find(AnimalType::Horse);
  if (horse && horse->isUnlock) skill = static_cast<int>(s->AnimalSkill(AnimalType::Horse, horse->level));
  const float seconds = (1.0f - static_cast<float>(skill) * 0.01f) * static_cast<float>(s->nile_reward_time()) * 60.0f;
  return TimeSpan::FromSeconds(static_cast<double>(static_cast<int64_t>(seconds)));
}

// The setting is in minutes and the product is asked for in seconds, so 10 becomes 600.
Ulimf NileRewardController::GetGoldReward() {
  const EgyptState* s = EgyptState::Instance;
  return GameManager::GetSecGoldProduct((s ? s->nile_amount_gold() : 0) * 60);
}

Ulimf NileRewardController::GetSolarReward() {
  const EgyptState* s = EgyptState::Instance;
  return GameManager::GetSecSolarProduct(s ? s->nile_amount_sun() : 0);
}

std::string NileRewardController::TimerText(TimeSpan left) {
  // An arrival already due reads 00:00.
  if (left.ticks < 0) left = TimeSpan();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", left.Minutes(), left.Seconds());
  return buf;
}

void NileRewardController::Awake() {
  // The markers carry the world-space buttons and the countdown (layouts UI/ShipComing and
  // UI/ShipArrived); the scene file holds the ship and the marker positions.
  eng::GameObject* self = gameObject();
  if (eng::GameObject* ship = self->FindChild("Ship"))
    if (!shipAnimCont) shipAnimCont = ship->GetComponent<ShipAnimationController>();
  // The ship gets a pointer back to this controller, set here so that it is in place before Start
  // uses the ship.
  if (shipAnimCont) shipAnimCont->nileCont = this;
  shipComing = self->FindChild("ShipComing");
  shipArrived = self->FindChild("ShipArrived");
  if (shipComing)
    if (eng::GameObject* ui = eng::UILayout::Build("ShipComing", shipComing))
      if (eng::GameObject* t = ui->FindChild("Plate/TimerText")) shipTimerText = t->GetComponent<eng::Text>();
  if (shipArrived)
    if (eng::GameObject* ui = eng::UILayout::Build("ShipArrived", shipArrived)) {
      shipRewardButton = ButtonAt(ui, "RewardButton");
      goldRewardButton = ButtonAt(ui, "RewardButton/GoldRewardButton");
      solarRewardButton = ButtonAt(ui, "RewardButton/SolarRewardButton");
    }
}

void NileRewardController::OpenReward(RewardType type) {
  if (!Free() || type == RewardType::None) return;
  if (ShipRewardUIController* w = ShipRewardUIController::Instance) w->OpenUI(type == RewardType::Gold);
}

void NileRewardController::Start() {
  if (goldRewardButton) goldRewardButton->onClick.AddListener([this] { OpenReward(RewardType::Gold); });
  if (solarRewardButton) solarRewardButton->onClick.AddListener([this] { OpenReward(RewardType::Solar); });
  // The type is read at the click, not captured here, because it changes from ship to ship.
  if (shipRewardButton)
    shipRewardButton->onClick.AddListener([this] { OpenReward(UserData::GetPlayerData().nileRewardType); });
  // Both icons start hidden; ShowRewardIcon brings up the one that belongs to the reward.
  for (eng::Button* b : {goldRewardButton, solarRewardButton})
    if (b) b->gameObject()->SetActive(false);
  if (shipAnimCont) shipAnimCont->ShipDisappear();
  PlayerStat& p = UserData::GetPlayerData();
  // Before the tutorial is cleared neither marker shows. A reward left waiting in the record puts
  // the ship at its arrival with 0 seconds to go; otherwise the countdown marker is shown.
  if (!p.isTutorialClear) {
    Show(shipComing, false);
    Show(shipArrived, false);
  } else if (p.nileRewardType != RewardType::None) {
    if (shipAnimCont) shipAnimCont->ShipFloating(0.0f);
  } else {
    GetShipUI();
  }
  zoneSub_ = TimeServer::Instance().serverTimeRetrieved.Subscribe([] { TimedRewardZone::Settle(); });
  if (ServerClock::IsServerTime()) TimedRewardZone::Settle();
  if (p.nextNileRewardTime.has_value()) {
    eng::Log::Debug("Nile Reward Ship AddRewardEvent");
    // The queued entry has no callback: Update works the arrival out from the stored time.
    TimeServer::Instance().AddEventList(*p.nextNileRewardTime, nullptr);
  }
}

void NileRewardController::Schedule() {
  PlayerStat& p = UserData::GetPlayerData();
  p.nextNileRewardTime = ServerClock::Now() + GetRewardCoolTime();
  TimeServer::Instance().AddEventList(*p.nextNileRewardTime, nullptr);
}

void NileRewardController::Update() {
  PlayerStat& p = UserData::GetPlayerData();
  // Nothing counts down while a reward waits, since the next arrival is set only once it has been
  // collected.
  if (p.nileRewardType != RewardType::None || !ServerClock::IsServerTime() || !p.isTutorialClear) return;
  // A ship is scheduled from server time only: without it at the game start, it is now.
  if (!p.nextNileRewardTime.has_value()) Schedule();
  TimeSpan left = *p.nextNileRewardTime - ServerClock::Now();
  // A schedule made while the server time ran far ahead never leaves the ship away for longer
  // than one cool-down.
  if (left > GetRewardCoolTime()) {
    eng::Log::Warning("Nile ship: the arrival was more than one cool-down away; rescheduled");
    Schedule();
    left = *p.nextNileRewardTime - ServerClock::Now();
  }
  const float r = static_cast<float>(left.TotalSeconds());
  const std::string timer = TimerText(left);
  // The text is set only when the shown string changes, not on each frame.
  if (shipTimerText && timer != shownTimer_) {
    shownTimer_ = timer;
    shipTimerText->SetText(timer);
  }
  // With no ship to animate, the reward is drawn as soon as the countdown reaches zero.
  if (!shipAnimCont) {
    if (r <= 0.0f) GetRandomReward();
    return;
  }
  // In the last stretch the animation is driven by the time left, held at 0 once the arrival is
  // overdue.
  if (r <= shipAnimCont->ShipArrivedAnimLength()) {
    shipAnimCont->ShipFloating(std::max(r, 0.0f));
  } else {
    // nileRewardTimeStamp holds the full cool-down in seconds, so the difference is the time since
    // departure. With 1800 stored and 1798 left, 2 seconds have passed; a 6-second departure is
    // then handed the 4 that remain.
    const float since = p.nileRewardTimeStamp - r;
    if (since >= 0.0f && since <= shipAnimCont->ShipDepartAnimLength())
      shipAnimCont->ShipDepartFloating(shipAnimCont->ShipDepartAnimLength() - since);
  }
}

void NileRewardController::GetRandomReward() {
  Show(shipArrived, true);
  Show(shipComing, false);
  PlayerStat& p = UserData::GetPlayerData();
  // A reward is drawn only if none is set, so calling this again keeps the one already chosen.
  if (p.nileRewardType == RewardType::None) p.nileRewardType = Functions::GetNileReward(Inputs());
  ShowRewardIcon(p.nileRewardType, true);
}

void NileRewardController::ShowRewardIcon(RewardType type, bool isActive) {
  // Any type other than Gold uses the solar button.
  eng::Button* button = type == RewardType::Gold ? goldRewardButton : solarRewardButton;
  // The markers are switched back before the null check, so this happens even when the button is
  // absent.
  if (!isActive) GetShipUI();
  if (!button) return;
  eng::GameObject* g = button->gameObject();
  auto* idle = g->GetComponent<eng::UIAnimator>();
  // A shrink still running would switch the object off when it completes, even if the icon had
  // just been shown again.
  eng::Tweens::Kill(g);
  if (isActive) {
    // The idle animator stays off until the pop has finished.
    if (idle) idle->SetEnabled(false);
    g->transform().SetLocalScale(glm::vec3(0.0f));
    g->SetActive(true);
    eng::Tweens::Scale(g, 1.0f, kPopTime)->SetEase(eng::Ease::OutBack).OnComplete([idle] {
      if (idle) idle->SetEnabled(true);
    });
  } else {
    eng::Tweens::Scale(g, 0.0f, kPopTime)->SetEase(eng::Ease::InBack).OnComplete([g] { g->SetActive(false); });
  }
}

// Pays the waiting reward, doubled if asked, and starts the next cool-down. Returns false with
// nothing changed if there is no reward or no server time. Clearing the type at the end makes a
// second call for the same ship fail and lets Update count down again.
bool NileRewardController::GetNileReward(bool isDouble, glm::vec3 anchor, bool isSound) {
  PlayerStat& p = UserData::GetPlayerData();
  // The next ship is scheduled from server time, so nothing is paid without it.
  if (!ServerClock::IsServerTime() || p.nileRewardType == RewardType::None) return false;
  const Decimal k(isDouble ? 2 : 1);
  UIFxController* fx = UIFxController::Instance;
  if (p.nileRewardType == RewardType::Gold) {
    const Ulimf amount = GetGoldReward() * k;
    p.SetCurrentGold(p.CurrentGold() + amount);
    if (fx) fx->GetRaiseGoldUIAnchor(anchor, amount, isSound, true);
    ShowRewardIcon(RewardType::Gold, false);
  } else {
    const Ulimf amount = GetSolarReward() * k;
    p.SetCurrentSolar(p.CurrentSolar() + amount);
    if (fx) fx->GetRaiseGoodsUIAnchor(anchor, RewardType::Solar, Ulimf::UlimfToString(amount), isSound);
    ShowRewardIcon(RewardType::Solar, false);
  }
  p.isFirstNile = false;
  // Computed once, so the arrival time and the stamp that Update subtracts from describe the same
  // cool-down.
  const TimeSpan cool = GetRewardCoolTime();
  p.nextNileRewardTime = ServerClock::Now() + cool;
  p.nileRewardTimeStamp = static_cast<float>(cool.TotalSeconds());
  TimeServer::Instance().AddEventList(*p.nextNileRewardTime, nullptr);
  p.nileRewardType = RewardType::None;
  // Saved after the type is cleared, so the payment, the next arrival and the empty reward go into
  // the record together.
  UserData::SaveData(false, false);
  if (shipAnimCont) shipAnimCont->ShipDepart();
  return true;
}

// Null when no ship was found.
eng::GameObject* NileRewardController::GetShip() const { return shipAnimCont ? shipAnimCont->gameObject() : nullptr; }

// The counterpart of GetRandomReward's switch: the countdown marker on, the arrival marker off.
void NileRewardController::GetShipUI() {
  Show(shipComing, true);
  Show(shipArrived, false);
}
