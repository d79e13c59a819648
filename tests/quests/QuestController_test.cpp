// Quest progress: the daily set drawn and reset at each server midnight (not offline, not by the
// device clock), counting and clearing, the chain's checks, the badge, and the claims including
// claim-all over a chain whose follow-ups are already met.
#include "quests/QuestController.h"

#include <set>

#include "engine/Device.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "tests/game/ScriptedTimeServer.h"
#include "tests/quests/QuestFixture.h"

using namespace questtest;

namespace {

const char* kLateEvening = "Fri, 25 Dec 2026 23:59:00 GMT";

std::string DailyRecords() {
  const char* types[] = {"Daily_Upgrade", "Daily_Gacha",     "Daily_Animal",   "Daily_Nile",    "Daily_Offline",
                         "Daily_Autotap", "Daily_Manualtap", "Daily_Festival", "Daily_Capture", "Daily_Complete"};
  std::string out;
  for (const char* t : types)
    out += Record(t, 1, 0, "-1", "<g>10</g><u>0</u><s>0</s><v>0</v><e>1</e><m>0</m><k>none</k>");
  return out;
}

class DailyQuests : public QuestGame {
 protected:
  eng::ManualDevice device;
  void SetUp() override {
    eng::SetDevice(&device);
    QuestGame::SetUp();
    ASSERT_TRUE(Load(Table(DailyRecords())));
  }
  void TearDown() override { eng::SetDevice(nullptr); }
  void ServerTime(const char* date) {
    InstallScriptedTimeServer(date);
    game.Run(0.1);
    ASSERT_TRUE(TimeServer::Instance().HasServerTime());
  }
  std::set<QuestType> Today() const {
    std::set<QuestType> out;
    for (const auto& [t, info] : P().todayDailyQuest) out.insert(t);
    return out;
  }
};

TEST_F(DailyQuests, TheResetGivesUpgradeCompleteAndTwoDrawnAndComesBackAtMidnight) {
  ServerTime(kLateEvening);
  quests->DailyQuestInitialized();
  const DateTime day = DateTime::FromParts(2026, 12, 25);
  ASSERT_TRUE(P().dailyQuestDay.has_value());
  EXPECT_EQ(*P().dailyQuestDay, day);
  std::set<QuestType> today = Today();
  EXPECT_EQ(today.size(), 4u);
  EXPECT_TRUE(today.count(QuestType::Daily_Upgrade) && today.count(QuestType::Daily_Complete));
  // Unbuilt tomb and temple: neither auto-tap nor the festival is drawn.
  EXPECT_FALSE(today.count(QuestType::Daily_AutoTap) || today.count(QuestType::Daily_Festival));
  // One more counted upgrade clears the upgrade quest (target 1) and counts towards the complete one.
  P().GetDailyQuestCount(QuestType::Daily_Upgrade, true);
  EXPECT_TRUE(P().todayDailyQuest.Find(QuestType::Daily_Upgrade)->isClear);
  EXPECT_EQ(P().dailyQuestCount[QuestType::Daily_Complete], 1);
  EXPECT_EQ(quests->ClearCount(), 1);
  // Counting again does nothing once clear.
  P().GetDailyQuestCount(QuestType::Daily_Upgrade, true);
  EXPECT_EQ(P().dailyQuestCount[QuestType::Daily_Upgrade], 1);

  // Past midnight of the server day: the next reset ran by itself. The cleared, unclaimed upgrade
  // quest stays with its old day; the rest is drawn afresh.
  game.Run(62.0);
  EXPECT_EQ(*P().dailyQuestDay, DateTime::FromParts(2026, 12, 26));
  EXPECT_EQ(Today().size(), 4u);
  const DailyQuestInfo* upgrade = P().todayDailyQuest.Find(QuestType::Daily_Upgrade);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_TRUE(upgrade->isClear);
  EXPECT_EQ(upgrade->requestDay, day);
  // Claiming the carried-over quest pays it and gives a fresh one for today.
  const Ulimf before = P().CurrentGold();
  EXPECT_TRUE(quests->ClaimDaily(QuestType::Daily_Upgrade));
  EXPECT_EQ(P().CurrentGold(), before + Ulimf(Decimal(10)));
  upgrade = P().todayDailyQuest.Find(QuestType::Daily_Upgrade);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_FALSE(upgrade->isClear);
  EXPECT_EQ(upgrade->requestDay, DateTime::FromParts(2026, 12, 26));
  EXPECT_FALSE(quests->ClaimDaily(QuestType::Daily_Upgrade));  // not clear: nothing
}

TEST_F(DailyQuests, OfflineNoResetRunsAndTheDeviceClockMovesNothing) {
  InstallScriptedTimeServer(nullptr);  // every read fails
  game.Run(0.1);
  P().isTutorialClear = true;
  quests->AddDailyQuestCheckEvent();  // no quest day yet: placed at "now"
  device.AdvanceSeconds(3 * 86400.0);
  game.Run(3.0);
  EXPECT_FALSE(P().dailyQuestDay.has_value());
  EXPECT_TRUE(P().todayDailyQuest.empty());
}

TEST_F(DailyQuests, AStartWithoutAQuestDayMakesTheFirstSetAtOnce) {
  ServerTime(kLateEvening);
  quests->AddDailyQuestCheckEvent();
  game.Run(2.1);
  ASSERT_TRUE(P().dailyQuestDay.has_value());
  EXPECT_EQ(*P().dailyQuestDay, DateTime::FromParts(2026, 12, 25));
  // Moving the device clock a week on changes nothing: the day is the server's.
  device.AdvanceSeconds(7 * 86400.0);
  game.Run(2.0);
  EXPECT_EQ(*P().dailyQuestDay, DateTime::FromParts(2026, 12, 25));
}

TEST_F(DailyQuests, CompleteClearsOnlyWhenEveryOtherQuestOfTodayIs) {
  ServerTime(kLateEvening);
  quests->DailyQuestInitialized();
  for (QuestType t : Today())
    if (t != QuestType::Daily_Complete) P().GetDailyQuestCount(t, true);
  EXPECT_TRUE(P().todayDailyQuest.Find(QuestType::Daily_Complete)->isClear);
  EXPECT_EQ(quests->ClearCount(), 4);
  EXPECT_EQ(quests->LastClearCategorize(), QuestCategorize::Daily);
  QuestController::Paid paid = quests->ClaimAll();
  EXPECT_EQ(paid.claimed, 4);
  EXPECT_EQ(paid.gem, 4);
  EXPECT_TRUE(P().todayDailyQuest.empty());  // claimed on their own day: not replaced
  EXPECT_EQ(quests->ClearCount(), 0);
}

TEST_F(DailyQuests, NoCandidateAddsNoQuestAndEverythingAtMaximumGivesNone) {
  ServerTime(kLateEvening);
  const DateTime day = ServerClock::Today();
  for (int t = 1; t <= 8; ++t) P().todayDailyQuest.Add(static_cast<QuestType>(t), DailyQuestInfo(day));
  const size_t before = P().todayDailyQuest.Count();
  quests->GetRandomDailyQuest(day);  // every candidate is taken (or closed)
  EXPECT_EQ(P().todayDailyQuest.Count(), before);

  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_8;
  for (int v = 0; v < 10; ++v) P().villageState[static_cast<VillageType>(v)].level = game.table().lv_village_max();
  for (int b = 0; b < 11; ++b)
    P().specialBuildingState[static_cast<SpecialBuildingType>(b)].level = game.table().lv_building_max();
  ASSERT_TRUE(quests->GetIsAllUpgradeEnded());
  quests->DailyQuestInitialized();
  EXPECT_TRUE(P().todayDailyQuest.empty());
}

TEST_F(DailyQuests, TheDrawUsesTheDevicesRandomSource) {
  ServerTime(kLateEvening);
  P().specialBuildingState[SpecialBuildingType::TutankHamen].state = Building_Direction::Build_Complete;
  P().specialBuildingState[SpecialBuildingType::LuxorTemple].state = Building_Direction::Build_Complete;
  std::set<QuestType> drawn;
  for (int i = 0; i < 60; ++i) {
    P().todayDailyQuest.Clear();
    quests->GetRandomDailyQuest(ServerClock::Today());
    for (const auto& [t, info] : P().todayDailyQuest) drawn.insert(t);
  }
  EXPECT_EQ(drawn.size(), 8u);  // gacha to capture, the tomb's and temple's included
}

// --- the chain ---

class ChainQuests : public QuestGame {
 protected:
  void SetUp() override {
    QuestGame::SetUp();
    const std::string gold100 = "<g>100</g><u>0</u><s>0</s><v>0</v><e>0</e><m>0</m><k>none</k>";
    const std::string solar5 = "<g>0</g><u>0</u><s>5</s><v>0</v><e>2</e><m>0</m><k>none</k>";
    ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "1,2,3", gold100) +           // 0: build Abydos
                           Record("Village_Add_Level", 3, 1, "-1", solar5) +           // 1: Abydos to level 3
                           Record("SpecialBuilding_Build", 0, 1, "4", gold100) +       // 2: pigeon house
                           Record("Pyramid_Upgrade", 2, 0, "-1", solar5) +             // 3: pyramid level 2
                           Record("SpecialBuilding_Upgrade", 2, 1, "-1", gold100))));  // 4: pigeon house Lv.2
    P().buildQuestList = {0};
  }
};

TEST_F(ChainQuests, ClaimAllTakesFollowUpsThatAreAlreadyMet) {
  auto& abydos = P().villageState[VillageType::Neo_Abydos];
  abydos.state = Building_Direction::Build_Complete;
  abydos.level = 4;
  auto& pigeon = P().specialBuildingState[SpecialBuildingType::PigeonHouse];
  pigeon.state = Building_Direction::Build_Complete;
  pigeon.level = 2;
  quests->CheckClear(QuestType::Village_Build, true);
  EXPECT_EQ(quests->ClearCount(), 1);
  EXPECT_EQ(quests->LastClearCategorize(), QuestCategorize::Build);
  const Ulimf gold = P().CurrentGold();
  QuestController::Paid paid = quests->ClaimAll();
  // 0, then its follow-ups 1 (met), 2 (met) and 3 (not), then 2's follow-up 4 (met).
  EXPECT_EQ(paid.claimed, 4);
  EXPECT_EQ(paid.gold, Ulimf(Decimal(300)));
  EXPECT_EQ(paid.solar, Ulimf(Decimal(5)));
  EXPECT_EQ(paid.gem, 2);
  EXPECT_EQ(P().CurrentGold(), gold + Ulimf(Decimal(300)));
  EXPECT_EQ(P().buildQuestList, (std::vector<int32_t>{3}));
  EXPECT_TRUE(P().upgradeQuestList.empty());
  EXPECT_EQ(quests->LastClearCategorize(), QuestCategorize::None);
  // The pyramid quest clears at level 2 (index 1), and only then.
  quests->CheckClear(QuestType::Pyramid_Upgrade, true);
  EXPECT_EQ(quests->ClearCount(), 0);
  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_2;
  quests->CheckClear(QuestType::Pyramid_Upgrade, true);
  EXPECT_EQ(quests->ClearCount(), 1);
}

TEST_F(ChainQuests, OneClaimOpensFollowUpsAndUnmetOnesWait) {
  P().villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
  EXPECT_FALSE(quests->ClaimChain(0));  // not checked yet: not clear
  quests->QuestClearInitialize(true);
  EXPECT_TRUE(quests->ClaimChain(0));
  EXPECT_EQ(P().buildQuestList, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(P().upgradeQuestList, (std::vector<int32_t>{1}));
  EXPECT_EQ(quests->ClearCount(), 0);
  EXPECT_FALSE(quests->ClaimChain(0));  // claimed once only
  P().villageState[VillageType::Neo_Abydos].level = 3;
  quests->CheckClear(QuestType::Village_Add_Level, false);
  EXPECT_EQ(quests->ChainClearCount(QuestCategorize::Upgrade), 1);
}

TEST_F(ChainQuests, StoredIdsBeyondTheTableAreKeptAndPassedOver) {
  P().buildQuestList = {0, 42, -1};
  P().villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
  quests->QuestClearInitialize(true);
  EXPECT_EQ(quests->ClearCount(), 1);
  quests->ClaimAll();
  EXPECT_EQ(P().buildQuestList, (std::vector<int32_t>{42, -1, 2, 3}));
}

TEST_F(ChainQuests, QuestResetForgetsEveryClearedFlag) {
  P().villageState[VillageType::Neo_Abydos].state = Building_Direction::Build_Complete;
  quests->QuestClearInitialize(true);
  ASSERT_TRUE(quests->GetQuestList()[0].isClear);
  quests->QuestReset();
  EXPECT_FALSE(quests->GetQuestList()[0].isClear);
}

TEST(QuestRewardTest, FestivalRewardStartsOrExtendsAndCountsOnce) {
  testenv::HeadlessGame game;
  EgyptQuest::Reward r;
  r.otherRewardType = RewardType::Opet;
  r.otherReward = TimeSpan(0, 0, 30, 0);
  PlayerStat& p = UserData::GetPlayerData();
  r.GetReward();
  EXPECT_TRUE(p.isLuxorBuff);
  EXPECT_FLOAT_EQ(p.luxorRemainTime, 1800.0f);
  r.GetReward();
  EXPECT_FLOAT_EQ(p.luxorRemainTime, 3600.0f);
}

}  // namespace
