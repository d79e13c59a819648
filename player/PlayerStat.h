#pragma once
// The one player record. Its field names and their order are the stored format (the record
// is kept as the binary-formatter stream of this class), so they are spelled and ordered
// exactly as the stored record has them; add new fields only at the end.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "player/AnimalState.h"
#include "player/DailyQuestInfo.h"
#include "player/Dictionary.h"
#include "player/HomingPigeon.h"
#include "player/PyramidInfo.h"
#include "player/SpecialBuildingStat.h"
#include "player/VillageState.h"

class PlayerStat {
 public:
  Dictionary<SpecialBuildingType, SpecialBuildingStat> specialBuildingState;
  Dictionary<VillageType, VillageState> villageState;
  Dictionary<AnimalType, AnimalState> animalState;
  Dictionary<Pyramid_Level, PyramidInfo> pyramidInfo;
  Pyramid_Level currentPyramidLevel = Pyramid_Level::Pyramid_Level_1;
  std::vector<int32_t> upgradeQuestList;
  std::vector<int32_t> buildQuestList;
  Dictionary<QuestType, DailyQuestInfo> todayDailyQuest;
  Dictionary<QuestType, int32_t> dailyQuestCount;
  std::optional<DateTime> dailyQuestDay;
  int32_t houseVillageCount = 0;
  int32_t houseTierUpCount = 0;  // stored only
  bool isDay = false;
  bool isFirstNile = false;
  RewardType nileRewardType = RewardType::None;
  float nileRewardTimeStamp = 0;
  std::optional<DateTime> nextNileRewardTime;
  int32_t nileRewardCount = 0;
  DateTime lastUpdateTime;
  float lastSolarSec = 0;
  DateTime gameStartTime;
  DateTime gameEndTime;
  Ulimf currentGold;
  Ulimf secGold;
  Ulimf currentSolar;
  int32_t gem = 0;
  bool isFirstGacha = false;
  bool isAdsGem = false;
  DateTime lastAdsGemTime;
  bool isFreeGacha = false;
  bool isAdsGacha = false;
  DateTime lastAdsGachaTime;
  bool isAutoTap = false;
  float autoRemainTime = 0;
  bool isTutorialClear = false;
  bool isGemSmallFirstBuy = false;
  bool isGemMediumFirstBuy = false;
  bool isGemLargeFirstBuy = false;
  bool isGemSpecialFirstBuy = false;
  bool isSubscribed = false;
  DateTime nextSubscribedDay;
  DateTime lastSubscribedDay;
  bool isAchievement_LookOnMyWorks = false;
  bool isAchievement_StepByStep = false;
  bool isAchievement_Billionaire = false;
  bool isAchievement_Millionaire = false;
  bool isAchievement_KingOfLogistics = false;
  bool isLuxorBuff = false;
  float luxorRemainTime = 0;
  bool isFirstAutoTap = false;
  bool isFirstLuxor = false;
  bool isAllAnimal = false;
  bool isRequestReview = false;
  bool isVillageExplain = false;
  bool isSpecialExplain = false;
  bool isPyramidExplain = false;
  bool isDormantExplain = false;
  bool isAutoExplain = false;
  bool isLuxorExplain = false;
  bool isNileExplain = false;
  bool isAnimalListExplain = false;
  // Absent only in records from before pigeons existed; loading fills it in.
  std::optional<std::vector<HomingPigeon>> homingPigeonList;
  bool isPigeonExplain = false;
  bool isFirstPigeonReward = true;
  int32_t pigeonRewardCount = 0;
  bool isShopExplain = false;
  bool isAnimalExplain = false;  // stored only
  int32_t adsTicketNum = 0;
  std::optional<DateTime> attendanceDay;
  int32_t attendanceCount = 1;
  DateTime specialPackageAdsTime;

  // Currency properties: the setters store, then let the interface and achievements react
  // through the events of UserData.
  const Ulimf& CurrentGold() const { return currentGold; }
  void SetCurrentGold(Ulimf value);
  const Ulimf& SecGold() const { return secGold; }
  void SetSecGold(Ulimf value);
  const Ulimf& CurrentSolar() const { return currentSolar; }
  void SetCurrentSolar(Ulimf value);
  int32_t CurrentGem() const { return gem; }
  void SetCurrentGem(int32_t value);

  // Counts one event towards today's daily quest of this type, if it is one of today's, drawn
  // for today's quest day and not yet clear.
  void GetDailyQuestCount(QuestType type, bool isSetting);

  // The special building's record when it is built, else null.
  const SpecialBuildingStat* BuiltSpecialBuilding(SpecialBuildingType type) const {
    const SpecialBuildingStat* stat = specialBuildingState.Find(type);
    return stat && stat->state == Building_Direction::Build_Complete ? stat : nullptr;
  }
};
