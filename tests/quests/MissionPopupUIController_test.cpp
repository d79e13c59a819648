// The mission board headless: the tab it opens on, cleared rows first, the daily tab locked
// before the tutorial's end, a gauge over a target of zero, the reward slots and claim one.
#include "quests/MissionPopupUIController.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "quests/MissionItemController.h"
#include "quests/TutorialManager.h"
#include "tests/quests/QuestFixture.h"
#include "ui/InterfaceShell.h"
#include "ui/LocalizationTextSetting.h"

using namespace questtest;

namespace {

class Board : public QuestGame {
 protected:
  MissionPopupUIController* board = nullptr;
  void SetUp() override {
    QuestGame::SetUp();
    InterfaceShell::Install();
    const std::string festival = "<g>0</g><u>0</u><s>0</s><v>0</v><e>0</e><m>30</m><k>opet</k>";
    const std::string three = "<g>2</g><u>A</u><s>40</s><v>0</v><e>5</e><m>0</m><k>none</k>";
    ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "-1", festival) +  // 0
                           Record("Village_Build", 0, 2, "-1", three) +     // 1
                           Record("Village_Add_Level", 0, 1, "-1") +        // 2: a target of 0
                           Record("Daily_Nile", 0, 0, "-1"))));
    board = MissionPopupUIController::Create();
    ASSERT_NE(board, nullptr);
    game.Run(0.1);
  }
  std::vector<MissionItemController*> Open() {
    board->OpenUI();
    game.Run(0.5);
    return board->Rows();
  }
};

TEST_F(Board, OpensOnBuildWithClearedRowsFirstAndItsRewardsShown) {
  P().buildQuestList = {0, 1};
  P().villageState[VillageType::Luxor].state = Building_Direction::Build_Complete;
  quests->QuestClearInitialize(true);
  auto rows = Open();
  EXPECT_EQ(board->currentCategorize, QuestCategorize::Build);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->questNum, 1);  // cleared: first
  EXPECT_TRUE(rows[0]->getButton->gameObject()->activeSelf());
  EXPECT_FALSE(rows[1]->getButton->gameObject()->activeSelf());
  // Gold, solar and gems paid: gold and solar shown.
  EXPECT_EQ(rows[0]->shownRewards, 2);
  EXPECT_EQ(rows[0]->rewardText1->text(), "x2.00A");
  EXPECT_EQ(rows[0]->rewardText2->text(), "x40");
  // Only a festival of 30 minutes: one slot with its icon.
  EXPECT_EQ(rows[1]->shownRewards, 1);
  EXPECT_EQ(rows[1]->rewardText1->text(), "x30m");
  EXPECT_EQ(rows[1]->rewardImage1->sprite, "UI/Icons/festival");
  EXPECT_FALSE(rows[1]->rewardImage2->gameObject()->activeSelf());
  EXPECT_EQ(rows[1]->gaugeText->text(), "0/1");
  EXPECT_TRUE(board->allAcceptButton->gameObject()->activeSelf());
  EXPECT_TRUE(board->badge[1]->activeSelf());
  EXPECT_EQ(board->badgeText[1]->text(), "1");

  // Claim one: paid once, its follow-ups none, the list laid out again.
  const int gems = P().CurrentGem();
  rows[0]->GetReward();
  rows[0]->GetReward();  // a second press before the layout does nothing
  EXPECT_EQ(P().CurrentGem(), gems + 5);
  EXPECT_EQ(P().buildQuestList, (std::vector<int32_t>{0}));
  game.Run(0.1);
  EXPECT_EQ(board->Rows().size(), 1u);
  EXPECT_FALSE(board->allAcceptButton->gameObject()->activeSelf());
}

TEST_F(Board, BeforeTheTutorialsEndTheDailyTabIsLocked) {
  auto* tm = eng::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
  (void)tm;
  game.Run(0.1);
  Open();
  EXPECT_FALSE(board->tabButton[0]->gameObject()->activeSelf());
  EXPECT_TRUE(board->dailyLockButton->gameObject()->activeSelf());
  P().isTutorialClear = true;
  board->OpenUI();
  EXPECT_TRUE(board->tabButton[0]->gameObject()->activeSelf());
}

TEST_F(Board, AGaugeOverATargetOfZeroIsEmptyAndAnEmptyTabShowsItsNotice) {
  P().upgradeQuestList = {2};
  P().buildQuestList.clear();
  auto rows = Open();
  EXPECT_TRUE(board->emptyList->activeSelf());  // nothing on the build tab
  board->MissionCategorize(QuestCategorize::Upgrade);
  game.Run(0.1);
  rows = board->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0]->gaugeImage->fillAmount, 0.0f);
  EXPECT_FALSE(board->emptyList->activeSelf());
}

TEST(MissionItemText, CompactDurations) {
  EXPECT_EQ(MissionItemController::CompactTime(TimeSpan(0, 0, 30, 0)), "30m");
  EXPECT_EQ(MissionItemController::CompactTime(TimeSpan(1, 2, 0, 5)), "1d2h5s");
  EXPECT_EQ(MissionItemController::CompactTime(TimeSpan(0, 0, 3, 0)), "3m");
}

}  // namespace
