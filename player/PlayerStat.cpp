#include "player/PlayerStat.h"

#include "player/UserData.h"

void PlayerStat::SetCurrentGold(Ulimf value) {
  currentGold = std::move(value);
  UserData::events.currentGoldChanged.Invoke();
}

void PlayerStat::SetCurrentSolar(Ulimf value) {
  currentSolar = std::move(value);
  UserData::events.currentSolarChanged.Invoke();
}

void PlayerStat::SetSecGold(Ulimf value) {
  secGold = std::move(value);
  UserData::events.secGoldChanged.Invoke();
  // The flag is set here whether or not the game services are there, so an achievement reached
  // while signed out is reported at the next sign-in and never granted twice.
  if (secGold >= Ulimf("B", Decimal(1)) && !isAchievement_Millionaire) {
    isAchievement_Millionaire = true;
    UserData::events.millionaireReached.Invoke();
  }
  if (secGold >= Ulimf("C", Decimal(1)) && !isAchievement_Billionaire) {
    isAchievement_Billionaire = true;
    UserData::events.billionaireReached.Invoke();
  }
}

void PlayerStat::SetCurrentGem(int32_t value) {
  gem = value;
  UserData::events.currentGemChanged.Invoke();
}

void PlayerStat::GetDailyQuestCount(QuestType type, bool isSetting) {
  const DailyQuestInfo* quest = todayDailyQuest.Find(type);
  if (!quest || UserData::events.dailyQuestCounted.ListenerCount() == 0) return;
  if (!dailyQuestDay || *dailyQuestDay != quest->requestDay || quest->isClear) return;
  dailyQuestCount[type] += 1;  // a type missing from the counters starts at 0
  UserData::events.dailyQuestCounted.Invoke(type, isSetting);
}
