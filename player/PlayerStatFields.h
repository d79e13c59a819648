/*
 * Gives each stored class a compile-time list of its fields and each stored type its .NET name. A
 * call to VisitFields is resolved by the record's type, and each Field call inside it by the
 * member's type, so the same list drives reading or writing depending on the visitor and on
 * whether the record is const. Visitors start the walk again for nested classes, which is how one
 * call on PlayerStat reaches the whole record. A changed name or order here changes the stored
 * format for every user of the lists at once.
 */
#pragma once
// The stored field lists of the player record and of the small classes it holds, each written
// once. The binary reader and writers and the JSON dump all walk these, so a field's name, type
// and place in the stored order live in one spot: VisitFields(record, v) calls
// v.Field("name", record.member) for every field, in stored order, and the visitor has one
// Field overload per member type. Works on a const record (writing) and on a mutable one
// (reading).
#include <concepts>
#include <string_view>
#include <type_traits>

#include "player/PlayerStat.h"

// Lets one template accept both T and const T while telling the classes apart. Without this
// constraint the VisitFields templates below would have the same signature and could not exist
// side by side.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The .NET type names the stream gives the game's enums and classes.
template <class T>
inline constexpr std::string_view kDotNetName = {};
// A type without a line of its own falls back to the primary template above and still compiles, so
// a new enum or class in the record needs its specialisation added by hand. The five names from
// here to QuestType are those of map keys, and Reader::EnumValue compares them with the class name
// of a stored key object.
template <>
inline constexpr std::string_view kDotNetName<SpecialBuildingType> = "SpecialBuildingType";
template <>
inline constexpr std::string_view kDotNetName<VillageType> = "VillageType";
template <>
inline constexpr std::string_view kDotNetName<AnimalType> = "AnimalType";
template <>
inline constexpr std::string_view kDotNetName<Pyramid_Level> = "Pyramid_Level";
template <>
inline constexpr std::string_view kDotNetName<QuestType> = "QuestType";
// The four names from here to HomingPigeonDir belong to enums stored as single fields; Writer::Add
// passes them on with the number.
template <>
inline constexpr std::string_view kDotNetName<Building_Direction> = "Building_Direction";
template <>
inline constexpr std::string_view kDotNetName<AnimalSize> = "AnimalSize";
template <>
inline constexpr std::string_view kDotNetName<RewardType> = "RewardType";
template <>
inline constexpr std::string_view kDotNetName<HomingPigeonDir> = "HomingPigeonDir";
// The class names from here to HomingPigeon are compared letter by letter in Reader::Ref, so a
// changed spelling makes records already stored unreadable.
template <>
inline constexpr std::string_view kDotNetName<SpecialBuildingStat> = "SpecialBuildingStat";
template <>
inline constexpr std::string_view kDotNetName<VillageState> = "VillageState";
template <>
inline constexpr std::string_view kDotNetName<AnimalState> = "AnimalState";
template <>
inline constexpr std::string_view kDotNetName<PyramidInfo> = "PyramidInfo";
template <>
inline constexpr std::string_view kDotNetName<DailyQuestInfo> = "DailyQuestInfo";
template <>
inline constexpr std::string_view kDotNetName<HomingPigeon> = "HomingPigeon";
// The plus sign is how .NET writes a nested class: PlayerStat inside UserData. The codec takes the
// root name from PlayerStatCodec::kRootClassName, so the two strings must stay equal.
template <>
inline constexpr std::string_view kDotNetName<PlayerStat> = "UserData+PlayerStat";

// The visitor is taken by non-const reference, so callers need a named object and not a temporary.
// Field receives the member itself, which lets a reading visitor assign to it.
template <RecordOf<SpecialBuildingStat> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("level", s.level);
  v.Field("state", s.state);
}

template <RecordOf<VillageState> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("lastCostSec", s.lastCostSec);
  v.Field("fxDirectSec", s.fxDirectSec);
  v.Field("level", s.level);
  v.Field("state", s.state);
  v.Field("noble_man_num", s.noble_man_num);
  v.Field("noble_woman_num", s.noble_woman_num);
  v.Field("worker_man_num", s.worker_man_num);
  v.Field("worker_woman_num", s.worker_woman_num);
}

template <RecordOf<AnimalState> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("nextRewardTime", s.nextRewardTime);
  v.Field("isUnlock", s.isUnlock);
  v.Field("animalSize", s.animalSize);
  v.Field("level", s.level);
  v.Field("currentExp", s.currentExp);
  v.Field("isFirstReward", s.isFirstReward);
  v.Field("isNew", s.isNew);
}

// Reached through the pyramidInfo map, so a visitor meets these lists while it is still inside a
// map entry.
template <RecordOf<PyramidInfo> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("unlockBuilding", s.unlockBuilding);
  v.Field("unlockVillage", s.unlockVillage);
  v.Field("essentialsBuilding", s.essentialsBuilding);
}

template <RecordOf<DailyQuestInfo> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("isClear", s.isClear);
  v.Field("isRewarded", s.isRewarded);
  v.Field("requestDay", s.requestDay);
}

// Runs once for each pigeon present in homingPigeonList; an empty slot there is filled without
// coming here.
template <RecordOf<HomingPigeon> R, class V>
void VisitFields(R& s, V& v) {
  v.Field("villageType", s.villageType);
  v.Field("pigeonDir", s.pigeonDir);
  v.Field("rewardGold", s.rewardGold);
  v.Field("rewardGem", s.rewardGem);
  v.Field("rewardTime", s.rewardTime);
  v.Field("rewardMinutes", s.rewardMinutes);
  v.Field("isUnlock", s.isUnlock);
}

// Follows the order of declaration in PlayerStat. A member added to the class but not listed here
// still compiles, yet is neither stored nor loaded.
template <RecordOf<PlayerStat> R, class V>
void VisitFields(R& r, V& v) {
  v.Field("specialBuildingState", r.specialBuildingState);
  v.Field("villageState", r.villageState);
  v.Field("animalState", r.animalState);
  v.Field("pyramidInfo", r.pyramidInfo);
  v.Field("currentPyramidLevel", r.currentPyramidLevel);
  v.Field("upgradeQuestList", r.upgradeQuestList);
  v.Field("buildQuestList", r.buildQuestList);
  // This map and dailyQuestCount share their key type; the value type alone decides whether a
  // visitor reads objects or plain integers.
  v.Field("todayDailyQuest", r.todayDailyQuest);
  v.Field("dailyQuestCount", r.dailyQuestCount);
  v.Field("dailyQuestDay", r.dailyQuestDay);
  v.Field("houseVillageCount", r.houseVillageCount);
  v.Field("houseTierUpCount", r.houseTierUpCount);
  v.Field("isDay", r.isDay);
  v.Field("isFirstNile", r.isFirstNile);
  v.Field("nileRewardType", r.nileRewardType);
  v.Field("nileRewardTimeStamp", r.nileRewardTimeStamp);
  v.Field("nextNileRewardTime", r.nextNileRewardTime);
  v.Field("nileRewardCount", r.nileRewardCount);
  v.Field("lastUpdateTime", r.lastUpdateTime);
  v.Field("lastSolarSec", r.lastSolarSec);
  v.Field("gameStartTime", r.gameStartTime);
  v.Field("gameEndTime", r.gameEndTime);
  // The amounts are visited as members, not through SetCurrentGold and its like, so loading a
  // record raises no events and grants no achievement.
  v.Field("currentGold", r.currentGold);
  v.Field("secGold", r.secGold);
  v.Field("currentSolar", r.currentSolar);
  v.Field("gem", r.gem);
  v.Field("isFirstGacha", r.isFirstGacha);
  v.Field("isAdsGem", r.isAdsGem);
  v.Field("lastAdsGemTime", r.lastAdsGemTime);
  v.Field("isFreeGacha", r.isFreeGacha);
  v.Field("isAdsGacha", r.isAdsGacha);
  v.Field("lastAdsGachaTime", r.lastAdsGachaTime);
  v.Field("isAutoTap", r.isAutoTap);
  v.Field("autoRemainTime", r.autoRemainTime);
  v.Field("isTutorialClear", r.isTutorialClear);
  v.Field("isGemSmallFirstBuy", r.isGemSmallFirstBuy);
  v.Field("isGemMediumFirstBuy", r.isGemMediumFirstBuy);
  v.Field("isGemLargeFirstBuy", r.isGemLargeFirstBuy);
  v.Field("isGemSpecialFirstBuy", r.isGemSpecialFirstBuy);
  v.Field("isSubscribed", r.isSubscribed);
  v.Field("nextSubscribedDay", r.nextSubscribedDay);
  v.Field("lastSubscribedDay", r.lastSubscribedDay);
  v.Field("isAchievement_LookOnMyWorks", r.isAchievement_LookOnMyWorks);
  v.Field("isAchievement_StepByStep", r.isAchievement_StepByStep);
  v.Field("isAchievement_Billionaire", r.isAchievement_Billionaire);
  v.Field("isAchievement_Millionaire", r.isAchievement_Millionaire);
  v.Field("isAchievement_KingOfLogistics", r.isAchievement_KingOfLogistics);
  v.Field("isLuxorBuff", r.isLuxorBuff);
  v.Field("luxorRemainTime", r.luxorRemainTime);
  v.Field("isFirstAutoTap", r.isFirstAutoTap);
  v.Field("isFirstLuxor", r.isFirstLuxor);
  v.Field("isAllAnimal", r.isAllAnimal);
  v.Field("isRequestReview", r.isRequestReview);
  v.Field("isVillageExplain", r.isVillageExplain);
  v.Field("isSpecialExplain", r.isSpecialExplain);
  v.Field("isPyramidExplain", r.isPyramidExplain);
  v.Field("isDormantExplain", r.isDormantExplain);
  v.Field("isAutoExplain", r.isAutoExplain);
  v.Field("isLuxorExplain", r.isLuxorExplain);
  v.Field("isNileExplain", r.isNileExplain);
  v.Field("isAnimalListExplain", r.isAnimalListExplain);
  v.Field("homingPigeonList", r.homingPigeonList);
  v.Field("isPigeonExplain", r.isPigeonExplain);
  // Reading assigns every listed field, so the class default of true holds for a new record and
  // not for one read from a stream without this field. The same goes for attendanceCount and its
  // default of 1.
  v.Field("isFirstPigeonReward", r.isFirstPigeonReward);
  v.Field("pigeonRewardCount", r.pigeonRewardCount);
  v.Field("isShopExplain", r.isShopExplain);
  v.Field("isAnimalExplain", r.isAnimalExplain);
  v.Field("adsTicketNum", r.adsTicketNum);
  v.Field("attendanceDay", r.attendanceDay);
  v.Field("attendanceCount", r.attendanceCount);
  v.Field("specialPackageAdsTime", r.specialPackageAdsTime);
}
