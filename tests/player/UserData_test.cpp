// The new record, the currency properties and their events, the daily-quest counter and the
// pigeon pay-out, the validity test and the upgrades of older records.
#include "player/UserData.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Device.h"

namespace {

// 2026-03-14 15:09:26.5 UTC, device nine hours ahead (as in Seoul).
constexpr int64_t kUtcNow = eng::kUnixEpochTicks + 1'773'500'966LL * eng::kTicksPerSecond + 5'000'000;
// Moves local time to 00:09:26.5 on 15 March while universal time is still 14 March, so code that
// mixes up the two gets the wrong day.
constexpr int64_t kOffset = 9LL * 3600 * eng::kTicksPerSecond;

// Supplies a clock that stands still, so times derived from it can be compared to the tick. The
// record and UserData::events are static and shared between tests, which is why the tests start
// from Initialize(), directly or through PlayedRecord().
class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::SetDevice(&device_); }
  eng::ManualDevice device_{kUtcNow, kOffset};
};

TEST_F(UserDataTest, NewRecordHasTheStartingValues) {
  UserData::Initialize();
  const PlayerStat& p = UserData::GetPlayerData();

  EXPECT_TRUE(p.currentGold.IsZero());
  EXPECT_TRUE(p.secGold.IsZero());
  EXPECT_TRUE(p.currentSolar.IsZero());
  EXPECT_EQ(p.gem, 0);
  EXPECT_EQ(p.adsTicketNum, 0);
  EXPECT_EQ(p.currentPyramidLevel, Pyramid_Level::Pyramid_Level_1);
  EXPECT_EQ(p.attendanceCount, 1);
  EXPECT_EQ(p.houseVillageCount, 1);
  EXPECT_EQ(p.houseTierUpCount, 0);
  // The two quest lists start differently: the build list already holds one entry, 0, while the
  // upgrade list is empty.
  EXPECT_EQ(p.buildQuestList, std::vector<int32_t>{0});
  EXPECT_TRUE(p.upgradeQuestList.empty());
  EXPECT_TRUE(p.todayDailyQuest.empty());
  EXPECT_FALSE(p.dailyQuestDay.has_value());
  EXPECT_FALSE(p.attendanceDay.has_value());
  EXPECT_FALSE(p.nextNileRewardTime.has_value());
  EXPECT_TRUE(p.isDay && p.isFirstNile && p.isFirstGacha && p.isAdsGem && p.isAdsGacha && p.isFirstPigeonReward);
  EXPECT_FALSE(p.isFreeGacha || p.isAutoTap || p.isTutorialClear || p.isSubscribed || p.isLuxorBuff ||
               p.isAchievement_Millionaire || p.isAchievement_Billionaire || p.isRequestReview);
  EXPECT_EQ(p.nileRewardType, RewardType::None);

  // Device local time: now minus 1 min 25 s, and today's midnight, both of local kind.
  const int64_t localNow = kUtcNow + kOffset;
  EXPECT_EQ(p.lastUpdateTime.Ticks(), localNow - 85 * eng::kTicksPerSecond);
  EXPECT_EQ(p.lastUpdateTime.Kind(), DateTimeKind::Local);
  // Tick 0 is a midnight, so the remainder by a day is the time of day. Here that is 566.5 s, or
  // 5,665,000,000 ticks, and taking it off gives midnight of 15 March local time.
  EXPECT_EQ(p.gameStartTime.Ticks(), localNow - localNow % TimeSpan::TicksPerDay);
  EXPECT_EQ(p.gameStartTime.Kind(), DateTimeKind::Local);
  // These two times are plain DateTime values whose unset form is raw 0, unlike the optional ones
  // tested with has_value() above.
  EXPECT_EQ(p.gameEndTime.ToBinaryRaw(), 0u);
  EXPECT_EQ(p.lastAdsGemTime.ToBinaryRaw(), 0u);

  // Maps in enumeration order.
  ASSERT_EQ(p.specialBuildingState.Count(), 11u);
  int i = 0;
  for (const auto& [type, stat] : p.specialBuildingState) {
    // Checks the order as well as the content: the n-th entry visited must have enum value n, so a
    // type added out of turn fails here.
    EXPECT_EQ(static_cast<int>(type), i++);
    EXPECT_EQ(stat.level, 1);
    EXPECT_EQ(stat.state, Building_Direction::Lock);
  }
  ASSERT_EQ(p.villageState.Count(), 10u);
  i = 0;
  for (const auto& [type, v] : p.villageState) {
    EXPECT_EQ(static_cast<int>(type), i++);
    EXPECT_EQ(v.level, 1);
    // Neo_Abydos is the one village that can be built at the start; the other nine wait for a
    // pyramid level or an earlier step.
    EXPECT_EQ(v.state, type == VillageType::Neo_Abydos ? Building_Direction::Buildable : Building_Direction::Lock);
    EXPECT_EQ(v.noble_man_num + v.noble_woman_num + v.worker_man_num + v.worker_woman_num, 0);
  }
  const AnimalSize sizes[] = {AnimalSize::Small,  AnimalSize::Small, AnimalSize::Small, AnimalSize::Normal,
                              AnimalSize::Normal, AnimalSize::Big,   AnimalSize::Big,   AnimalSize::Big};
  ASSERT_EQ(p.animalState.Count(), 8u);
  i = 0;
  for (const auto& [type, a] : p.animalState) {
    EXPECT_EQ(static_cast<int>(type), i);
    // The counter advances here, after the line above has used it as the expected key, so both
    // lines refer to the same animal.
    EXPECT_EQ(a.animalSize, sizes[i++]);
    EXPECT_FALSE(a.isUnlock);
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.currentExp, 0);
    EXPECT_TRUE(a.isFirstReward);
    EXPECT_FALSE(a.isNew);
    EXPECT_FALSE(a.nextRewardTime.has_value());
  }
  std::vector<QuestType> order;
  for (const auto& [q, n] : p.dailyQuestCount) {
    order.push_back(q);
    EXPECT_EQ(n, 0);
  }
  // The map is walked in the order of adding, so this list fixes the order in which Initialize
  // fills it, with Daily_Capture after Daily_Complete.
  EXPECT_EQ(order, (std::vector<QuestType>{QuestType::Daily_Upgrade, QuestType::Daily_Gacha, QuestType::Daily_Animal,
                                           QuestType::Daily_Nile, QuestType::Daily_Offline, QuestType::Daily_AutoTap,
                                           QuestType::Daily_ManualTap, QuestType::Daily_Festival,
                                           QuestType::Daily_Complete, QuestType::Daily_Capture}));

  // The whole pyramid table, keys in level order.
  using S = SpecialBuildingType;
  using V = VillageType;
  struct Level {
    std::vector<S> unlockBuilding;
    std::vector<V> unlockVillage;
    std::vector<S> essentialsBuilding;
  };
  // Row i belongs to the level whose enum value is i. A building named as essential is one that
  // the row before unlocks: TutankHamen is unlocked in row 1 and essential in row 2. The first row
  // therefore has no essentials, the last unlocks nothing, and the ten villages appear once each.
  // Keep these links when changing a row.
  const Level table[] = {
      {{S::PigeonHouse, S::Store}, {V::Neo_Abydos, V::Luxor}, {}},
      {{S::TutankHamen}, {V::Elephantine, V::Memphis}, {S::PigeonHouse}},
      {{S::Store, S::LuxorTemple}, {V::Nekhen}, {S::TutankHamen}},
      {{S::AbuSimbel}, {V::Iunu}, {S::LuxorTemple}},
      {{S::Bank, S::Eduf}, {V::Shedet}, {S::AbuSimbel}},
      {{S::Karnak}, {V::Akhetaten}, {S::Eduf}},
      {{S::Sphinx, S::Ra}, {V::Zawty, V::Khemri}, {S::Karnak}},
      {{}, {}, {S::Sphinx, S::Ra}},
  };
  ASSERT_EQ(p.pyramidInfo.Count(), 8u);
  i = 0;
  for (const auto& [level, info] : p.pyramidInfo) {
    EXPECT_EQ(static_cast<int>(level), i);
    EXPECT_EQ(info.unlockBuilding, table[i].unlockBuilding) << "level value " << i;
    EXPECT_EQ(info.unlockVillage, table[i].unlockVillage) << "level value " << i;
    EXPECT_EQ(info.essentialsBuilding, table[i].essentialsBuilding) << "level value " << i;
    ++i;
  }

  ASSERT_TRUE(p.homingPigeonList.has_value());
  ASSERT_EQ(p.homingPigeonList->size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const HomingPigeon& pigeon = (*p.homingPigeonList)[k];
    // Slots 0 to 2 start unlocked, and 3 and 4 are locked until the pyramid has grown.
    EXPECT_EQ(pigeon.isUnlock, k < 3);
    EXPECT_EQ(pigeon.villageType, VillageType::None);
    EXPECT_EQ(pigeon.pigeonDir, HomingPigeonDir::None);
    EXPECT_FALSE(pigeon.rewardTime.has_value());
  }
}

TEST_F(UserDataTest, InitializeRefreshesThroughTheSettersOfTheNewRecord) {
  UserData::Initialize();
  UserData::GetPlayerData().SetCurrentGold(Ulimf(Decimal(500)));
  std::vector<bool> sawNewRecordZero;
  // The listener reads the record from inside the event. It must already see the new one with zero
  // gold; if the setters ran before the exchange it would see the old 500 and store false.
  auto sub1 = UserData::events.currentGoldChanged.Subscribe(
      [&] { sawNewRecordZero.push_back(UserData::GetPlayerData().currentGold.IsZero()); });
  int gem = 0;
  auto sub2 = UserData::events.currentGemChanged.Subscribe([&] { ++gem; });
  UserData::Initialize();
  EXPECT_EQ(sawNewRecordZero, std::vector<bool>{true});
  EXPECT_EQ(gem, 1);
}

TEST_F(UserDataTest, SettersStoreWithoutListenersAndNotifyThem) {
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  // No listener is subscribed by this test yet, so these calls show that a setter stores its value
  // without needing one.
  p.SetCurrentGold(Ulimf(Decimal(1234)));
  p.SetCurrentSolar(Ulimf(Decimal(5)));
  p.SetCurrentGem(7);
  EXPECT_EQ(p.CurrentGold(), Ulimf(Decimal(1234)));
  EXPECT_EQ(p.CurrentSolar(), Ulimf(Decimal(5)));
  EXPECT_EQ(p.CurrentGem(), 7);

  std::vector<std::string> calls;
  auto sub3 = UserData::events.currentGoldChanged.Subscribe([&] { calls.push_back("gold"); });
  auto sub4 = UserData::events.currentSolarChanged.Subscribe([&] { calls.push_back("solar"); });
  auto sub5 = UserData::events.secGoldChanged.Subscribe([&] { calls.push_back("sec"); });
  auto sub6 = UserData::events.currentGemChanged.Subscribe([&] { calls.push_back("gem"); });
  p.SetCurrentGold(Ulimf(Decimal(1)));
  p.SetCurrentSolar(Ulimf(Decimal(2)));
  p.SetSecGold(Ulimf(Decimal(3)));
  p.SetCurrentGem(4);
  // One entry per setter, in call order: no setter may raise another's event or raise its own
  // twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"gold", "solar", "sec", "gem"}));
}

TEST_F(UserDataTest, SecGoldGrantsMillionaireThenBillionaireOnce) {
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  int millionaire = 0, billionaire = 0;
  auto sub7 = UserData::events.millionaireReached.Subscribe([&] {
    // The flag has to be set before the event goes out, so that a listener which reads or saves
    // the record finds the achievement in it.
    EXPECT_TRUE(UserData::GetPlayerData().isAchievement_Millionaire);
    ++millionaire;
  });
  auto sub8 = UserData::events.billionaireReached.Subscribe([&] { ++billionaire; });

  p.SetSecGold(Ulimf(Decimal(999'999)));
  EXPECT_EQ(millionaire, 0);
  // The limit itself counts: 999,999 grants nothing and 1,000,000 does.
  p.SetSecGold(Ulimf(Decimal(1'000'000)));
  EXPECT_EQ(millionaire, 1);
  EXPECT_TRUE(p.isAchievement_Millionaire);
  p.SetSecGold(Ulimf("B", Decimal(5)));
  EXPECT_EQ(millionaire, 1);
  EXPECT_EQ(billionaire, 0);
  // Five of unit B was still too little for the second achievement, while one of unit C is enough.
  p.SetSecGold(Ulimf("C", Decimal(1)));
  EXPECT_EQ(billionaire, 1);
  EXPECT_TRUE(p.isAchievement_Billionaire);
  p.SetSecGold(Ulimf("D", Decimal(1)));
  // Going further up to unit D adds no event: one grant each, two in total.
  EXPECT_EQ(millionaire + billionaire, 2);

  // A record that already holds both flags grants nothing; one past C at once gets both.
  UserData::Initialize();
  // Initialize has replaced the record, so q is taken anew. The subscriptions belong to
  // UserData::events and stay alive, which is why the counters go on from 1 and 1.
  PlayerStat& q = UserData::GetPlayerData();
  q.isAchievement_Millionaire = q.isAchievement_Billionaire = true;
  q.SetSecGold(Ulimf("C", Decimal(3)));
  EXPECT_EQ(millionaire + billionaire, 2);
  q.isAchievement_Millionaire = q.isAchievement_Billionaire = false;
  // With both flags cleared a single call passes both limits, so each counter rises by one, from 1
  // to 2.
  q.SetSecGold(Ulimf("C", Decimal(3)));
  EXPECT_EQ(millionaire, 2);
  EXPECT_EQ(billionaire, 2);
}

// Despite its name, GetDailyQuestCount adds one to the counter. It does so when somebody listens
// to dailyQuestCounted, the quest is among today's, it is not clear yet and it was drawn for the
// record's dailyQuestDay.
TEST_F(UserDataTest, DailyQuestCountOnlyCountsTodaysOpenQuests) {
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  // The device's local date is already 15 March, yet the quests of the 14th are counted below. The
  // day that matters is therefore the stored dailyQuestDay, not the clock.
  const DateTime today = DateTime::FromParts(2026, 3, 14, 0, 0, 0, 0, DateTimeKind::Local);
  p.dailyQuestDay = today;
  p.todayDailyQuest.Add(QuestType::Daily_Gacha, DailyQuestInfo(today));
  DailyQuestInfo clear(today);
  clear.isClear = true;
  p.todayDailyQuest.Add(QuestType::Daily_Nile, clear);
  p.todayDailyQuest.Add(QuestType::Daily_Offline, DailyQuestInfo(today.AddDays(-1)));

  std::vector<std::pair<QuestType, bool>> checks;
  // No quest controller yet: nothing is counted.
  p.GetDailyQuestCount(QuestType::Daily_Gacha, false);
  EXPECT_EQ(p.dailyQuestCount[QuestType::Daily_Gacha], 0);

  auto sub9 = UserData::events.dailyQuestCounted.Subscribe([&](QuestType t, bool s) { checks.emplace_back(t, s); });
  p.GetDailyQuestCount(QuestType::Daily_Gacha, true);
  p.GetDailyQuestCount(QuestType::Daily_Gacha, false);
  // Both calls count, whatever the bool says; it is merely passed on to the listener.
  EXPECT_EQ(p.dailyQuestCount[QuestType::Daily_Gacha], 2);
  EXPECT_EQ(checks,
            (std::vector<std::pair<QuestType, bool>>{{QuestType::Daily_Gacha, true}, {QuestType::Daily_Gacha, false}}));

  struct Case {
    QuestType type;
    const char* why;
  };
  for (const Case& c :
       {Case{QuestType::Daily_Upgrade, "not among today's quests"}, Case{QuestType::Daily_Nile, "already clear"},
        Case{QuestType::Daily_Offline, "drawn for another day"}}) {
    p.GetDailyQuestCount(c.type, false);
    EXPECT_EQ(p.dailyQuestCount[c.type], 0) << c.why;
  }
  // Still the two entries from before: a quest that is turned down raises no event either.
  EXPECT_EQ(checks.size(), 2u);

  // No quest day at all: nothing either.
  p.dailyQuestDay.reset();
  p.GetDailyQuestCount(QuestType::Daily_Gacha, false);
  // The quest itself is still open and listed, so the missing day alone keeps the counter at 2.
  EXPECT_EQ(p.dailyQuestCount[QuestType::Daily_Gacha], 2);
}

TEST_F(UserDataTest, PigeonRewardPaysOutAndLeavesThePigeonIdle) {
  UserData::Initialize();
  PlayerStat& p = UserData::GetPlayerData();
  p.SetCurrentGold(Ulimf(Decimal(1000)));
  p.SetCurrentGem(3);
  std::vector<int> events;
  auto sub10 = UserData::events.pigeonRewardTaken.Subscribe([&](int n) { events.push_back(n); });
  int goldRefresh = 0;
  // Subscribed after the starting gold was set, so the count covers the pay-out alone.
  auto sub11 = UserData::events.currentGoldChanged.Subscribe([&] { ++goldRefresh; });

  // A reference into the record's own list, not a copy, so the resets made by GetReward can be
  // seen through it afterwards.
  HomingPigeon& pigeon = (*p.homingPigeonList)[1];
  pigeon.villageType = VillageType::Luxor;
  pigeon.pigeonDir = HomingPigeonDir::Reward;
  pigeon.rewardGold = Ulimf(Decimal(234));
  pigeon.rewardGem = 5;
  pigeon.rewardMinutes = 30;
  // Takes no record as argument, so it pays into the current one held by UserData: 1000 + 234 gold
  // and 3 + 5 gems. The reward is then zeroed, so the same journey cannot pay twice.
  pigeon.GetReward();

  EXPECT_EQ(p.currentGold, Ulimf(Decimal(1234)));
  EXPECT_EQ(p.gem, 8);
  EXPECT_EQ(p.pigeonRewardCount, 1);
  EXPECT_EQ(events, std::vector<int>{1});
  EXPECT_EQ(goldRefresh, 1);
  EXPECT_TRUE(pigeon.rewardGold.IsZero());
  EXPECT_EQ(pigeon.rewardGem, 0);
  EXPECT_EQ(pigeon.pigeonDir, HomingPigeonDir::None);
}

// Builds a record that passes the validity test by opening the four starting buildings and
// finishing the tutorial. It returns a copy, so tests can spoil it without touching UserData's own
// record. The mix of Buildable and Build_Complete shows that either state is good enough.
PlayerStat PlayedRecord() {
  UserData::Initialize();
  PlayerStat p = UserData::GetPlayerData();
  p.villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
  p.villageState[VillageType::Luxor].state = Building_Direction::Buildable;
  p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Buildable;
  p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Build_Complete;
  p.isTutorialClear = true;
  return p;
}

TEST_F(UserDataTest, ValidityTestLooksAtTheFourStartingBuildingsAndTheTutorial) {
  EXPECT_TRUE(UserData::PassesValidityTest(PlayedRecord(), true));
  struct Case {
    const char* what;
    void (*change)(PlayerStat&);
  };
  const Case cases[] = {
      {"Neo_Abydos locked",
       [](PlayerStat& p) { p.villageState[VillageType::Neo_Abydos].state = Building_Direction::Lock; }},
      {"Luxor locked", [](PlayerStat& p) { p.villageState[VillageType::Luxor].state = Building_Direction::Lock; }},
      {"PigeonHouse locked",
       [](PlayerStat& p) {
         p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Lock;
       }},
      {"Hotel locked",
       [](PlayerStat& p) { p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Lock; }},
      {"Hotel missing", [](PlayerStat& p) { p.specialBuildingState.Remove(SpecialBuildingType::Hotel); }},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so that one change alone decides the result.
    PlayerStat p = PlayedRecord();
    c.change(p);
    EXPECT_FALSE(UserData::PassesValidityTest(p, true)) << c.what;
    // Passing false lifts the tutorial rule but not the building rule, so these records fail both
    // ways.
    EXPECT_FALSE(UserData::PassesValidityTest(p, false)) << c.what;
  }
  // The tutorial only counts for the local record, not for a cloud copy.
  PlayerStat p = PlayedRecord();
  p.isTutorialClear = false;
  EXPECT_FALSE(UserData::PassesValidityTest(p, true));
  EXPECT_TRUE(UserData::PassesValidityTest(p, false));
}

TEST_F(UserDataTest, UpgradeAddsDailyCaptureAndShowsTheExplanationsAgain) {
  PlayerStat p = PlayedRecord();
  // The absence of this key is what marks a record as old. The upgrade adds it with count 0 and
  // clears the eight explanation flags in the same step.
  p.dailyQuestCount.Remove(QuestType::Daily_Capture);
  p.isVillageExplain = p.isSpecialExplain = p.isPyramidExplain = p.isDormantExplain = true;
  p.isAutoExplain = p.isLuxorExplain = p.isNileExplain = p.isAnimalListExplain = true;
  p.isPigeonExplain = p.isShopExplain = true;
  UserData::UpgradeRecord(p);
  ASSERT_TRUE(p.dailyQuestCount.ContainsKey(QuestType::Daily_Capture));
  EXPECT_EQ(p.dailyQuestCount[QuestType::Daily_Capture], 0);
  EXPECT_FALSE(p.isVillageExplain || p.isSpecialExplain || p.isPyramidExplain || p.isDormantExplain ||
               p.isAutoExplain || p.isLuxorExplain || p.isNileExplain || p.isAnimalListExplain);
  EXPECT_TRUE(p.isPigeonExplain && p.isShopExplain);  // not among the eight

  // With Daily_Capture present nothing changes.
  p.isVillageExplain = true;
  p.dailyQuestCount[QuestType::Daily_Capture] = 4;
  // Running the upgrade on an upgraded record must leave it alone. Records pass through it again
  // at later loads, and a repeat would wipe the day's count of 4 and show the explanations once
  // more.
  UserData::UpgradeRecord(p);
  EXPECT_TRUE(p.isVillageExplain);
  EXPECT_EQ(p.dailyQuestCount[QuestType::Daily_Capture], 4);
}

TEST_F(UserDataTest, UpgradeGivesOldRecordsFivePigeonsByPyramidLevel) {
  struct Case {
    int level;
    bool hadThree;  // else no pigeon array at all
    std::vector<bool> unlocked;
  };
  // Level values 0 to 2 give three unlocked pigeons, 3 and 4 give four, and from 5 on all five.
  // The result is the same whether the list was missing or held three.
  const Case cases[] = {
      {1, false, {true, true, true, false, false}}, {2, false, {true, true, true, false, false}},
      {3, false, {true, true, true, true, false}},  {4, false, {true, true, true, true, false}},
      {5, false, {true, true, true, true, true}},   {7, false, {true, true, true, true, true}},
      {0, true, {true, true, true, false, false}},  {1, true, {true, true, true, false, false}},
      {3, true, {true, true, true, true, false}},   {5, true, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    PlayerStat p = PlayedRecord();
    p.currentPyramidLevel = static_cast<Pyramid_Level>(c.level);
    if (c.hadThree) {
      p.homingPigeonList.emplace();
      // Starting from locked slots proves that the upgrade unlocks the old three as well as adding
      // two at the end.
      for (int i = 0; i < 3; ++i) p.homingPigeonList->emplace_back(false);  // the old slots were locked
      (*p.homingPigeonList)[2].villageType = VillageType::Memphis;
      (*p.homingPigeonList)[2].pigeonDir = HomingPigeonDir::Send;
      (*p.homingPigeonList)[2].rewardGem = 9;
    } else {
      p.homingPigeonList.reset();
    }
    UserData::UpgradeRecord(p);
    ASSERT_TRUE(p.homingPigeonList.has_value());
    ASSERT_EQ(p.homingPigeonList->size(), 5u);
    std::vector<bool> unlocked;
    for (const HomingPigeon& pigeon : *p.homingPigeonList) unlocked.push_back(pigeon.isUnlock);
    EXPECT_EQ(unlocked, c.unlocked) << "level value " << c.level << (c.hadThree ? ", three pigeons" : ", none");
    if (c.hadThree) {
      // The flying pigeon keeps its journey.
      EXPECT_EQ((*p.homingPigeonList)[2].villageType, VillageType::Memphis);
      EXPECT_EQ((*p.homingPigeonList)[2].pigeonDir, HomingPigeonDir::Send);
      EXPECT_EQ((*p.homingPigeonList)[2].rewardGem, 9);
    }
  }
  // Any other length stays as it is.
  PlayerStat p = PlayedRecord();
  // PlayedRecord has five pigeons, so this cuts the list to four. The upgrade acts on a missing
  // list or one of exactly three, so four must stay four.
  p.homingPigeonList->resize(4, HomingPigeon(false));
  UserData::UpgradeRecord(p);
  EXPECT_EQ(p.homingPigeonList->size(), 4u);
}

TEST_F(UserDataTest, UpgradeStartsAttendanceAtDayOne) {
  PlayerStat p = PlayedRecord();
  p.attendanceCount = 0;
  UserData::UpgradeRecord(p);
  // Zero stands for a record without an attendance day and becomes 1; a count that has begun, such
  // as 4, is kept.
  EXPECT_EQ(p.attendanceCount, 1);
  p.attendanceCount = 4;
  UserData::UpgradeRecord(p);
  EXPECT_EQ(p.attendanceCount, 4);
}

TEST(DictionaryTest, KeepsAddOrderAndFillsFreedPlacesFirst) {
  Dictionary<AnimalType, int> d;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(d.Add(static_cast<AnimalType>(i), i));
  // Adding a key that is already there returns false and keeps the old value, 0, instead of
  // overwriting it.
  EXPECT_FALSE(d.Add(AnimalType::Cat, 99));
  EXPECT_EQ(d[AnimalType::Cat], 0);
  // Wolf sits in place 3 and Cow in place 1. Freed places are reused last freed first, so the next
  // key goes to place 1 and the one after to place 3.
  d.Remove(AnimalType::Wolf);
  d.Remove(AnimalType::Cow);
  d.Add(static_cast<AnimalType>(42), 42);  // takes Cow's place (freed last)
  // Keys need not be named enum values, and a negative one must be found a place like the others.
  d.Add(static_cast<AnimalType>(-7), -7);  // then Wolf's
  d.Add(static_cast<AnimalType>(50), 50);  // then the end
  std::vector<int> order;
  for (const auto& [k, v] : d) order.push_back(v);
  EXPECT_EQ(order, (std::vector<int>{0, 42, 2, -7, 4, 5, 6, 7, 50}));
  // Changes that took effect: 8 adds, 2 removes and 3 more adds make 13. The refused Add and the
  // lookup do not count.
  EXPECT_EQ(d.Version(), 13);
  d.Clear();
  EXPECT_EQ(d.Count(), 0u);
  EXPECT_EQ(d.begin(), d.end());
}

}  // namespace
