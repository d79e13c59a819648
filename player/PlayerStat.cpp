#include "player/PlayerStat.h"

#include "player/UserData.h"

namespace {
void Call(const std::function<void()>& hook) {
  if (hook) hook();
}
}  // namespace

void PlayerStat::SetCurrentGold(Ulimf value) {
  currentGold = std::move(value);
  Call(UserData::hooks.onCurrentGoldChanged);
}

void PlayerStat::SetCurrentSolar(Ulimf value) {
  currentSolar = std::move(value);
  Call(UserData::hooks.onCurrentSolarChanged);
}

void PlayerStat::SetSecGold(Ulimf value) {
  secGold = std::move(value);
  Call(UserData::hooks.onSecGoldChanged);
  // The flag is set here whether or not the game services are there, so an achievement reached
  // while signed out is reported at the next sign-in and never granted twice.
  if (secGold >= Ulimf("B", Decimal(1)) && !isAchievement_Millionaire) {
    isAchievement_Millionaire = true;
    Call(UserData::hooks.grantMillionaire);
  }
  if (secGold >= Ulimf("C", Decimal(1)) && !isAchievement_Billionaire) {
    isAchievement_Billionaire = true;
    Call(UserData::hooks.grantBillionaire);
  }
}

void PlayerStat::SetCurrentGem(int32_t value) {
  gem = value;
  Call(UserData::hooks.onCurrentGemChanged);
}

void PlayerStat::GetDailyQuestCount(QuestType type, bool isSetting) {
  const DailyQuestInfo* quest = todayDailyQuest.Find(type);
  if (!quest || !UserData::hooks.dailyQuestCheck) return;
  if (!dailyQuestDay || *dailyQuestDay != quest->requestDay || quest->isClear) return;
  dailyQuestCount[type] += 1;  // a type missing from the counters starts at 0
  UserData::hooks.dailyQuestCheck(type, isSetting);
}
