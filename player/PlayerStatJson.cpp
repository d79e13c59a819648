#include "player/PlayerStatJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class Out {
 public:
  std::string s;

  void Int(int64_t v) { s += std::to_string(v); }
  void Bool(bool v) { s += v ? "true" : "false"; }
  void Float(float v) { s += PlayerStatJson::FloatText(v); }
  template <class E>
  void Enum(E e) {
    Int(static_cast<int32_t>(e));
  }
  void Date(const DateTime& d) {
    const uint64_t raw = d.ToBinaryRaw();
    s += "{\"ticks\":";
    s += std::to_string(raw & 0x3FFF'FFFF'FFFF'FFFFULL);
    s += ",\"kind\":";
    s += std::to_string(raw >> 62);
    s += '}';
  }
  void Date(const std::optional<DateTime>& d) {
    if (d) Date(*d);
    else s += "null";
  }
  void Amount(const Ulimf& u) {
    s += "{\"intList\":[";
    for (size_t i = 0; i < u.intList.size(); ++i) {
      if (i) s += ',';
      Int(u.intList[i]);
    }
    s += "],\"remainder\":\"";
    s += u.remainder.ToString();
    s += "\"}";
  }
  template <class T, class F>
  void List(const std::vector<T>& items, F&& each) {
    s += '[';
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) s += ',';
      each(items[i]);
    }
    s += ']';
  }
  template <class K, class V, class F>
  void Map(const Dictionary<K, V>& map, F&& value) {
    s += '[';
    bool first = true;
    for (const auto& [k, v] : map) {
      if (!first) s += ',';
      first = false;
      s += '[';
      Enum(k);
      s += ',';
      value(v);
      s += ']';
    }
    s += ']';
  }
  // Starts a field: the separator, the quoted name and the colon.
  Out& F(const char* name) {
    if (!s.empty() && s.back() != '{') s += ',';
    s += '"';
    s += name;
    s += "\":";
    return *this;
  }
  void Open() { s += '{'; }
  void Close() { s += '}'; }
};

void Special(Out& o, const SpecialBuildingStat& v) {
  o.Open();
  o.F("level").Int(v.level);
  o.F("state").Enum(v.state);
  o.Close();
}

void Village(Out& o, const VillageState& v) {
  o.Open();
  o.F("lastCostSec").Float(v.lastCostSec);
  o.F("fxDirectSec").Float(v.fxDirectSec);
  o.F("level").Int(v.level);
  o.F("state").Enum(v.state);
  o.F("noble_man_num").Int(v.noble_man_num);
  o.F("noble_woman_num").Int(v.noble_woman_num);
  o.F("worker_man_num").Int(v.worker_man_num);
  o.F("worker_woman_num").Int(v.worker_woman_num);
  o.Close();
}

void Animal(Out& o, const AnimalState& v) {
  o.Open();
  o.F("nextRewardTime").Date(v.nextRewardTime);
  o.F("isUnlock").Bool(v.isUnlock);
  o.F("animalSize").Enum(v.animalSize);
  o.F("level").Int(v.level);
  o.F("currentExp").Int(v.currentExp);
  o.F("isFirstReward").Bool(v.isFirstReward);
  o.F("isNew").Bool(v.isNew);
  o.Close();
}

template <class E>
void EnumList(Out& o, const std::vector<E>& list) {
  o.List(list, [&](E e) { o.Enum(e); });
}

void Pyramid(Out& o, const PyramidInfo& v) {
  o.Open();
  o.F("unlockBuilding");
  EnumList(o, v.unlockBuilding);
  o.F("unlockVillage");
  EnumList(o, v.unlockVillage);
  o.F("essentialsBuilding");
  EnumList(o, v.essentialsBuilding);
  o.Close();
}

void Quest(Out& o, const DailyQuestInfo& v) {
  o.Open();
  o.F("isClear").Bool(v.isClear);
  o.F("isRewarded").Bool(v.isRewarded);
  o.F("requestDay").Date(v.requestDay);
  o.Close();
}

void Pigeon(Out& o, const HomingPigeon& v) {
  o.Open();
  o.F("villageType").Enum(v.villageType);
  o.F("pigeonDir").Enum(v.pigeonDir);
  o.F("rewardGold").Amount(v.rewardGold);
  o.F("rewardGem").Int(v.rewardGem);
  o.F("rewardTime").Date(v.rewardTime);
  o.F("rewardMinutes").Int(v.rewardMinutes);
  o.F("isUnlock").Bool(v.isUnlock);
  o.Close();
}

}  // namespace

std::string PlayerStatJson::FloatText(float f) {
  if (std::isnan(f)) return "\"NaN\"";
  if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  if (f == 0) return std::signbit(f) ? "-0" : "0";
  char buf[48];
  for (int n = 1; n <= 9; ++n) {
    std::snprintf(buf, sizeof buf, "%.*G", n, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

std::string PlayerStatJson::ToJson(const PlayerStat& p) {
  Out o;
  o.s.reserve(8192);
  o.Open();
  o.F("specialBuildingState").Map(p.specialBuildingState, [&](const SpecialBuildingStat& v) { Special(o, v); });
  o.F("villageState").Map(p.villageState, [&](const VillageState& v) { Village(o, v); });
  o.F("animalState").Map(p.animalState, [&](const AnimalState& v) { Animal(o, v); });
  o.F("pyramidInfo").Map(p.pyramidInfo, [&](const PyramidInfo& v) { Pyramid(o, v); });
  o.F("currentPyramidLevel").Enum(p.currentPyramidLevel);
  o.F("upgradeQuestList").List(p.upgradeQuestList, [&](int32_t v) { o.Int(v); });
  o.F("buildQuestList").List(p.buildQuestList, [&](int32_t v) { o.Int(v); });
  o.F("todayDailyQuest").Map(p.todayDailyQuest, [&](const DailyQuestInfo& v) { Quest(o, v); });
  o.F("dailyQuestCount").Map(p.dailyQuestCount, [&](int32_t v) { o.Int(v); });
  o.F("dailyQuestDay").Date(p.dailyQuestDay);
  o.F("houseVillageCount").Int(p.houseVillageCount);
  o.F("houseTierUpCount").Int(p.houseTierUpCount);
  o.F("isDay").Bool(p.isDay);
  o.F("isFirstNile").Bool(p.isFirstNile);
  o.F("nileRewardType").Enum(p.nileRewardType);
  o.F("nileRewardTimeStamp").Float(p.nileRewardTimeStamp);
  o.F("nextNileRewardTime").Date(p.nextNileRewardTime);
  o.F("nileRewardCount").Int(p.nileRewardCount);
  o.F("lastUpdateTime").Date(p.lastUpdateTime);
  o.F("lastSolarSec").Float(p.lastSolarSec);
  o.F("gameStartTime").Date(p.gameStartTime);
  o.F("gameEndTime").Date(p.gameEndTime);
  o.F("currentGold").Amount(p.currentGold);
  o.F("secGold").Amount(p.secGold);
  o.F("currentSolar").Amount(p.currentSolar);
  o.F("gem").Int(p.gem);
  o.F("isFirstGacha").Bool(p.isFirstGacha);
  o.F("isAdsGem").Bool(p.isAdsGem);
  o.F("lastAdsGemTime").Date(p.lastAdsGemTime);
  o.F("isFreeGacha").Bool(p.isFreeGacha);
  o.F("isAdsGacha").Bool(p.isAdsGacha);
  o.F("lastAdsGachaTime").Date(p.lastAdsGachaTime);
  o.F("isAutoTap").Bool(p.isAutoTap);
  o.F("autoRemainTime").Float(p.autoRemainTime);
  o.F("isTutorialClear").Bool(p.isTutorialClear);
  o.F("isGemSmallFirstBuy").Bool(p.isGemSmallFirstBuy);
  o.F("isGemMediumFirstBuy").Bool(p.isGemMediumFirstBuy);
  o.F("isGemLargeFirstBuy").Bool(p.isGemLargeFirstBuy);
  o.F("isGemSpecialFirstBuy").Bool(p.isGemSpecialFirstBuy);
  o.F("isSubscribed").Bool(p.isSubscribed);
  o.F("nextSubscribedDay").Date(p.nextSubscribedDay);
  o.F("lastSubscribedDay").Date(p.lastSubscribedDay);
  o.F("isAchievement_LookOnMyWorks").Bool(p.isAchievement_LookOnMyWorks);
  o.F("isAchievement_StepByStep").Bool(p.isAchievement_StepByStep);
  o.F("isAchievement_Billionaire").Bool(p.isAchievement_Billionaire);
  o.F("isAchievement_Millionaire").Bool(p.isAchievement_Millionaire);
  o.F("isAchievement_KingOfLogistics").Bool(p.isAchievement_KingOfLogistics);
  o.F("isLuxorBuff").Bool(p.isLuxorBuff);
  o.F("luxorRemainTime").Float(p.luxorRemainTime);
  o.F("isFirstAutoTap").Bool(p.isFirstAutoTap);
  o.F("isFirstLuxor").Bool(p.isFirstLuxor);
  o.F("isAllAnimal").Bool(p.isAllAnimal);
  o.F("isRequestReview").Bool(p.isRequestReview);
  o.F("isVillageExplain").Bool(p.isVillageExplain);
  o.F("isSpecialExplain").Bool(p.isSpecialExplain);
  o.F("isPyramidExplain").Bool(p.isPyramidExplain);
  o.F("isDormantExplain").Bool(p.isDormantExplain);
  o.F("isAutoExplain").Bool(p.isAutoExplain);
  o.F("isLuxorExplain").Bool(p.isLuxorExplain);
  o.F("isNileExplain").Bool(p.isNileExplain);
  o.F("isAnimalListExplain").Bool(p.isAnimalListExplain);
  o.F("homingPigeonList");
  if (p.homingPigeonList) o.List(*p.homingPigeonList, [&](const HomingPigeon& v) { Pigeon(o, v); });
  else o.s += "null";
  o.F("isPigeonExplain").Bool(p.isPigeonExplain);
  o.F("isFirstPigeonReward").Bool(p.isFirstPigeonReward);
  o.F("pigeonRewardCount").Int(p.pigeonRewardCount);
  o.F("isShopExplain").Bool(p.isShopExplain);
  o.F("isAnimalExplain").Bool(p.isAnimalExplain);
  o.F("adsTicketNum").Int(p.adsTicketNum);
  o.F("attendanceDay").Date(p.attendanceDay);
  o.F("attendanceCount").Int(p.attendanceCount);
  o.F("specialPackageAdsTime").Date(p.specialPackageAdsTime);
  o.Close();
  return o.s;
}
