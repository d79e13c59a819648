#pragma once
// Quest progress: today's daily quests (drawn and reset each server day), the counting of the
// events that advance them, the clear checks of the build and upgrade chain, the HUD's badge
// and the state changes of a claim. Holds the quest table QuestXml reads. Lives for the whole
// run; the cleared flags of the chain are rebuilt from the world after every start.
#include <cstdint>
#include <map>
#include <vector>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Event.h"
#include "engine/PersistentSingleton.h"
#include "quests/QuestData.h"
#include "quests/QuestForm.h"

class QuestController : public eng::PersistentSingleton<QuestController> {
 public:
  // What a claim paid, summed for the board's effects.
  struct Paid {
    Ulimf gold, solar;
    int32_t gem = 0;
    TimeSpan festival, autoTap;
    int claimed = 0;
    void Add(const EgyptQuest::Reward& r);
  };

  std::vector<EgyptQuest::QuestData> questList;
  std::map<QuestType, EgyptQuest::QuestForm> dailyQuestDics;
  QuestCategorize lastClearQuestCategorize = QuestCategorize::None;
  int32_t lastClearQuestIndex = 0;
  QuestCategorize LastClearCategorize() const { return lastClearQuestCategorize; }

  // Files a freshly read table and attaches each quest's clear check (QuestXml).
  void SetTable(std::vector<EgyptQuest::QuestData> list, std::map<QuestType, EgyptQuest::QuestForm> daily);
  std::vector<EgyptQuest::QuestData>& GetQuestList() { return questList; }
  std::map<QuestType, EgyptQuest::QuestForm>& GetDailyQuestDics() { return dailyQuestDics; }
  // The chain quest of an id, or null for an id outside the table.
  EgyptQuest::QuestData* Quest(int32_t id);

  // The daily reset: today's set, then the next reset at the following midnight.
  void DailyQuestInitialized();
  // At a start past the tutorial: the capture dot and the next reset.
  void AddDailyQuestCheckEvent();
  void GetDailyUpgradeQuest(DateTime day);
  void GetDailyCompleteQuest(DateTime day);
  void GetRandomDailyQuest(DateTime day);
  bool GetIsAllUpgradeEnded() const;
  void CheckDaily(QuestType type, bool isSetting);
  void CheckClear(QuestType type, bool isSetting = false);
  void QuestClearInitialize(bool isSetting);
  void QuestReset();
  void CheckCapture();
  void ResetLastClearQuest();
  // The badge: cleared daily quests not yet claimed plus the cleared open chain quests.
  int ClearCount() const;
  int DailyClearCount() const;
  int ChainClearCount(QuestCategorize category) const;
  void RefreshBadge() const;

  // The claim rules. Each returns false and changes nothing when the quest may not be claimed.
  bool ClaimDaily(QuestType type, Paid* paid = nullptr);
  bool ClaimChain(int32_t id, Paid* paid = nullptr);
  Paid ClaimAll();

  void Awake() override;
  void OnDestroy() override;

 private:
  void DailyCheck(QuestType type, bool isSetting);
  void ChainCheck(int32_t id, bool isSetting);
  void ClearSound(bool isSetting) const;
  // Removes a claimed chain quest from its list; the reward and follow-ups come first.
  void PayChain(int32_t id, Paid* paid);
  eng::Event<QuestType, bool>::Subscription counted_;
};
