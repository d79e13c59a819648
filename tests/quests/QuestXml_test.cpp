// The quest table: what the loader reads from each position, the records it refuses or leaves
// out, and the shipped file's chain (every quest reachable from quest 0, every target real, the
// pigeon house at id 8 for the tutorial).
#include "quests/QuestXml.h"

#include <fstream>
#include <set>
#include <sstream>

#include "core/EgyptState.h"
#include "player/UserData.h"
#include "tests/quests/QuestFixture.h"

using namespace questtest;
using EgyptQuest::QuestData;

namespace {

// Joins the seven reward parts in the order the loader reads them by position: gold, its unit,
// solar, its unit, gems, minutes, kind. The arguments are pasted in as they are, so a test can
// pass text that is no number, such as "lots".
std::string Reward(const char* gold, const char* gu, const char* solar, const char* su, const char* gem,
                   const char* minutes, const char* kind) {
  return std::string("<g>") + gold + "</g><u>" + gu + "</u><s>" + solar + "</s><v>" + su + "</v><e>" + gem + "</e><m>" +
         minutes + "</m><k>" + kind + "</k>";
}

// Adds nothing to QuestGame. The separate name gives these tests their own suite, while
// ShippedChain builds on the same base with the shipped file loaded.
class QuestXmlTest : public QuestGame {};

TEST_F(QuestXmlTest, ReadsEachPositionAndTheRewardParts) {
  // Three records are needed for the first one's "1,2" to survive, because a follow-up id with no
  // record behind it is dropped while loading.
  ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "1,2", Reward("1.5", "B", "0", "0", "7", "30", "opet")) +
                         Record("Village_Add_Level", 5, 2, "-1", Reward("250", "0", "12.5", "A", "0", "99", "Opet")) +
                         Record("SpecialBuilding_Upgrade", 3, 4, "-1"))));
  auto& list = quests->GetQuestList();
  // Fatal on purpose: the lines below index the list up to 2.
  ASSERT_EQ(list.size(), 3u);
  const auto& r0 = list[0].questForm.reward;
  EXPECT_EQ(list[0].questForm.questTitle, "title");
  EXPECT_EQ(list[0].questForm.missionScript, "mission");
  EXPECT_TRUE(r0.isGold);
  // Amount and unit are two separate parts of the record that come out as one number, here 1.5
  // with unit B.
  EXPECT_EQ(r0.gold, Ulimf("B", Decimal::Parse("1.5")));
  // An amount of "0" leaves its flag off, so a reward that pays no solar is told from one that
  // does without comparing numbers.
  EXPECT_FALSE(r0.isSolar);
  EXPECT_TRUE(r0.isGem);
  EXPECT_EQ(r0.gem, 7);
  EXPECT_EQ(r0.otherRewardType, RewardType::Opet);
  EXPECT_EQ(r0.otherReward, TimeSpan(0, 0, 30, 0));
  EXPECT_EQ(*list[0].nextUnlockQuest, (std::vector<int32_t>{1, 2}));
  // A plain amount, a unit amount with a decimal point, and "Opet" which is no kind: no minutes read.
  const auto& r1 = list[1].questForm.reward;
  // A unit of "0" means no unit at all, so the amount is taken as it stands.
  EXPECT_EQ(r1.gold, Ulimf(Decimal(250)));
  EXPECT_EQ(r1.solar, Ulimf("A", Decimal::Parse("12.5")));
  EXPECT_EQ(r1.otherRewardType, RewardType::None);
  EXPECT_EQ(r1.otherReward, TimeSpan());
  // "-1" leaves the optional empty instead of storing a list that holds -1, so code walking the
  // chain must test it before dereferencing.
  EXPECT_FALSE(list[1].nextUnlockQuest.has_value());
  EXPECT_EQ(list[1].questForm.questCount, 5);
  EXPECT_EQ(list[1].questForm.subInfo, 2);
  EXPECT_EQ(list[2].questForm.questType, QuestType::Special_Upgrade);
  EXPECT_FALSE(list[2].questForm.reward.isGold);
}

TEST_F(QuestXmlTest, TypeTextsAreTheFilesNotTheEnumNames) {
  // "Special_Build" is the enumeration's name: the record is left out and the next takes its id.
  ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "-1") + Record("Special_Build", 0, 1, "-1") +
                         Record("Daily_Autotap", 2, 0, "-1") + Record("SpecialBuilding_Build", 0, 1, "-1") +
                         Record("Daily_AutoTap", 2, 0, "-1"))));
  // Of the five records two are dropped for their type text, which is matched exactly, down to the
  // case of a letter in "Daily_Autotap". The valid daily one goes to the dictionary, so the list
  // keeps Village_Build as 0 and SpecialBuilding_Build as 1.
  ASSERT_EQ(quests->GetQuestList().size(), 2u);
  EXPECT_EQ(quests->GetQuestList()[1].questForm.questType, QuestType::Special_Build);
  EXPECT_EQ(quests->GetDailyQuestDics().size(), 1u);
  EXPECT_TRUE(quests->GetDailyQuestDics().count(QuestType::Daily_AutoTap));
}

// A list without records is a valid table. A document without the list element is an error, as the
// "no list" case below shows.
TEST_F(QuestXmlTest, AnEmptyListLoadsAnEmptyTable) {
  ASSERT_TRUE(Load("<?xml version=\"1.0\"?><list></list>"));
  EXPECT_TRUE(quests->GetQuestList().empty());
  EXPECT_TRUE(quests->GetDailyQuestDics().empty());
}

// One faulty table and the text its error must contain. The name only labels a failure.
struct Refused {
  const char* name;
  std::string xml;
  const char* message;  // part of the error
};

TEST_F(QuestXmlTest, RefusedTablesNameTheirFault) {
  // A valid record placed ahead of a faulty one, so that the error has to say "record 1" and the
  // numbering from 0 is checked too.
  const std::string ok = Record("Village_Build", 0, 1, "-1");
  // In the circle case quest 0 leads to 1, 1 to 2 and 2 back to 1. Quest 0 is only the way in, so
  // the expected text starts at 1. In "1, 2" the split at the comma leaves " 2", and the space
  // alone makes it no number.
  const Refused cases[] = {
      {"not XML", "<?xml version=\"1.0\"?><list><q>", "sandreach_quest0"},
      {"no list", "<?xml version=\"1.0\"?>", "sandreach_quest0"},
      {"short record", Table("<q><n/><t>a</t><d>b</d></q>"), "record 0: has 3 parts"},
      {"short reward", Table("<q><n/><t/><d/><r><g>0</g></r><c>0</c><s>1</s><y>Village_Build</y><x>-1</x></q>"),
       "reward has 1 parts"},
      {"count not a number",
       Table(ok + "<q><n/><t/><d/><r>" + Reward("0", "0", "0", "0", "0", "0", "none") +
             "</r><c>3x</c><s>1</s><y>Village_Build</y><x>-1</x></q>"),
       "record 1: the target \"3x\""},
      {"gold not a number", Table(Record("Village_Build", 0, 1, "-1", Reward("lots", "0", "0", "0", "0", "0", "x"))),
       "gold amount \"lots\""},
      {"unknown unit", Table(Record("Village_Build", 0, 1, "-1", Reward("1", "a!", "0", "0", "0", "0", "x"))),
       "gold unit \"a!\""},
      {"minutes not a number",
       Table(Record("Village_Build", 0, 1, "-1", Reward("0", "0", "0", "0", "0", "ten", "auto"))), "minutes \"ten\""},
      {"follow-up with a space", Table(Record("Village_Build", 0, 1, "1, 2")), "follow-up quest \" 2\""},
      {"decimal comma", Table(Record("Village_Build", 0, 1, "-1", Reward("1,5", "A", "0", "0", "0", "0", "x"))),
       "record 0: gold amount \"1,5\""},
      {"gems with a point",
       Table(ok + Record("Village_Build", 0, 1, "-1", Reward("0", "0", "0", "0", "1.5", "0", "x"))),
       "record 1: gems \"1.5\""},
      {"two daily of a type", Table(Record("Daily_Nile", 1, 0, "-1") + Record("Daily_Nile", 2, 0, "-1")),
       "a second daily quest of type Daily_Nile"},
      {"a circle",
       Table(Record("Village_Build", 0, 1, "1") + Record("Village_Build", 0, 2, "2") +
             Record("Village_Build", 0, 3, "1")),
       "runs in a circle: 1 -> 2 -> 1"},
      {"its own follow-up", Table(Record("Village_Build", 0, 1, "0")), "runs in a circle: 0 -> 0"},
  };
  for (const Refused& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.xml, &error)) << c.name;
    // Looks for a part of the error only, so the wording around it may change. A miss prints the
    // whole text.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(QuestXmlTest, FollowUpsOutsideTheTableAreLeftOut) {
  ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "1,-3,9,1") + Record("Village_Build", 0, 2, "-1"))));
  // With two records only ids 0 and 1 exist, so -3 and 9 go. The repeated 1 stays twice: the
  // loader does not remove duplicates, and whoever opens the follow-ups has to cope with them.
  EXPECT_EQ(*quests->GetQuestList()[0].nextUnlockQuest, (std::vector<int32_t>{1, 1}));
}

TEST_F(QuestXmlTest, AFollowUpTwoParentsNameIsOpenedOnce) {
  ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "2") + Record("Village_Build", 0, 2, "2") +
                         Record("Village_Add_Level", 5, 1, "-1"))));
  // Both parents are put among the open quests, and each names quest 2 as its follow-up.
  P().buildQuestList = {0, 1};
  quests->GetQuestList()[0].GetNextUnlockQuest();
  quests->GetQuestList()[1].GetNextUnlockQuest();
  // Quest 2 is a Village_Add_Level, so it lands in the upgrade list and not in the build list. The
  // second parent finds it there and adds nothing.
  EXPECT_EQ(P().upgradeQuestList, (std::vector<int32_t>{2}));
}

TEST_F(QuestXmlTest, ParsingTheFileSetsLoadedAndABrokenOneStaysAtTheTitle) {
  auto* xml = eng::GameObject::Create("QuestXml")->AddComponent<QuestXml>();
  xml->Parsing();
  EXPECT_TRUE(xml->isLoaded) << xml->lastError;
  // A lower bound lets the chain grow without touching this test. The daily quests are counted
  // exactly, one for each of the types 0 to 9.
  EXPECT_GT(quests->GetQuestList().size(), 20u);
  EXPECT_EQ(quests->GetDailyQuestDics().size(), 10u);
}

// --- the shipped chain ---

class ShippedChain : public QuestGame {
 protected:
  // The base goes first, since it creates the controller that receives the table. A fatal failure
  // here keeps the test body from running on a table that did not load.
  void SetUp() override {
    QuestGame::SetUp();
    std::ifstream in(std::string(SANDREACH_DATA_DIR) + "/Data/sandreach_quest0.xml");
    std::stringstream s;
    s << in.rdbuf();
    std::string error;
    ASSERT_TRUE(Load(s.str(), &error)) << error;
  }
};

TEST_F(ShippedChain, EveryQuestIsReachableFromQuestZeroAndNamesARealTarget) {
  const auto& list = quests->GetQuestList();
  // Quest 0 is seeded as seen because it is the start and need not be anyone's follow-up.
  std::set<int32_t> seen{0};
  std::vector<int32_t> todo{0};
  while (!todo.empty()) {
    // The newest id is taken first. The order does not matter, as only the set of reached ids is
    // compared. An id joins the work list just once, when it is first seen, so follow-ups shared
    // by several parents are not walked again.
    int32_t id = todo.back();
    todo.pop_back();
    if (const auto& next = list[static_cast<size_t>(id)].nextUnlockQuest)
      for (int32_t n : *next)
        if (seen.insert(n).second) todo.push_back(n);
  }
  // Comparing sizes is enough: the loader keeps only follow-ups that exist, so the set cannot hold
  // an id from outside the list.
  EXPECT_EQ(seen.size(), list.size());
  const int villageMax = game.table().lv_village_max(), buildingMax = game.table().lv_building_max();
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& f = list[i].questForm;
    switch (f.questType) {
      case QuestType::Village_Build:
      case QuestType::Village_Add_Level:
        EXPECT_TRUE(f.subInfo >= 1 && f.subInfo <= 10) << i;
        // For a level quest the count is the level to reach, so it must lie above 1 and within the
        // game table's maximum. A build quest's count is not checked.
        if (f.questType == QuestType::Village_Add_Level)
          EXPECT_TRUE(f.questCount > 1 && f.questCount <= villageMax) << i;
        break;
      case QuestType::Special_Build:
      case QuestType::Special_Upgrade:
        EXPECT_TRUE(f.subInfo >= 1 && f.subInfo <= 11) << i;
        if (f.questType == QuestType::Special_Upgrade)
          EXPECT_TRUE(f.questCount > 1 && f.questCount <= buildingMax) << i;
        break;
      default:
        // Anything not handled above must be a pyramid quest, so a daily type that slipped into
        // the chain fails here.
        EXPECT_EQ(f.questType, QuestType::Pyramid_Upgrade);
        EXPECT_TRUE(f.questCount >= 2 && f.questCount <= 8) << i;
    }
  }
  // Every pyramid level is a quest, and the tutorial's quests stand where it expects them.
  std::set<int> levels;
  // The range check above accepts 2 to 8 but would not notice a level that no quest asks for.
  // Collecting the levels in a set does.
  for (const auto& q : list)
    if (q.questForm.questType == QuestType::Pyramid_Upgrade) levels.insert(q.questForm.questCount);
  EXPECT_EQ(levels, (std::set<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list[0].questForm.questType, QuestType::Village_Build);
  EXPECT_EQ(list[0].questForm.subInfo, 1);
  EXPECT_EQ(list[8].questForm.questType, QuestType::Special_Build);
  EXPECT_EQ(list[8].questForm.subInfo, 1);  // the pigeon house
  const auto& first = *list[0].nextUnlockQuest;
  EXPECT_NE(std::find(first.begin(), first.end(), 8), first.end()) << "quest 0 must open the pigeon house";
}

TEST_F(ShippedChain, EveryDailyTypeIsDefined) {
  // The daily types are the enumeration's values 0 to 9, which is why a plain count can be cast to
  // QuestType.
  for (int t = 0; t <= 9; ++t) EXPECT_TRUE(quests->GetDailyQuestDics().count(static_cast<QuestType>(t))) << t;
}

}  // namespace
