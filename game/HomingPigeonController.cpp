/*
 * Moves a fixed number of pigeon slots in the player record from an assignment (None) through Send
 * to Reward. GetNextList draws a village and a reward, GetSend stamps the return time, and
 * GetTimeout queues that time on TimeServer, whose callback marks the slot as returned and
 * refreshes the window and the marker. The record's rewardTime decides when a pigeon is due;
 * registered_ only remembers which due time has been queued, so Update can queue whatever differs.
 * Sending and queueing both need server time.
 */
#include "game/HomingPigeonController.h"

#include <cstdio>
#include <vector>

#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/GameManager.h"
#include "game/TimedRewardZone.h"
#include "player/HomingPigeon.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/PigeonUIController.h"

namespace {

constexpr int kVillages = 10;

// Creates the list on first use and grows it to kSlots, so Slot can index it without a size check.
// A longer list is left as it is. Once grown, further calls do not move the elements, so pointers
// from Slot survive them.
std::vector<HomingPigeon>& List() {
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.homingPigeonList) p.homingPigeonList.emplace();
  auto& list = *p.homingPigeonList;
  if (list.size() < static_cast<size_t>(HomingPigeonController::kSlots)) list.resize(HomingPigeonController::kSlots);
  return list;
}

// The upper bound is excluded: Draw(100) gives 0 to 99.
int Draw(int maxExclusive) { return eng::GetDevice().Rng().Range(0, maxExclusive); }

// Tier 0, 1 or 2 from three percentages.
int Tier(int per0, int per1) {
  // One draw is split into three bands. With 60 and 30, 0-59 is tier 0, 60-89 is tier 1 and 90-99
  // is tier 2, so tier 2 gets whatever the first two leave of 100.
  const int r = Draw(100);
  if (r < per0) return 0;
  if (r < per0 + per1) return 1;
  return 2;
}

// A stored 0 stands for the default flight time. The send, the reschedule check and its limit must
// all use this one conversion.
int FlightMinutes(const HomingPigeon& h) {
  return h.rewardMinutes == 0 ? HomingPigeonController::kDefaultFlightMinutes : h.rewardMinutes;
}

// A village absent from the record counts as locked; one in any state but Lock counts as open,
// finished or not.
bool VillageOpen(int v) {
  const VillageState* s = UserData::GetPlayerData().villageState.Find(static_cast<VillageType>(v));
  return s && s->state != Building_Direction::Lock;
}

}  // namespace

HomingPigeon* HomingPigeonController::Slot(int index) {
  if (index < 0 || index >= kSlots) return nullptr;
  return &List()[static_cast<size_t>(index)];
}

// Settles when server time arrives, and at once if it is already there, so either order of
// start-up works.
void HomingPigeonController::Awake() {
  if (noti) noti->SetActive(false);
  zoneSub_ = TimeServer::Instance().serverTimeRetrieved.Subscribe([] { TimedRewardZone::Settle(); });
  if (ServerClock::IsServerTime()) TimedRewardZone::Settle();
}

// The first run unlocks slots 0 to 2 and clears the flag so that this happens once; it uses
// Slot(i) unchecked, so kSlots must be at least 3. Later runs give unlocked slots without a
// village an assignment and queue the pigeons still out. A pigeon in Reward stays as it is.
void HomingPigeonController::Initialized() {
  PlayerStat& p = UserData::GetPlayerData();
  List();
  if (p.isFirstPigeonReward) {
    for (int i = 0; i < 3; ++i) {
      Slot(i)->isUnlock = true;
      GetNextList(i);
    }
    p.isFirstPigeonReward = false;
  } else {
    for (int i = 0; i < kSlots; ++i) {
      HomingPigeon* h = Slot(i);
      if (!h->isUnlock) continue;
      if (h->villageType == VillageType::None)
        GetNextList(i);
      else
        GetTimeout(i);
    }
  }
  GetNoti();
}

void HomingPigeonController::AddPigeonList(int index) {
  if (HomingPigeon* h = Slot(index)) {
    if (h->isUnlock) GetNextList(index);
  }
}

// Prefers open villages that no slot holds. With villages 0 to 3 open and the slots holding 0, 1
// and 2, only 3 can be drawn.
VillageType HomingPigeonController::RandomVillage(int index) {
  std::vector<int> open, free;
  const std::vector<HomingPigeon>& list = List();
  for (int v = 0; v < kVillages; ++v) {
    if (!VillageOpen(v)) continue;
    open.push_back(v);
    bool held = false;
    for (const HomingPigeon& h : list) held = held || static_cast<int>(h.villageType) == v;
    if (!held) free.push_back(v);
  }
  (void)index;  // the slot's own village counts as held, so it is never drawn twice in a row
  // Fewer open villages than pigeons (an old record, a slot opened early): a village repeats.
  const std::vector<int>& from = !free.empty() ? free : open;
  // With no open village there is nothing to draw from, so a fixed village is returned before Draw
  // could be given a range of 0.
  if (from.empty()) return VillageType::Neo_Abydos;
  return static_cast<VillageType>(from[static_cast<size_t>(Draw(static_cast<int>(from.size())))]);
}

// The village is set first because RandomReward reads its level. Clearing rewardTime also makes an
// event still queued for the old flight do nothing when it fires.
void HomingPigeonController::GetNextList(int index) {
  HomingPigeon* h = Slot(index);
  if (!h) return;
  h->villageType = RandomVillage(index);
  h->pigeonDir = HomingPigeonDir::None;
  h->rewardTime.reset();
  registered_[static_cast<size_t>(index)] = 0;
  RandomReward(index);
}

void HomingPigeonController::RandomReward(int index) {
  HomingPigeon* h = Slot(index);
  const EgyptState* s = EgyptState::Instance;
  if (!h || !s) return;
  const VillageState* v = UserData::GetPlayerData().villageState.Find(h->villageType);
  const int level = v ? v->level : 1;
  const int modLv = s->pigeon_mod_lv() > 0 ? s->pigeon_mod_lv() : 1;
  // The division drops the remainder, so the chance rises in steps. With a base of 10, a step of 5
  // levels and 2 per step, level 12 gives 10 + 2 * 2 = 14 percent. The guard above keeps the
  // divisor from being 0.
  const int chance = s->pigeon_gem() + (level / modLv) * s->pigeon_mod_per();
  if (Draw(100) < chance)
    GetRandomGem(index);
  else
    GetRandomGold(index);
}

void HomingPigeonController::GetRandomGold(int index) {
  HomingPigeon* h = Slot(index);
  const EgyptState* s = EgyptState::Instance;
  if (!h || !s) return;
  const int tier = Tier(s->pigeon_per_gold0(), s->pigeon_per_gold1());
  const int m[] = {s->pigeon_amount_gold0(), s->pigeon_amount_gold1(), s->pigeon_amount_gold2()};
  const int k[] = {s->pigeon_random_gold0(), s->pigeon_random_gold1(), s->pigeon_random_gold2()};
  // The + 1 makes both ends reachable. With 30 minutes and a spread of 5, the flight lasts 25 to
  // 35 minutes, and the gold is worked out for that same time in seconds, so flight and reward
  // stay in step.
  const int d = eng::GetDevice().Rng().Range(-k[tier], k[tier] + 1);
  h->rewardMinutes = m[tier] + d;
  h->rewardGem = 0;
  h->rewardGold = GameManager::GetSecGoldProduct((m[tier] + d) * 60);
}

void HomingPigeonController::GetRandomGem(int index) {
  HomingPigeon* h = Slot(index);
  const EgyptState* s = EgyptState::Instance;
  if (!h || !s) return;
  const int tier = Tier(s->pigeon_per_gem0(), s->pigeon_per_gem1());
  const int amount[] = {s->pigeon_amount_gem0(), s->pigeon_amount_gem1(), s->pigeon_amount_gem2()};
  const int random[] = {s->pigeon_random_gem0(), s->pigeon_random_gem1(), s->pigeon_random_gem2()};
  const int minutes[] = {s->pigeon_time_gem0(), s->pigeon_time_gem1(), s->pigeon_time_gem2()};
  // Here the random part only adds, from 0 up to and including the tier's limit, and the flight
  // time depends on the tier alone. The gold is reset so that none is left from an earlier
  // assignment.
  h->rewardGem = amount[tier] + eng::GetDevice().Rng().Range(0, random[tier] + 1);
  h->rewardGold = Ulimf();
  h->rewardMinutes = minutes[tier];
}

void HomingPigeonController::GetSend(int index) {
  HomingPigeon* h = Slot(index);
  // Only an unlocked pigeon at rest may leave, so a repeated call cannot restart a flight.
  if (!h || !h->isUnlock || h->pigeonDir != HomingPigeonDir::None || !ServerClock::IsServerTime()) return;
  h->pigeonDir = HomingPigeonDir::Send;
  h->rewardTime = ServerClock::Now() + TimeSpan::FromSeconds(FlightMinutes(*h) * 60.0);
  GetTimeout(index);
}

void HomingPigeonController::GetTimeout(int index) {
  HomingPigeon* h = Slot(index);
  if (!h || h->pigeonDir != HomingPigeonDir::Send || !h->rewardTime || !ServerClock::IsServerTime()) return;
  const int64_t due = h->rewardTime->Ticks();
  registered_[static_cast<size_t>(index)] = due;
  // The callback captures the index and the due time rather than the slot pointer or this, and
  // looks both slot and Instance up when it fires, so it does not depend on this controller still
  // existing.
  TimeServer::Instance().AddEventList(*h->rewardTime, [index, due] {
    HomingPigeon* p = Slot(index);
    // An older registration of a slot that has flown again since does nothing.
    if (!p || p->pigeonDir != HomingPigeonDir::Send || !p->rewardTime || p->rewardTime->Ticks() != due) return;
    p->pigeonDir = HomingPigeonDir::Reward;
    if (PigeonUIController* w = PigeonUIController::Instance)
      if (w->isOpen()) w->PigeonListSetting(index);
    if (Instance) Instance->GetNoti();
  });
}

void HomingPigeonController::GetNoti() {
  bool back = false;
  for (const HomingPigeon& h : List()) back = back || h.pigeonDir == HomingPigeonDir::Reward;
  // The marker is touched only when its state has to change.
  if (noti && noti->activeSelf() != back) noti->SetActive(back);
}

// Catches flights that are not queued yet, such as those Initialized met before server time was
// there, when GetTimeout returned early.
void HomingPigeonController::Update() {
  if (!ServerClock::IsServerTime() || !UserData::GetPlayerData().isTutorialClear) return;
  const DateTime now = ServerClock::Now();
  for (int i = 0; i < kSlots; ++i) {
    HomingPigeon* h = Slot(i);
    if (h->pigeonDir != HomingPigeonDir::Send) continue;
    // A return set while the server time ran far ahead is brought back to one flight from now.
    const TimeSpan flight = TimeSpan::FromSeconds(FlightMinutes(*h) * 60.0);
    // A 30-minute flight due in 50 minutes is moved to 30 minutes from now; one due in 20 is left
    // alone.
    if (!h->rewardTime || *h->rewardTime - now > flight) {
      eng::Log::Warning("pigeon " + std::to_string(i) + ": the return was more than one flight away; rescheduled");
      h->rewardTime = now + flight;
      // Zero means nothing is queued, so the comparison below queues the new time.
      registered_[static_cast<size_t>(i)] = 0;
    }
    if (registered_[static_cast<size_t>(i)] != h->rewardTime->Ticks()) GetTimeout(i);
  }
}

std::string HomingPigeonController::FlightText(int index) {
  const HomingPigeon* h = Slot(index);
  if (!h || !h->rewardTime || !ServerClock::IsServerTime()) return "--:--";
  TimeSpan left = *h->rewardTime - ServerClock::Now();
  // An overdue return shows 00:00 instead of negative numbers.
  if (left.ticks < 0) left = TimeSpan();
  // Whole minutes, so a flight of more than an hour does not show its minutes component only.
  char buf[24];
  // 75 minutes and 5 seconds gives "75:05".
  std::snprintf(buf, sizeof buf, "%02lld:%02d", static_cast<long long>(left.TotalMinutes()), left.Seconds());
  return buf;
}
