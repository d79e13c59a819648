/*
 * Keeps quest progress between the quest table and the player's record. A counted event or a call
 * to CheckClear runs the matching check, which sets the quest's isClear; the badge then counts
 * what is cleared and unclaimed. Chain quests are known by their index in questList, and the
 * player's build and upgrade lists hold the indexes now open. SetTable has to run before checks or
 * claims find anything. Daily quests live in the player's record by type, and
 * DailyQuestInitialized renews that set and books its own next run.
 */
#include "quests/QuestController.h"

#include <algorithm>
#include <string>

#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/AnalyticsManager.h"
#include "ui/AudioManager.h"
#include "ui/IngameUIController.h"

using EgyptQuest::CategoryOf;
using EgyptQuest::QuestData;
using EgyptQuest::QuestForm;

namespace {

constexpr const char* kClearSound = "Sounds/sfx/ui_quest_clear";

bool IsBuilt(const PlayerStat& p, SpecialBuildingType t) {
  const SpecialBuildingStat* s = p.specialBuildingState.Find(t);
  return s && s->state == Building_Direction::Build_Complete;
}

bool Contains(const std::vector<int32_t>& list, int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Adds up one reward; claimed rises even when the reward holds nothing. A quest with both a gold
// amount and a gold extra adds both.
void QuestController::Paid::Add(const EgyptQuest::Reward& r) {
  ++claimed;
  if (r.isGold) gold = gold + r.gold;
  if (r.isSolar) solar = solar + r.solar;
  if (r.isGem) gem += r.gem;
  switch (r.otherRewardType) {
    case RewardType::Gold:
    case RewardType::Solar:
      (r.otherRewardType == RewardType::Gold ? gold : solar) =
          (r.otherRewardType == RewardType::Gold ? gold : solar) + r.OtherRewardAmount();
      break;
    case RewardType::Opet: festival = festival + r.otherReward; break;
    case RewardType::Auto: autoTap = autoTap + r.otherReward; break;
    default: break;
  }
}

void QuestController::Awake() {
  // Every counted event re-checks its quest; without this listener the record counts nothing.
  counted_ = UserData::events.dailyQuestCounted.Subscribe(
      [this](QuestType type, bool isSetting) { CheckDaily(type, isSetting); });
}

void QuestController::OnDestroy() { counted_.Reset(); }

void QuestController::SetTable(std::vector<QuestData> list, std::map<QuestType, QuestForm> daily) {
  questList = std::move(list);
  dailyQuestDics = std::move(daily);
  // The closures keep the type or the index, not a pointer into the table, and look the quest up
  // when they run.
  for (auto& [type, form] : dailyQuestDics) {
    const QuestType t = type;
    form.onCheckAction = [this, t](bool isSetting) { DailyCheck(t, isSetting); };
  }
  for (size_t i = 0; i < questList.size(); ++i) {
    const int32_t id = static_cast<int32_t>(i);
    questList[i].questForm.onCheckAction = [this, id](bool isSetting) { ChainCheck(id, isSetting); };
  }
}

QuestData* QuestController::Quest(int32_t id) {
  if (id < 0 || id >= static_cast<int32_t>(questList.size())) return nullptr;
  return &questList[static_cast<size_t>(id)];
}

// isSetting marks a silent check: state is set up without the sound of a fresh success.
void QuestController::ClearSound(bool isSetting) const {
  if (!isSetting) AudioManager::GetSharedInstance()->PlaySimpleSound(kClearSound, 0.8f);
}

// --- clear checks ---

void QuestController::DailyCheck(QuestType type, bool isSetting) {
  PlayerStat& p = UserData::GetPlayerData();
  DailyQuestInfo* info = p.todayDailyQuest.Find(type);
  auto form = dailyQuestDics.find(type);
  // A cleared quest isn't checked again, so its sound can't play twice.
  if (!info || info->isClear || form == dailyQuestDics.end()) return;
  if (type == QuestType::Daily_Complete) {
    // Needs every other quest of the set cleared and requested on the current quest day. One
    // carried over from an earlier day blocks it until its claim removes it.
    bool all = p.dailyQuestDay.has_value();
    for (const auto& [t, other] : p.todayDailyQuest)
      if (t != QuestType::Daily_Complete &&
          (!other.isClear || !p.dailyQuestDay || other.requestDay != *p.dailyQuestDay))
        all = false;
    if (!all) {
      info->isClear = false;
      return;
    }
    ClearSound(isSetting);
    info->isClear = true;
    return;
  }
  // A type without a count reads as 0. With questCount 3, counts 0 to 2 leave the quest open and 3
  // clears it.
  const int32_t* count = p.dailyQuestCount.Find(type);
  info->isClear = (count ? *count : 0) >= form->second.questCount;
  if (!info->isClear) return;
  ClearSound(isSetting);
  p.GetDailyQuestCount(QuestType::Daily_Complete, false);
  if (type == QuestType::Daily_Capture && IngameUIController::Instance)
    IngameUIController::Instance->GetCaptureRedDot(false);
}

// Compares the quest's target with the world as it stands, so nothing is counted and a goal
// reached before the quest opened clears it too.
void QuestController::ChainCheck(int32_t id, bool isSetting) {
  QuestData* q = Quest(id);
  if (!q || q->isClear) return;
  const PlayerStat& p = UserData::GetPlayerData();
  const QuestForm& f = q->questForm;
  // subInfo counts from 1, the building enumerations from 0: a 1 becomes value 0.
  const int target = f.subInfo - 1;
  bool clear = false;
  switch (f.questType) {
    // A questCount of 3 is met once the level's enumeration value is 2 or more.
    case QuestType::Pyramid_Upgrade: clear = static_cast<int>(p.currentPyramidLevel) >= f.questCount - 1; break;
    case QuestType::Special_Build:
    case QuestType::Special_Upgrade:
      if (const SpecialBuildingStat* s = p.specialBuildingState.Find(static_cast<SpecialBuildingType>(target)))
        clear = f.questType == QuestType::Special_Build ? s->state == Building_Direction::Build_Complete
                                                        : s->level >= f.questCount;
      break;
    case QuestType::Village_Build:
    case QuestType::Village_Add_Level:
      if (const VillageState* v = p.villageState.Find(static_cast<VillageType>(target)))
        clear = f.questType == QuestType::Village_Build ? v->state == Building_Direction::Build_Complete
                                                        : v->level >= f.questCount;
      break;
    default: break;
  }
  if (!clear) return;
  ClearSound(isSetting);
  q->isClear = true;
}

// --- badge ---

int QuestController::DailyClearCount() const {
  int n = 0;
  for (const auto& [t, info] : UserData::GetPlayerData().todayDailyQuest)
    if (info.isClear && !info.isRewarded) ++n;
  return n;
}

// Ids outside the table are skipped, so a record naming more quests than the table holds doesn't
// read past its end.
int QuestController::ChainClearCount(QuestCategorize category) const {
  const PlayerStat& p = UserData::GetPlayerData();
  const std::vector<int32_t>& list = category == QuestCategorize::Upgrade ? p.upgradeQuestList : p.buildQuestList;
  int n = 0;
  for (int32_t id : list)
    if (id >= 0 && id < static_cast<int32_t>(questList.size()) && questList[static_cast<size_t>(id)].isClear) ++n;
  return n;
}

int QuestController::ClearCount() const {
  return DailyClearCount() + ChainClearCount(QuestCategorize::Build) + ChainClearCount(QuestCategorize::Upgrade);
}

void QuestController::RefreshBadge() const {
  if (IngameUIController::Instance) IngameUIController::Instance->QuestClearText(ClearCount());
}

// --- check operations ---

void QuestController::CheckDaily(QuestType type, bool isSetting) {
  PlayerStat& p = UserData::GetPlayerData();
  DailyQuestInfo* info = p.todayDailyQuest.Find(type);
  if (info && !info->isClear) {
    DailyCheck(type, isSetting);
    info = p.todayDailyQuest.Find(type);
    if (info && info->isClear) {
      lastClearQuestCategorize = QuestCategorize::Daily;
      // For a daily quest this holds the type's number; for a chain quest it holds the table
      // index.
      lastClearQuestIndex = static_cast<int32_t>(type);
    }
  }
  RefreshBadge();
}

// Checks the open chain quests of this type. A daily type only refreshes the badge here, since
// those are checked through CheckDaily.
void QuestController::CheckClear(QuestType type, bool isSetting) {
  const QuestCategorize category = CategoryOf(type);
  if (category != QuestCategorize::Daily) {
    PlayerStat& p = UserData::GetPlayerData();
    const std::vector<int32_t> list = category == QuestCategorize::Upgrade ? p.upgradeQuestList : p.buildQuestList;
    for (int32_t id : list) {
      QuestData* q = Quest(id);  // stored ids beyond the table are kept and passed over
      if (!q || q->questForm.questType != type || q->isClear) continue;
      ChainCheck(id, isSetting);
      if (q->isClear) {
        lastClearQuestCategorize = category;
        lastClearQuestIndex = id;
      }
    }
  }
  RefreshBadge();
}

// Works out the cleared flags of the open chain quests from the world. A flag already true is not
// tested again, so flags from another state of the world need QuestReset first.
void QuestController::QuestClearInitialize(bool isSetting) {
  const PlayerStat& p = UserData::GetPlayerData();
  for (const std::vector<int32_t>* list : {&p.buildQuestList, &p.upgradeQuestList})
    for (int32_t id : std::vector<int32_t>(*list))
      if (QuestData* q = Quest(id); q && !q->isClear) ChainCheck(id, isSetting);
  RefreshBadge();
}

void QuestController::QuestReset() {
  for (QuestData& q : questList) q.isClear = false;
}

// True only at pyramid level 8 with every village and special building on record and at its
// maximum. Without an EgyptState the maxima can't be read and the answer is false.
bool QuestController::GetIsAllUpgradeEnded() const {
  const PlayerStat& p = UserData::GetPlayerData();
  if (p.currentPyramidLevel != Pyramid_Level::Pyramid_Level_8 || !EgyptState::Instance) return false;
  const int villageMax = EgyptState::Instance->lv_village_max();
  const int buildingMax = EgyptState::Instance->lv_building_max();
  for (int v = 0; v < static_cast<int>(VillageType::Count); ++v) {
    const VillageState* s = p.villageState.Find(static_cast<VillageType>(v));
    if (!s || s->level < villageMax) return false;
  }
  for (int b = 0; b < static_cast<int>(SpecialBuildingType::Count); ++b) {
    const SpecialBuildingStat* s = p.specialBuildingState.Find(static_cast<SpecialBuildingType>(b));
    if (!s || s->level < buildingMax) return false;
  }
  return true;
}

// --- the daily set ---

void QuestController::GetDailyUpgradeQuest(DateTime day) {
  // The count goes back to 0 before the check, or the old day's count could clear the new quest at
  // once.
  PlayerStat& p = UserData::GetPlayerData();
  p.dailyQuestCount[QuestType::Daily_Upgrade] = 0;
  p.todayDailyQuest.Remove(QuestType::Daily_Upgrade);
  p.todayDailyQuest.Add(QuestType::Daily_Upgrade, DailyQuestInfo(day));
  DailyCheck(QuestType::Daily_Upgrade, true);
}

void QuestController::GetDailyCompleteQuest(DateTime day) {
  PlayerStat& p = UserData::GetPlayerData();
  p.dailyQuestCount[QuestType::Daily_Complete] = 0;
  p.todayDailyQuest.Remove(QuestType::Daily_Complete);
  p.todayDailyQuest.Add(QuestType::Daily_Complete, DailyQuestInfo(day));
}

void QuestController::GetRandomDailyQuest(DateTime day) {
  // Draws one type that is not yet in the set, is present in the table and is possible for this
  // player; with no such type the set stays smaller.
  PlayerStat& p = UserData::GetPlayerData();
  std::vector<QuestType> candidates;
  for (int t = static_cast<int>(QuestType::Daily_Gacha); t <= static_cast<int>(QuestType::Daily_Capture); ++t) {
    const QuestType type = static_cast<QuestType>(t);
    if (p.todayDailyQuest.ContainsKey(type) || !dailyQuestDics.count(type)) continue;
    if (type == QuestType::Daily_AutoTap && !IsBuilt(p, SpecialBuildingType::TutankHamen)) continue;
    if (type == QuestType::Daily_Festival && !IsBuilt(p, SpecialBuildingType::LuxorTemple)) continue;
    // With every animal at its best the gacha is closed, so a gacha quest could never be met.
    if (type == QuestType::Daily_Gacha && p.isAllAnimal) continue;
    candidates.push_back(type);
  }
  if (candidates.empty()) return;
  const QuestType pick = candidates[static_cast<size_t>(eng::GetDevice().Rng().Range(0, int(candidates.size())))];
  p.dailyQuestCount[pick] = 0;
  p.todayDailyQuest.Add(pick, DailyQuestInfo(day));
}

// Cleared but unclaimed quests survive the reset with their old requestDay; open and claimed ones
// are dropped. Once all upgrades are done the whole set goes, the counts return to 0 and no new
// set is made.
void QuestController::DailyQuestInitialized() {
  PlayerStat& p = UserData::GetPlayerData();
  const bool allEnded = GetIsAllUpgradeEnded();
  p.dailyQuestDay = ServerClock::Today();
  const DateTime day = *p.dailyQuestDay;
  // Collected first and removed afterwards, since removing entries would disturb the iteration.
  std::vector<QuestType> drop;
  for (const auto& [t, info] : p.todayDailyQuest)
    if (allEnded || !info.isClear || info.isRewarded) drop.push_back(t);
  for (QuestType t : drop) {
    p.dailyQuestCount[t] = 0;
    p.todayDailyQuest.Remove(t);
  }
  if (allEnded) {
    for (int t = 0; t <= static_cast<int>(QuestType::Daily_Complete); ++t)
      p.dailyQuestCount[static_cast<QuestType>(t)] = 0;
  } else {
    if (!p.todayDailyQuest.ContainsKey(QuestType::Daily_Upgrade) && dailyQuestDics.count(QuestType::Daily_Upgrade))
      GetDailyUpgradeQuest(day);
    if (!p.todayDailyQuest.ContainsKey(QuestType::Daily_Complete) && dailyQuestDics.count(QuestType::Daily_Complete))
      GetDailyCompleteQuest(day);
    // The upgrade and complete quests leave room for two random ones; a third quest carried over
    // leaves room for one. The number is fixed before the loop, so a draw without candidates can't
    // keep it running.
    for (int n = 4 - static_cast<int>(p.todayDailyQuest.Count()); n > 0; --n) GetRandomDailyQuest(day);
  }
  CheckCapture();
  // Each run books the next one for the start of the following day. The callback looks the
  // controller up when it fires and does nothing when there is none.
  TimeServer::Instance().AddEventList(day + TimeSpan(1, 0, 0, 0), [] {
    if (QuestController::Instance) QuestController::Instance->DailyQuestInitialized();
  });
  RefreshBadge();
}

// Books the reset for the day after the stored quest day, counted from the record and not from
// now.
void QuestController::AddDailyQuestCheckEvent() {
  CheckCapture();
  const PlayerStat& p = UserData::GetPlayerData();
  // A record past the tutorial whose first daily set was never made gets it at the next check.
  const DateTime when = p.dailyQuestDay ? *p.dailyQuestDay + TimeSpan(1, 0, 0, 0) : ServerClock::Now();
  TimeServer::Instance().AddEventList(when, [] {
    if (QuestController::Instance) QuestController::Instance->DailyQuestInitialized();
  });
}

// Without server time, or with a set that isn't today's, the dot stays as it is. Otherwise it is
// on while a capture quest is present and not cleared.
void QuestController::CheckCapture() {
  const PlayerStat& p = UserData::GetPlayerData();
  if (!ServerClock::IsServerTime() || !p.dailyQuestDay || *p.dailyQuestDay != ServerClock::Today()) return;
  const DailyQuestInfo* capture = p.todayDailyQuest.Find(QuestType::Daily_Capture);
  if (IngameUIController::Instance) IngameUIController::Instance->GetCaptureRedDot(capture && !capture->isClear);
}

void QuestController::ResetLastClearQuest() {
  const PlayerStat& p = UserData::GetPlayerData();
  if ((lastClearQuestCategorize == QuestCategorize::Build && !Contains(p.buildQuestList, lastClearQuestIndex)) ||
      (lastClearQuestCategorize == QuestCategorize::Upgrade && !Contains(p.upgradeQuestList, lastClearQuestIndex))) {
    lastClearQuestCategorize = QuestCategorize::None;
    lastClearQuestIndex = 0;
  }
}

// --- claims ---

bool QuestController::ClaimDaily(QuestType type, Paid* paid) {
  PlayerStat& p = UserData::GetPlayerData();
  DailyQuestInfo* info = p.todayDailyQuest.Find(type);
  auto form = dailyQuestDics.find(type);
  if (!info || !info->isClear || info->isRewarded || form == dailyQuestDics.end()) return false;
  info->isRewarded = true;
  // Copied now, because info points into the entry removed below.
  const DateTime requestDay = info->requestDay;
  form->second.reward.GetReward();
  if (paid) paid->Add(form->second.reward);
  // Removed before a new draw, so the same type can come up again.
  p.todayDailyQuest.Remove(type);
  // A quest carried over from an earlier day is replaced by one for today.
  if (ServerClock::IsServerTime() && requestDay != ServerClock::Today() && !GetIsAllUpgradeEnded()) {
    const DateTime today = ServerClock::Today();
    if (type == QuestType::Daily_Upgrade)
      GetDailyUpgradeQuest(today);
    else if (type == QuestType::Daily_Complete)
      GetDailyCompleteQuest(today);
    else
      GetRandomDailyQuest(today);
  }
  return true;
}

// Expects a valid id, which both callers check. Pays first, then opens the follow-ups; taking the
// id off its open list is left to the caller.
void QuestController::PayChain(int32_t id, Paid* paid) {
  QuestData& q = questList[static_cast<size_t>(id)];
  q.questForm.reward.GetReward();
  if (paid) paid->Add(q.questForm.reward);
  q.GetNextUnlockQuest();
  AnalyticsManager::QuestClearLogEvent(id);
}

bool QuestController::ClaimChain(int32_t id, Paid* paid) {
  QuestData* q = Quest(id);
  PlayerStat& p = UserData::GetPlayerData();
  const bool upgrade = q && CategoryOf(q->questForm.questType) == QuestCategorize::Upgrade;
  std::vector<int32_t>& list = upgrade ? p.upgradeQuestList : p.buildQuestList;
  if (!q || !q->isClear || !Contains(list, id)) return false;
  PayChain(id, paid);
  std::erase(list, id);
  return true;
}

// Claims the daily set in one pass, then goes over the chain lists until a pass pays nothing. The
// sum of it all is returned.
QuestController::Paid QuestController::ClaimAll() {
  Paid paid;
  PlayerStat& p = UserData::GetPlayerData();
  for (int t = 0; t <= static_cast<int>(QuestType::Daily_Complete); ++t) ClaimDaily(static_cast<QuestType>(t), &paid);
  bool again = true;
  // Repeats because an upgrade claim can open a build quest after the build list has been passed.
  // The table reader refuses follow-ups that form a circle, so the passes come to an end.
  while (again) {
    again = false;
    for (std::vector<int32_t>* list : {&p.buildQuestList, &p.upgradeQuestList}) {
      for (size_t i = 0; i < list->size();) {
        QuestData* q = Quest((*list)[i]);
        if (!q || !q->isClear) {
          ++i;
          continue;
        }
        const int32_t id = (*list)[i];
        PayChain(id, &paid);  // may append follow-ups to either list
        // Follow-ups were appended behind i, so i still names the paid quest. After the erase the
        // next id moves into its place, hence no step forward.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        again = true;
      }
    }
  }
  ResetLastClearQuest();
  return paid;
}
