#include "player/PlayerStatCodec.h"

#include <string_view>
#include <utility>

#include "player/NrbfDotNet.h"
#include "player/PlayerStatReader.h"
#include "player/PlayerStatWriter.h"

using nrbf::Object;
using nrbf::Value;
using nrbf::dotnet::Builder;
using nrbf::dotnet::Fields;
using nrbf::dotnet::Problems;
using nrbf::dotnet::Type;

namespace {

// ---- the .NET types of the record's fields ----

struct Types {
  Type intType = Type::Int32();
  Type intList = Type::List(Type::Int32());
  Type ulimf = Type::Class("Ulimf");
  Type special = Type::Enum("SpecialBuildingType");
  Type village = Type::Enum("VillageType");
  Type specialList = Type::List(special);
  Type villageList = Type::List(village);
  Type specialMap = Type::Dictionary(special, Type::Class("SpecialBuildingStat"));
  Type villageMap = Type::Dictionary(village, Type::Class("VillageState"));
  Type animalMap = Type::Dictionary(Type::Enum("AnimalType"), Type::Class("AnimalState"));
  Type pyramidMap = Type::Dictionary(Type::Enum("Pyramid_Level"), Type::Class("PyramidInfo"));
  Type questMap = Type::Dictionary(Type::Enum("QuestType"), Type::Class("DailyQuestInfo"));
  Type questCountMap = Type::Dictionary(Type::Enum("QuestType"), Type::Int32());
  Type pigeonArray = Type::Array(Type::Class("HomingPigeon"));
};

const Types& T() {
  static const Types types;
  return types;
}

// ---- writing ----

class Writer {
 public:
  explicit Writer(nrbf::Document& doc) : b_(doc) {}

  Object* Root(const PlayerStat& p) {
    const Types& t = T();
    Object* root = b_.doc().NewObject(PlayerStatCodec::kRootClassName, std::string(nrbf::dotnet::kGameLibrary));
    Object& o = *root;
    b_.AddObject(o, "specialBuildingState", t.specialMap,
                 Map(p.specialBuildingState, t.specialMap, "SpecialBuildingType",
                     [&](const SpecialBuildingStat& s) { return Value(Special(s)); }));
    b_.AddObject(o, "villageState", t.villageMap,
                 Map(p.villageState, t.villageMap, "VillageType", [&](const VillageState& s) { return Value(Village(s)); }));
    b_.AddObject(o, "animalState", t.animalMap,
                 Map(p.animalState, t.animalMap, "AnimalType", [&](const AnimalState& s) { return Value(Animal(s)); }));
    b_.AddObject(o, "pyramidInfo", t.pyramidMap,
                 Map(p.pyramidInfo, t.pyramidMap, "Pyramid_Level", [&](const PyramidInfo& s) { return Value(Pyramid(s)); }));
    b_.AddEnum(o, "currentPyramidLevel", "Pyramid_Level", static_cast<int32_t>(p.currentPyramidLevel));
    b_.AddObject(o, "upgradeQuestList", t.intList, IntList(p.upgradeQuestList));
    b_.AddObject(o, "buildQuestList", t.intList, IntList(p.buildQuestList));
    b_.AddObject(o, "todayDailyQuest", t.questMap,
                 Map(p.todayDailyQuest, t.questMap, "QuestType", [&](const DailyQuestInfo& s) { return Value(Quest(s)); }));
    b_.AddObject(o, "dailyQuestCount", t.questCountMap,
                 Map(p.dailyQuestCount, t.questCountMap, "QuestType", [](int32_t n) { return Value(n); }));
    b_.AddNullableDateTime(o, "dailyQuestDay", p.dailyQuestDay);
    b_.AddInt(o, "houseVillageCount", p.houseVillageCount);
    b_.AddInt(o, "houseTierUpCount", p.houseTierUpCount);
    b_.AddBool(o, "isDay", p.isDay);
    b_.AddBool(o, "isFirstNile", p.isFirstNile);
    b_.AddEnum(o, "nileRewardType", "RewardType", static_cast<int32_t>(p.nileRewardType));
    b_.AddFloat(o, "nileRewardTimeStamp", p.nileRewardTimeStamp);
    b_.AddNullableDateTime(o, "nextNileRewardTime", p.nextNileRewardTime);
    b_.AddInt(o, "nileRewardCount", p.nileRewardCount);
    b_.AddDateTime(o, "lastUpdateTime", p.lastUpdateTime);
    b_.AddFloat(o, "lastSolarSec", p.lastSolarSec);
    b_.AddDateTime(o, "gameStartTime", p.gameStartTime);
    b_.AddDateTime(o, "gameEndTime", p.gameEndTime);
    b_.AddObject(o, "currentGold", t.ulimf, UlimfObject(p.currentGold));
    b_.AddObject(o, "secGold", t.ulimf, UlimfObject(p.secGold));
    b_.AddObject(o, "currentSolar", t.ulimf, UlimfObject(p.currentSolar));
    b_.AddInt(o, "gem", p.gem);
    b_.AddBool(o, "isFirstGacha", p.isFirstGacha);
    b_.AddBool(o, "isAdsGem", p.isAdsGem);
    b_.AddDateTime(o, "lastAdsGemTime", p.lastAdsGemTime);
    b_.AddBool(o, "isFreeGacha", p.isFreeGacha);
    b_.AddBool(o, "isAdsGacha", p.isAdsGacha);
    b_.AddDateTime(o, "lastAdsGachaTime", p.lastAdsGachaTime);
    b_.AddBool(o, "isAutoTap", p.isAutoTap);
    b_.AddFloat(o, "autoRemainTime", p.autoRemainTime);
    b_.AddBool(o, "isTutorialClear", p.isTutorialClear);
    b_.AddBool(o, "isGemSmallFirstBuy", p.isGemSmallFirstBuy);
    b_.AddBool(o, "isGemMediumFirstBuy", p.isGemMediumFirstBuy);
    b_.AddBool(o, "isGemLargeFirstBuy", p.isGemLargeFirstBuy);
    b_.AddBool(o, "isGemSpecialFirstBuy", p.isGemSpecialFirstBuy);
    b_.AddBool(o, "isSubscribed", p.isSubscribed);
    b_.AddDateTime(o, "nextSubscribedDay", p.nextSubscribedDay);
    b_.AddDateTime(o, "lastSubscribedDay", p.lastSubscribedDay);
    b_.AddBool(o, "isAchievement_LookOnMyWorks", p.isAchievement_LookOnMyWorks);
    b_.AddBool(o, "isAchievement_StepByStep", p.isAchievement_StepByStep);
    b_.AddBool(o, "isAchievement_Billionaire", p.isAchievement_Billionaire);
    b_.AddBool(o, "isAchievement_Millionaire", p.isAchievement_Millionaire);
    b_.AddBool(o, "isAchievement_KingOfLogistics", p.isAchievement_KingOfLogistics);
    b_.AddBool(o, "isLuxorBuff", p.isLuxorBuff);
    b_.AddFloat(o, "luxorRemainTime", p.luxorRemainTime);
    b_.AddBool(o, "isFirstAutoTap", p.isFirstAutoTap);
    b_.AddBool(o, "isFirstLuxor", p.isFirstLuxor);
    b_.AddBool(o, "isAllAnimal", p.isAllAnimal);
    b_.AddBool(o, "isRequestReview", p.isRequestReview);
    b_.AddBool(o, "isVillageExplain", p.isVillageExplain);
    b_.AddBool(o, "isSpecialExplain", p.isSpecialExplain);
    b_.AddBool(o, "isPyramidExplain", p.isPyramidExplain);
    b_.AddBool(o, "isDormantExplain", p.isDormantExplain);
    b_.AddBool(o, "isAutoExplain", p.isAutoExplain);
    b_.AddBool(o, "isLuxorExplain", p.isLuxorExplain);
    b_.AddBool(o, "isNileExplain", p.isNileExplain);
    b_.AddBool(o, "isAnimalListExplain", p.isAnimalListExplain);
    b_.AddObject(o, "homingPigeonList", t.pigeonArray, Pigeons(p.homingPigeonList));
    b_.AddBool(o, "isPigeonExplain", p.isPigeonExplain);
    b_.AddBool(o, "isFirstPigeonReward", p.isFirstPigeonReward);
    b_.AddInt(o, "pigeonRewardCount", p.pigeonRewardCount);
    b_.AddBool(o, "isShopExplain", p.isShopExplain);
    b_.AddBool(o, "isAnimalExplain", p.isAnimalExplain);
    b_.AddInt(o, "adsTicketNum", p.adsTicketNum);
    b_.AddNullableDateTime(o, "attendanceDay", p.attendanceDay);
    b_.AddInt(o, "attendanceCount", p.attendanceCount);
    b_.AddDateTime(o, "specialPackageAdsTime", p.specialPackageAdsTime);
    return root;
  }

 private:
  template <class K, class V, class F>
  Object* Map(const Dictionary<K, V>& map, const Type& type, std::string_view keyEnum, F&& value) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(map.Count());
    const std::string keyName(keyEnum);
    for (const auto& [k, v] : map) entries.emplace_back(b_.Enum(keyName, static_cast<int32_t>(k)), value(v));
    return b_.Dictionary(type.args()[0], type.args()[1], std::move(entries), map.Version());
  }

  Object* IntList(const std::vector<int32_t>& items) {
    std::vector<Value> values(items.begin(), items.end());
    return b_.List(T().intType, std::move(values));
  }

  // The pyramid lists are copies of arrays (new List<T>(array)): capacity = count, version 0.
  template <class E>
  Object* EnumList(const std::vector<E>& items, const Type& listType) {
    const Type& element = listType.args()[0];
    std::vector<Value> values;
    values.reserve(items.size());
    for (E e : items) values.push_back(b_.Enum(element.name(), static_cast<int32_t>(e)));
    return b_.List(element, std::move(values), static_cast<int32_t>(items.size()), 0);
  }

  Object* UlimfObject(const Ulimf& u) {
    Object* o = b_.NewClass("Ulimf");
    std::vector<Value> groups(u.intList.begin(), u.intList.end());
    b_.AddObject(*o, "intList", T().intList, b_.List(T().intType, std::move(groups)));
    b_.AddDecimal(*o, "remainder", u.remainder.ToString());
    return o;
  }

  Object* Special(const SpecialBuildingStat& s) {
    Object* o = b_.NewClass("SpecialBuildingStat");
    b_.AddInt(*o, "level", s.level);
    b_.AddEnum(*o, "state", "Building_Direction", static_cast<int32_t>(s.state));
    return o;
  }

  Object* Village(const VillageState& s) {
    Object* o = b_.NewClass("VillageState");
    b_.AddFloat(*o, "lastCostSec", s.lastCostSec);
    b_.AddFloat(*o, "fxDirectSec", s.fxDirectSec);
    b_.AddInt(*o, "level", s.level);
    b_.AddEnum(*o, "state", "Building_Direction", static_cast<int32_t>(s.state));
    b_.AddInt(*o, "noble_man_num", s.noble_man_num);
    b_.AddInt(*o, "noble_woman_num", s.noble_woman_num);
    b_.AddInt(*o, "worker_man_num", s.worker_man_num);
    b_.AddInt(*o, "worker_woman_num", s.worker_woman_num);
    return o;
  }

  Object* Animal(const AnimalState& s) {
    Object* o = b_.NewClass("AnimalState");
    b_.AddNullableDateTime(*o, "nextRewardTime", s.nextRewardTime);
    b_.AddBool(*o, "isUnlock", s.isUnlock);
    b_.AddEnum(*o, "animalSize", "AnimalSize", static_cast<int32_t>(s.animalSize));
    b_.AddInt(*o, "level", s.level);
    b_.AddInt(*o, "currentExp", s.currentExp);
    b_.AddBool(*o, "isFirstReward", s.isFirstReward);
    b_.AddBool(*o, "isNew", s.isNew);
    return o;
  }

  Object* Pyramid(const PyramidInfo& s) {
    const Types& t = T();
    Object* o = b_.NewClass("PyramidInfo");
    b_.AddObject(*o, "unlockBuilding", t.specialList, EnumList(s.unlockBuilding, t.specialList));
    b_.AddObject(*o, "unlockVillage", t.villageList, EnumList(s.unlockVillage, t.villageList));
    b_.AddObject(*o, "essentialsBuilding", t.specialList, EnumList(s.essentialsBuilding, t.specialList));
    return o;
  }

  Object* Quest(const DailyQuestInfo& s) {
    Object* o = b_.NewClass("DailyQuestInfo");
    b_.AddBool(*o, "isClear", s.isClear);
    b_.AddBool(*o, "isRewarded", s.isRewarded);
    b_.AddDateTime(*o, "requestDay", s.requestDay);
    return o;
  }

  Object* Pigeon(const HomingPigeon& s) {
    Object* o = b_.NewClass("HomingPigeon");
    b_.AddEnum(*o, "villageType", "VillageType", static_cast<int32_t>(s.villageType));
    b_.AddEnum(*o, "pigeonDir", "HomingPigeonDir", static_cast<int32_t>(s.pigeonDir));
    b_.AddObject(*o, "rewardGold", T().ulimf, UlimfObject(s.rewardGold));
    b_.AddInt(*o, "rewardGem", s.rewardGem);
    b_.AddNullableDateTime(*o, "rewardTime", s.rewardTime);
    b_.AddInt(*o, "rewardMinutes", s.rewardMinutes);
    b_.AddBool(*o, "isUnlock", s.isUnlock);
    return o;
  }

  Object* Pigeons(const std::optional<std::vector<HomingPigeon>>& list) {
    if (!list) return nullptr;
    std::vector<Value> items;
    items.reserve(list->size());
    for (const HomingPigeon& p : *list) items.emplace_back(Pigeon(p));
    return b_.Array(T().pigeonArray.args()[0], std::move(items));
  }

  Builder b_;
};

// ---- reading ----

class Reader {
 public:
  explicit Reader(Problems& p) : p_(p) {}

  void Root(const Object* obj, PlayerStat& r) {
    if (!obj || obj->isArray || obj->className != PlayerStatCodec::kRootClassName) {
      p_.Add(std::string("the stream does not hold a ") + PlayerStatCodec::kRootClassName +
             (obj && !obj->isArray ? " (found " + obj->className + ")" : ""));
      return;
    }
    Fields f(obj, p_, "PlayerStat");
    r.specialBuildingState = Map<SpecialBuildingType, SpecialBuildingStat>(
        f.Ref("specialBuildingState"), "specialBuildingState", "SpecialBuildingType",
        [&](const Value& v, const std::string& what) { return Special(Ref(v, what, "SpecialBuildingStat"), what); });
    r.villageState = Map<VillageType, VillageState>(
        f.Ref("villageState"), "villageState", "VillageType",
        [&](const Value& v, const std::string& what) { return Village(Ref(v, what, "VillageState"), what); });
    r.animalState = Map<AnimalType, AnimalState>(
        f.Ref("animalState"), "animalState", "AnimalType",
        [&](const Value& v, const std::string& what) { return Animal(Ref(v, what, "AnimalState"), what); });
    r.pyramidInfo = Map<Pyramid_Level, PyramidInfo>(
        f.Ref("pyramidInfo"), "pyramidInfo", "Pyramid_Level",
        [&](const Value& v, const std::string& what) { return Pyramid(Ref(v, what, "PyramidInfo"), what); });
    r.currentPyramidLevel = static_cast<Pyramid_Level>(f.Enum("currentPyramidLevel"));
    r.upgradeQuestList = IntList(f.Ref("upgradeQuestList"), "upgradeQuestList");
    r.buildQuestList = IntList(f.Ref("buildQuestList"), "buildQuestList");
    r.todayDailyQuest = Map<QuestType, DailyQuestInfo>(
        f.Ref("todayDailyQuest"), "todayDailyQuest", "QuestType",
        [&](const Value& v, const std::string& what) { return Quest(Ref(v, what, "DailyQuestInfo"), what); });
    r.dailyQuestCount = Map<QuestType, int32_t>(
        f.Ref("dailyQuestCount"), "dailyQuestCount", "QuestType",
        [&](const Value& v, const std::string& what) { return nrbf::dotnet::ToInt(v, p_, what); });
    r.dailyQuestDay = f.NullableDateTime("dailyQuestDay");
    r.houseVillageCount = f.Int("houseVillageCount");
    r.houseTierUpCount = f.Int("houseTierUpCount");
    r.isDay = f.Bool("isDay");
    r.isFirstNile = f.Bool("isFirstNile");
    r.nileRewardType = static_cast<RewardType>(f.Enum("nileRewardType"));
    r.nileRewardTimeStamp = f.Float("nileRewardTimeStamp");
    r.nextNileRewardTime = f.NullableDateTime("nextNileRewardTime");
    r.nileRewardCount = f.Int("nileRewardCount");
    r.lastUpdateTime = f.DateTime("lastUpdateTime");
    r.lastSolarSec = f.Float("lastSolarSec");
    r.gameStartTime = f.DateTime("gameStartTime");
    r.gameEndTime = f.DateTime("gameEndTime");
    r.currentGold = UlimfValue(f.Ref("currentGold"), "currentGold");
    r.secGold = UlimfValue(f.Ref("secGold"), "secGold");
    r.currentSolar = UlimfValue(f.Ref("currentSolar"), "currentSolar");
    r.gem = f.Int("gem");
    r.isFirstGacha = f.Bool("isFirstGacha");
    r.isAdsGem = f.Bool("isAdsGem");
    r.lastAdsGemTime = f.DateTime("lastAdsGemTime");
    r.isFreeGacha = f.Bool("isFreeGacha");
    r.isAdsGacha = f.Bool("isAdsGacha");
    r.lastAdsGachaTime = f.DateTime("lastAdsGachaTime");
    r.isAutoTap = f.Bool("isAutoTap");
    r.autoRemainTime = f.Float("autoRemainTime");
    r.isTutorialClear = f.Bool("isTutorialClear");
    r.isGemSmallFirstBuy = f.Bool("isGemSmallFirstBuy");
    r.isGemMediumFirstBuy = f.Bool("isGemMediumFirstBuy");
    r.isGemLargeFirstBuy = f.Bool("isGemLargeFirstBuy");
    r.isGemSpecialFirstBuy = f.Bool("isGemSpecialFirstBuy");
    r.isSubscribed = f.Bool("isSubscribed");
    r.nextSubscribedDay = f.DateTime("nextSubscribedDay");
    r.lastSubscribedDay = f.DateTime("lastSubscribedDay");
    r.isAchievement_LookOnMyWorks = f.Bool("isAchievement_LookOnMyWorks");
    r.isAchievement_StepByStep = f.Bool("isAchievement_StepByStep");
    r.isAchievement_Billionaire = f.Bool("isAchievement_Billionaire");
    r.isAchievement_Millionaire = f.Bool("isAchievement_Millionaire");
    r.isAchievement_KingOfLogistics = f.Bool("isAchievement_KingOfLogistics");
    r.isLuxorBuff = f.Bool("isLuxorBuff");
    r.luxorRemainTime = f.Float("luxorRemainTime");
    r.isFirstAutoTap = f.Bool("isFirstAutoTap");
    r.isFirstLuxor = f.Bool("isFirstLuxor");
    r.isAllAnimal = f.Bool("isAllAnimal");
    r.isRequestReview = f.Bool("isRequestReview");
    r.isVillageExplain = f.Bool("isVillageExplain");
    r.isSpecialExplain = f.Bool("isSpecialExplain");
    r.isPyramidExplain = f.Bool("isPyramidExplain");
    r.isDormantExplain = f.Bool("isDormantExplain");
    r.isAutoExplain = f.Bool("isAutoExplain");
    r.isLuxorExplain = f.Bool("isLuxorExplain");
    r.isNileExplain = f.Bool("isNileExplain");
    r.isAnimalListExplain = f.Bool("isAnimalListExplain");
    r.homingPigeonList = Pigeons(f.Ref("homingPigeonList"));
    r.isPigeonExplain = f.Bool("isPigeonExplain");
    r.isFirstPigeonReward = f.Bool("isFirstPigeonReward");
    r.pigeonRewardCount = f.Int("pigeonRewardCount");
    r.isShopExplain = f.Bool("isShopExplain");
    r.isAnimalExplain = f.Bool("isAnimalExplain");
    r.adsTicketNum = f.Int("adsTicketNum");
    r.attendanceDay = f.NullableDateTime("attendanceDay");
    r.attendanceCount = f.Int("attendanceCount");
    r.specialPackageAdsTime = f.DateTime("specialPackageAdsTime");
  }

 private:
  // A class instance of the game library with this name; nullptr (and a problem) otherwise.
  const Object* Ref(const Value& v, const std::string& what, std::string_view className) {
    const Object* o = nrbf::dotnet::ToObject(v, p_, what);
    if (!p_.ok()) return nullptr;
    if (!o) {
      p_.Add(what + ": null where a " + std::string(className) + " must be");
      return nullptr;
    }
    if (o->isArray || o->className != className) {
      p_.Add(what + ": expected a " + std::string(className) + ", found " + (o->isArray ? "an array" : o->className));
      return nullptr;
    }
    return o;
  }

  bool Budget(size_t n, const std::string& what) {
    items_ += n;
    if (items_ <= PlayerStatCodec::kMaxTotalItems) return true;
    p_.Add(what + ": the record holds more than " + std::to_string(PlayerStatCodec::kMaxTotalItems) + " items in all");
    return false;
  }

  bool IsCollection(const Object* o, std::string_view prefix, const std::string& what) {
    if (!o) return false;
    if (o->isArray || o->className.rfind(prefix, 0) != 0) {
      p_.Add(what + ": expected a " + std::string(prefix) + ", found " + (o->isArray ? "an array" : o->className));
      return false;
    }
    return true;
  }

  // A null or absent map reads as an empty one: nothing in the game could use a missing map.
  template <class K, class V, class F>
  Dictionary<K, V> Map(const Object* dict, const std::string& what, std::string_view keyEnum, F&& value) {
    Dictionary<K, V> out;
    if (!p_.ok() || !IsCollection(dict, "System.Collections.Generic.Dictionary`2[[", what)) return out;
    auto entries = nrbf::dotnet::DictionaryEntries(dict, p_, what);
    if (!p_.ok()) return out;
    if (entries.size() > PlayerStatCodec::kMaxMapEntries) {
      p_.Add(what + ": " + std::to_string(entries.size()) + " entries is more than a record can hold");
      return out;
    }
    if (!Budget(entries.size(), what)) return out;
    for (size_t i = 0; i < entries.size() && p_.ok(); ++i) {
      const std::string at = what + "[" + std::to_string(i) + "]";
      int32_t key = EnumValue(entries[i].first, at + ".key", keyEnum);
      V v = value(entries[i].second, at + ".value");
      if (!p_.ok()) break;
      if (!out.Add(static_cast<K>(key), std::move(v))) p_.Add(what + ": key " + std::to_string(key) + " appears twice");
    }
    if (const Value* version = dict->Get("Version")) out.SetVersion(nrbf::dotnet::ToInt(*version, p_, what + ".Version"));
    return out;
  }

  // An enum record of the named type, or a plain Int32 as other writers may keep it.
  int32_t EnumValue(const Value& v, const std::string& what, std::string_view enumName) {
    if (const Object* o = v.AsObject(); o && !o->isArray && o->className != enumName) {
      p_.Add(what + ": expected a " + std::string(enumName) + ", found " + o->className);
      return 0;
    }
    return nrbf::dotnet::ToEnum(v, p_, what);
  }

  std::vector<Value> Items(const Object* list, const std::string& what) {
    if (!p_.ok() || !IsCollection(list, "System.Collections.Generic.List`1[[", what)) return {};
    auto items = nrbf::dotnet::ListItems(list, p_, what);
    if (items.size() > PlayerStatCodec::kMaxListItems) {
      p_.Add(what + ": " + std::to_string(items.size()) + " items is more than a record can hold");
      return {};
    }
    if (!Budget(items.size(), what)) return {};
    return items;
  }

  std::vector<int32_t> IntList(const Object* list, const std::string& what) {
    std::vector<int32_t> out;
    auto items = Items(list, what);
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      out.push_back(nrbf::dotnet::ToInt(items[i], p_, what + "[" + std::to_string(i) + "]"));
    return out;
  }

  template <class E>
  std::vector<E> EnumList(const Object* list, const std::string& what, std::string_view enumName) {
    std::vector<E> out;
    auto items = Items(list, what);
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      out.push_back(static_cast<E>(EnumValue(items[i], what + "[" + std::to_string(i) + "]", enumName)));
    return out;
  }

  // A null amount reads as zero, as a field that was never set.
  Ulimf UlimfValue(const Object* o, const std::string& what) {
    Ulimf u;
    if (!p_.ok() || !o) return u;
    if (o->isArray || o->className != "Ulimf") {
      p_.Add(what + ": expected a Ulimf, found " + (o->isArray ? "an array" : o->className));
      return u;
    }
    Fields f(o, p_, what);
    const Object* list = f.Ref("intList");
    std::string text = f.Decimal("remainder");
    auto items = Items(list, what + ".intList");
    if (!p_.ok()) return u;
    if (items.size() > PlayerStatCodec::kMaxUlimfGroups) {
      p_.Add(what + ".intList: too many digit groups");
      return u;
    }
    u.intList.clear();
    for (size_t i = 0; i < items.size() && p_.ok(); ++i)
      u.intList.push_back(nrbf::dotnet::ToInt(items[i], p_, what + ".intList[" + std::to_string(i) + "]"));
    if (!list) u.intList.push_back(0);  // no list at all: the zero the game would have made
    std::optional<Decimal> rem = Decimal::TryParse(text);
    if (!rem) {
      p_.Add(what + ".remainder: \"" + text.substr(0, 40) + "\" is not a decimal");
      return u;
    }
    u.remainder = *rem;
    return u;
  }

  SpecialBuildingStat Special(const Object* o, const std::string& what) {
    SpecialBuildingStat s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.level = f.Int("level");
    s.state = static_cast<Building_Direction>(f.Enum("state"));
    return s;
  }

  VillageState Village(const Object* o, const std::string& what) {
    VillageState s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.lastCostSec = f.Float("lastCostSec");
    s.fxDirectSec = f.Float("fxDirectSec");
    s.level = f.Int("level");
    s.state = static_cast<Building_Direction>(f.Enum("state"));
    s.noble_man_num = f.Int("noble_man_num");
    s.noble_woman_num = f.Int("noble_woman_num");
    s.worker_man_num = f.Int("worker_man_num");
    s.worker_woman_num = f.Int("worker_woman_num");
    return s;
  }

  AnimalState Animal(const Object* o, const std::string& what) {
    AnimalState s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.nextRewardTime = f.NullableDateTime("nextRewardTime");
    s.isUnlock = f.Bool("isUnlock");
    s.animalSize = static_cast<AnimalSize>(f.Enum("animalSize"));
    s.level = f.Int("level");
    s.currentExp = f.Int("currentExp");
    s.isFirstReward = f.Bool("isFirstReward");
    s.isNew = f.Bool("isNew");
    return s;
  }

  PyramidInfo Pyramid(const Object* o, const std::string& what) {
    PyramidInfo s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.unlockBuilding = EnumList<SpecialBuildingType>(f.Ref("unlockBuilding"), what + ".unlockBuilding", "SpecialBuildingType");
    s.unlockVillage = EnumList<VillageType>(f.Ref("unlockVillage"), what + ".unlockVillage", "VillageType");
    s.essentialsBuilding =
        EnumList<SpecialBuildingType>(f.Ref("essentialsBuilding"), what + ".essentialsBuilding", "SpecialBuildingType");
    return s;
  }

  DailyQuestInfo Quest(const Object* o, const std::string& what) {
    DailyQuestInfo s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.isClear = f.Bool("isClear");
    s.isRewarded = f.Bool("isRewarded");
    s.requestDay = f.DateTime("requestDay");
    return s;
  }

  HomingPigeon Pigeon(const Object* o, const std::string& what) {
    HomingPigeon s;
    if (!o) return s;
    Fields f(o, p_, what);
    s.villageType = static_cast<VillageType>(f.Enum("villageType"));
    s.pigeonDir = static_cast<HomingPigeonDir>(f.Enum("pigeonDir"));
    s.rewardGold = UlimfValue(f.Ref("rewardGold"), what + ".rewardGold");
    s.rewardGem = f.Int("rewardGem");
    s.rewardTime = f.NullableDateTime("rewardTime");
    s.rewardMinutes = f.Int("rewardMinutes");
    s.isUnlock = f.Bool("isUnlock");
    return s;
  }

  std::optional<std::vector<HomingPigeon>> Pigeons(const Object* arr) {
    if (!p_.ok() || !arr) return std::nullopt;
    if (!arr->isArray) {
      p_.Add("homingPigeonList: expected an array, found " + arr->className);
      return std::nullopt;
    }
    auto items = nrbf::dotnet::ArrayItems(arr, p_, "homingPigeonList");
    if (items.size() > PlayerStatCodec::kMaxPigeons) {
      p_.Add("homingPigeonList: " + std::to_string(items.size()) + " pigeons is more than a record can hold");
      return std::nullopt;
    }
    if (!Budget(items.size(), "homingPigeonList")) return std::nullopt;
    std::vector<HomingPigeon> out;
    out.reserve(items.size());
    for (size_t i = 0; i < items.size() && p_.ok(); ++i) {
      const std::string what = "homingPigeonList[" + std::to_string(i) + "]";
      out.push_back(Pigeon(Ref(items[i], what, "HomingPigeon"), what));
    }
    return out;
  }

  Problems& p_;
  size_t items_ = 0;
};

}  // namespace

nrbf::Document PlayerStatCodec::ToDocument(const PlayerStat& record) {
  nrbf::Document doc;
  Writer w(doc);
  doc.root = w.Root(record);
  return doc;
}

PlayerStatCodec::Decoded PlayerStatCodec::FromDocument(const nrbf::Document& doc) {
  Decoded out;
  Problems problems;
  auto record = std::make_unique<PlayerStat>();
  Reader(problems).Root(doc.root, *record);
  if (!problems.ok()) {
    out.error = problems.first();
    return out;
  }
  out.record = std::move(record);
  return out;
}

std::vector<uint8_t> PlayerStatCodec::Encode(const PlayerStat& record, std::string* /*error*/) {
  // The direct writer gives the bytes nrbf::Write(ToDocument(record)) gives, without the document.
  return PlayerStatWriter::Write(record);
}

PlayerStatCodec::Decoded PlayerStatCodec::Decode(std::span<const uint8_t> bytes) {
  // The lean reader takes every record shaped as ours are; anything else, and every fault, is
  // read the general way, which also names what is wrong.
  if (std::unique_ptr<PlayerStat> fast = PlayerStatReader::Read(bytes)) {
    Decoded out;
    out.record = std::move(fast);
    return out;
  }
  return DecodeGeneral(bytes);
}

PlayerStatCodec::Decoded PlayerStatCodec::DecodeGeneral(std::span<const uint8_t> bytes) {
  auto doc = nrbf::Read(bytes);
  if (!doc) {
    Decoded out;
    out.error = doc.error().message + " (at byte " + std::to_string(doc.error().offset) + ")";
    return out;
  }
  return FromDocument(doc.value());
}
