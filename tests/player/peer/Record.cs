// The player record as the shipped game declares it: class names, field names, field order and
// types are the stored format, so they must stay exactly as they are. Built into an assembly
// named "Assembly-CSharp" like the game's own scripts. OLD_RECORD builds the record as older
// versions had it (the last three fields missing).
using System;
using System.Collections.Generic;

public enum SpecialBuildingType { None = -1, PigeonHouse = 0, Hotel, TutankHamen, Store, LuxorTemple, AbuSimbel, Bank, Eduf, Karnak, Sphinx, Ra, Count }
public enum VillageType { None = -1, Neo_Abydos = 0, Luxor, Elephantine, Memphis, Nekhen, Iunu, Shedet, Akhetaten, Zawty, Khemri, Count }
public enum AnimalType { None = -1, Cat = 0, Cow, Dog_GreatDane, Wolf, Horse, Giraffe, Elephant, Crocodile, Count }
public enum AnimalSize { Small = 0, Normal, Big }
public enum RewardType { None = 0, Gold, Solar, Gem, Opet, Auto, Ticket }
public enum Building_Direction { Lock = 0, Buildable, Build_Complete }
public enum Pyramid_Level { None = -1, Pyramid_Level_1 = 0, Pyramid_Level_2, Pyramid_Level_3, Pyramid_Level_4, Pyramid_Level_5, Pyramid_Level_6, Pyramid_Level_7, Pyramid_Level_8, Count }
public enum QuestType { Daily_Upgrade = 0, Daily_Gacha, Daily_Animal, Daily_Nile, Daily_Offline, Daily_AutoTap, Daily_ManualTap, Daily_Festival, Daily_Capture, Daily_Complete, Pyramid_Upgrade, Special_Build, Village_Build, Special_Upgrade, Village_Add_Level }
public enum HomingPigeonDir { None = 0, Send, Reward }

[Serializable]
public class Ulimf {
  public List<int> intList;
  public decimal remainder;
  public Ulimf() { intList = new List<int>(); intList.Add(0); remainder = 0m; }
  public Ulimf(int[] groups, decimal rem) {
    intList = new List<int>();
    foreach (int g in groups) intList.Add(g);
    remainder = rem;
  }
}

[Serializable]
public class SpecialBuildingStat {
  public int level;
  public Building_Direction state;
  public SpecialBuildingStat() { level = 1; state = Building_Direction.Lock; }
}

[Serializable]
public class VillageState {
  public float lastCostSec;
  public float fxDirectSec;
  public int level;
  public Building_Direction state;
  public int noble_man_num;
  public int noble_woman_num;
  public int worker_man_num;
  public int worker_woman_num;
  public VillageState() { level = 1; state = Building_Direction.Lock; }
}

[Serializable]
public class AnimalState {
  public DateTime? nextRewardTime;
  public bool isUnlock;
  public AnimalSize animalSize;
  public int level;
  public int currentExp;
  public bool isFirstReward;
  public bool isNew;
  public AnimalState() : this(AnimalSize.Small) {}
  public AnimalState(AnimalSize size) { animalSize = size; level = 1; isFirstReward = true; }
}

[Serializable]
public class PyramidInfo {
  public List<SpecialBuildingType> unlockBuilding;
  public List<VillageType> unlockVillage;
  public List<SpecialBuildingType> essentialsBuilding;
  public PyramidInfo(SpecialBuildingType[] unlock, VillageType[] village, SpecialBuildingType[] essentials) {
    unlockBuilding = new List<SpecialBuildingType>(unlock);
    unlockVillage = new List<VillageType>(village);
    essentialsBuilding = new List<SpecialBuildingType>(essentials);
  }
}

[Serializable]
public class DailyQuestInfo {
  public bool isClear;
  public bool isRewarded;
  public DateTime requestDay;
  public DailyQuestInfo(DateTime day) { requestDay = day; }
}

[Serializable]
public class HomingPigeon {
  public VillageType villageType;
  public HomingPigeonDir pigeonDir;
  public Ulimf rewardGold;
  public int rewardGem;
  public DateTime? rewardTime;
  public int rewardMinutes;
  public bool isUnlock;
  public HomingPigeon(bool unlock) {
    villageType = VillageType.None;
    pigeonDir = HomingPigeonDir.None;
    rewardGold = new Ulimf();
    isUnlock = unlock;
  }
}

public static class UserData {
  [Serializable]
  public class PlayerStat {
    public Dictionary<SpecialBuildingType, SpecialBuildingStat> specialBuildingState;
    public Dictionary<VillageType, VillageState> villageState;
    public Dictionary<AnimalType, AnimalState> animalState;
    public Dictionary<Pyramid_Level, PyramidInfo> pyramidInfo;
    public Pyramid_Level currentPyramidLevel;
    public List<int> upgradeQuestList;
    public List<int> buildQuestList;
    public Dictionary<QuestType, DailyQuestInfo> todayDailyQuest;
    public Dictionary<QuestType, int> dailyQuestCount;
    public DateTime? dailyQuestDay;
    public int houseVillageCount;
    public int houseTierUpCount;
    public bool isDay;
    public bool isFirstNile;
    public RewardType nileRewardType;
    public float nileRewardTimeStamp;
    public DateTime? nextNileRewardTime;
    public int nileRewardCount;
    public DateTime lastUpdateTime;
    public float lastSolarSec;
    public DateTime gameStartTime;
    public DateTime gameEndTime;
    public Ulimf currentGold;
    public Ulimf secGold;
    public Ulimf currentSolar;
    public int gem;
    public bool isFirstGacha;
    public bool isAdsGem;
    public DateTime lastAdsGemTime;
    public bool isFreeGacha;
    public bool isAdsGacha;
    public DateTime lastAdsGachaTime;
    public bool isAutoTap;
    public float autoRemainTime;
    public bool isTutorialClear;
    public bool isGemSmallFirstBuy;
    public bool isGemMediumFirstBuy;
    public bool isGemLargeFirstBuy;
    public bool isGemSpecialFirstBuy;
    public bool isSubscribed;
    public DateTime nextSubscribedDay;
    public DateTime lastSubscribedDay;
    public bool isAchievement_LookOnMyWorks;
    public bool isAchievement_StepByStep;
    public bool isAchievement_Billionaire;
    public bool isAchievement_Millionaire;
    public bool isAchievement_KingOfLogistics;
    public bool isLuxorBuff;
    public float luxorRemainTime;
    public bool isFirstAutoTap;
    public bool isFirstLuxor;
    public bool isAllAnimal;
    public bool isRequestReview;
    public bool isVillageExplain;
    public bool isSpecialExplain;
    public bool isPyramidExplain;
    public bool isDormantExplain;
    public bool isAutoExplain;
    public bool isLuxorExplain;
    public bool isNileExplain;
    public bool isAnimalListExplain;
    public HomingPigeon[] homingPigeonList;
    public bool isPigeonExplain;
    public bool isFirstPigeonReward = true;
    public int pigeonRewardCount;
    public bool isShopExplain;
    public bool isAnimalExplain;
    public int adsTicketNum;
#if !OLD_RECORD
    public DateTime? attendanceDay;
    public int attendanceCount = 1;
    public DateTime specialPackageAdsTime;
#endif
  }

  public static PlayerStat playerData;

  // A brand-new record, in the order the game builds it; "now" is passed in so records are repeatable.
  public static PlayerStat Initialize(DateTime now) {
    var p = new PlayerStat();
    playerData = p;
    p.currentPyramidLevel = Pyramid_Level.Pyramid_Level_1;
    p.currentGold = new Ulimf();
    p.secGold = new Ulimf();
    p.currentSolar = new Ulimf();
    p.gem = 0;
    p.dailyQuestCount = new Dictionary<QuestType, int>();
    foreach (var q in new[] { QuestType.Daily_Upgrade, QuestType.Daily_Gacha, QuestType.Daily_Animal, QuestType.Daily_Nile,
                              QuestType.Daily_Offline, QuestType.Daily_AutoTap, QuestType.Daily_ManualTap,
                              QuestType.Daily_Festival, QuestType.Daily_Complete, QuestType.Daily_Capture })
      p.dailyQuestCount.Add(q, 0);
    p.isFirstGacha = true;
    p.buildQuestList = new List<int>();
    p.buildQuestList.Add(0);
    p.upgradeQuestList = new List<int>();
    p.todayDailyQuest = new Dictionary<QuestType, DailyQuestInfo>();
    p.isDay = true;
    p.lastUpdateTime = now - new TimeSpan(0, 0, 1, 25);
    p.lastSolarSec = 0;
    p.isFirstNile = true;
    p.nileRewardType = RewardType.None;
    p.nileRewardCount = 0;
    p.isAdsGem = true;
    p.houseVillageCount = 1;
    p.houseTierUpCount = 0;
    p.lastAdsGemTime = new DateTime();
    p.isFreeGacha = false;
    p.isAdsGacha = true;
    p.lastAdsGachaTime = new DateTime();
    p.isAutoTap = false;
    p.gameStartTime = now.Date;
    p.gameEndTime = new DateTime();
    p.specialBuildingState = new Dictionary<SpecialBuildingType, SpecialBuildingStat>();
    for (var t = SpecialBuildingType.PigeonHouse; t <= SpecialBuildingType.Ra; t++)
      p.specialBuildingState.Add(t, new SpecialBuildingStat());
    p.villageState = new Dictionary<VillageType, VillageState>();
    for (var v = VillageType.Neo_Abydos; v <= VillageType.Khemri; v++)
      p.villageState.Add(v, new VillageState());
    p.villageState[VillageType.Neo_Abydos].state = Building_Direction.Buildable;
    p.animalState = new Dictionary<AnimalType, AnimalState>();
    var sizes = new[] { AnimalSize.Small, AnimalSize.Small, AnimalSize.Small, AnimalSize.Normal, AnimalSize.Normal,
                        AnimalSize.Big, AnimalSize.Big, AnimalSize.Big };
    for (var a = AnimalType.Cat; a <= AnimalType.Crocodile; a++)
      p.animalState.Add(a, new AnimalState(sizes[(int)a]));
    var S = new Func<SpecialBuildingType[], SpecialBuildingType[]>(x => x);
    var V = new Func<VillageType[], VillageType[]>(x => x);
    p.pyramidInfo = new Dictionary<Pyramid_Level, PyramidInfo>();
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_1, new PyramidInfo(
        S(new[] { SpecialBuildingType.PigeonHouse, SpecialBuildingType.Store }),
        V(new[] { VillageType.Neo_Abydos, VillageType.Luxor }), new SpecialBuildingType[0]));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_2, new PyramidInfo(
        S(new[] { SpecialBuildingType.TutankHamen }), V(new[] { VillageType.Elephantine, VillageType.Memphis }),
        S(new[] { SpecialBuildingType.PigeonHouse })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_3, new PyramidInfo(
        S(new[] { SpecialBuildingType.Store, SpecialBuildingType.LuxorTemple }), V(new[] { VillageType.Nekhen }),
        S(new[] { SpecialBuildingType.TutankHamen })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_4, new PyramidInfo(
        S(new[] { SpecialBuildingType.AbuSimbel }), V(new[] { VillageType.Iunu }), S(new[] { SpecialBuildingType.LuxorTemple })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_5, new PyramidInfo(
        S(new[] { SpecialBuildingType.Bank, SpecialBuildingType.Eduf }), V(new[] { VillageType.Shedet }),
        S(new[] { SpecialBuildingType.AbuSimbel })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_6, new PyramidInfo(
        S(new[] { SpecialBuildingType.Karnak }), V(new[] { VillageType.Akhetaten }), S(new[] { SpecialBuildingType.Eduf })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_7, new PyramidInfo(
        S(new[] { SpecialBuildingType.Sphinx, SpecialBuildingType.Ra }), V(new[] { VillageType.Zawty, VillageType.Khemri }),
        S(new[] { SpecialBuildingType.Karnak })));
    p.pyramidInfo.Add(Pyramid_Level.Pyramid_Level_8, new PyramidInfo(
        new SpecialBuildingType[0], new VillageType[0], S(new[] { SpecialBuildingType.Sphinx, SpecialBuildingType.Ra })));
    p.homingPigeonList = new HomingPigeon[5];
    for (int i = 0; i < 5; i++) p.homingPigeonList[i] = new HomingPigeon(i < 3);
    return p;
  }
}
