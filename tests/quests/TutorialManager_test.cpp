// The tutorial's step machine, frame by frame headless: the steps whose condition is already met
// pass at once (the pigeon quest claimed, a pyramid above level 2), a player who can afford the
// pigeon house skips its explanation, the end makes the record's progress stay and places the
// first daily reset, the gate answers only its target, and the special tutorials and hints.
#include "quests/TutorialManager.h"

#include "engine/GameObject.h"
#include "player/TimeServer.h"
#include "quests/MissionPopupUIController.h"
#include "quests/NPCUIController.h"
#include "tests/game/ScriptedTimeServer.h"
#include "tests/quests/QuestFixture.h"
#include "ui/ButtonAction.h"
#include "ui/InterfaceShell.h"
#include "ui/PopupUIController.h"

using namespace questtest;
using TD = Tutorial_Direction;
using TT = Tutorial_Touchable;

namespace {

class TutorialSteps : public QuestGame {
 protected:
  TutorialManager* tm = nullptr;
  void SetUp() override {
    QuestGame::SetUp();
    InstallScriptedTimeServer("Fri, 25 Dec 2026 10:00:00 GMT");
    tm = eng::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    game.Run(0.1);
  }
  // Puts the machine at a step, as the step before it leaves it.
  void At(TD step, TT gate = TT::None, TT pointer = TT::None) {
    tm->isTutorialStart = true;
    tm->tutorialDir = step;
    tm->isSuggest = false;
    tm->touchable = static_cast<int32_t>(gate);
    tm->pointDir = pointer;
  }
};

TEST_F(TutorialSteps, WithoutTheGuidesBoxTheFirstStepGoesOnToAbydos) {
  tm->StartTutorial();
  EXPECT_EQ(tm->GetPointDir(), TT::Nothing);
  tm->Step();  // the texts are read at once without a box
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Build_Abydos);
  tm->Step();
  EXPECT_EQ(tm->GetTouchable(), TT::None);
  EXPECT_EQ(tm->GetPointDir(), TT::Abydos);
}

TEST_F(TutorialSteps, ThePigeonStepPassesWhenItsQuestIsAlreadyClaimed) {
  P().buildQuestList = {1, 9};
  At(TD::Reward_Pigeon, TT::Pigeon_BuildButton);
  tm->Step();
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Pyramid_Upgrade);
  EXPECT_EQ(tm->GetTouchable(), TT::Nothing);
  // Still open: the quest button is the only thing to touch.
  P().buildQuestList = {8};
  At(TD::Reward_Pigeon, TT::Pigeon_BuildButton);
  tm->Step();
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Reward_Pigeon);
  EXPECT_EQ(tm->GetTouchable(), TT::QuestButton);
  EXPECT_EQ(tm->GetPointDir(), TT::QuestButton);
}

TEST_F(TutorialSteps, APyramidAboveLevelTwoPassesThePyramidStep) {
  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_4;  // a record from another device
  At(TD::Pyramid_Upgrade, TT::Nothing, TT::Nothing);
  tm->Step();
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Tutorial_End);
  // Below level 2 it asks for the pyramid and waits.
  P().currentPyramidLevel = Pyramid_Level::Pyramid_Level_1;
  At(TD::Pyramid_Upgrade, TT::Nothing, TT::Nothing);
  tm->Step();  // no guide's box: its last text ran, so the gate is the pyramid
  EXPECT_EQ(tm->GetTouchable(), TT::Pyramid);
  for (int i = 0; i < 5; ++i) tm->Step();
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Pyramid_Upgrade);
}

TEST_F(TutorialSteps, APlayerWhoCanAffordThePigeonHouseSkipsItsExplanation) {
  P().SetCurrentGold(Ulimf(Decimal(100000)));
  P().SetCurrentSolar(Ulimf(Decimal(100000)));
  At(TD::Unlock_Pigeon);
  tm->Step();  // the unlock routine starts
  game.Run(2.2);
  EXPECT_EQ(P().specialBuildingState[SpecialBuildingType::PigeonHouse].state, Building_Direction::Buildable);
  tm->Step();
  EXPECT_EQ(tm->GetTutorialDirection(), TD::Build_Pigeon);
  tm->Step();
  EXPECT_EQ(tm->GetTouchable(), TT::Pigeon);  // its panel is not open: the house itself
}

TEST_F(TutorialSteps, TheEndKeepsTheProgressAndPlacesTheFirstDailySet) {
  ASSERT_TRUE(Load(Table(Record("Village_Build", 0, 1, "-1") + Record("Daily_Upgrade", 1, 0, "-1") +
                         Record("Daily_Complete", 1, 0, "-1") + Record("Daily_Nile", 1, 0, "-1"))));
  // What the earlier steps opened: Luxor, the pigeon house and the Hotel.
  P().villageState[VillageType::Luxor].state = Building_Direction::Buildable;
  P().specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Build_Complete;
  P().specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  At(TD::Tutorial_End, TT::Nothing, TT::Nothing);
  tm->Step();
  EXPECT_TRUE(P().isTutorialClear);
  EXPECT_TRUE(P().nextNileRewardTime.has_value());
  // The player may play during the waits.
  EXPECT_EQ(tm->GetTouchable(), TT::None);
  game.Run(2.0);  // the reset placed at the server's now runs at the next check
  ASSERT_TRUE(P().dailyQuestDay.has_value());
  EXPECT_EQ(*P().dailyQuestDay, DateTime::FromParts(2026, 12, 25));
  EXPECT_TRUE(P().todayDailyQuest.ContainsKey(QuestType::Daily_Upgrade));
  // The record was saved cleared: a restart keeps it.
  auto stored = UserData::FromStoredText(eng::GetSettings().GetString("GameData", ""));
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->isTutorialClear);
  EXPECT_TRUE(UserData::PassesValidityTest(*stored, true));
  game.Run(10.0);  // the last text ends the steps
  EXPECT_EQ(tm->GetTutorialDirection(), TD::None);
}

TEST_F(TutorialSteps, TheGateLetsOnlyItsTargetThrough) {
  auto* quest = eng::GameObject::Create("QuestButton");
  auto* action = quest->AddComponent<ButtonAction>();
  action->buttonTouchable = static_cast<int32_t>(TT::QuestButton);
  struct Case {
    TT gate;
    bool accepts;
  };
  for (Case c :
       {Case{TT::None, true}, Case{TT::QuestButton, true}, Case{TT::Nothing, false}, Case{TT::Pyramid, false}}) {
    tm->touchable = static_cast<int32_t>(c.gate);
    EXPECT_EQ(action->Accepts(), c.accepts) << TutorialManager::TouchableName(c.gate);
  }
}

TEST_F(TutorialSteps, TheMessageDialogsCloseAndBackWaitForAnOpenGate) {
  InterfaceShell::Install();
  PopupUIController* popup = PopupUIController::Get();
  ASSERT_NE(popup, nullptr);
  popup->SetOnUI("", "a message", "OK", nullptr).SetIsCloseButtuon(true);
  game.Run(0.5);
  ASSERT_TRUE(popup->isOpen());
  tm->touchable = static_cast<int32_t>(TT::QuestButton);
  popup->OnClose();
  popup->BackButtonEvent();
  game.Run(0.5);
  EXPECT_TRUE(popup->isOpen());
  tm->touchable = 0;
  popup->BackButtonEvent();
  game.Run(0.5);
  EXPECT_FALSE(popup->isOpen());
}

TEST_F(TutorialSteps, ASpecialTutorialEndsAfterItsTextWhileItsWindowIsMissing) {
  tm->GetSpecialTutorial_Tutankhamen();
  EXPECT_EQ(tm->GetTouchable(), TT::Nothing);
  tm->Step();
  game.Run(8.2);
  EXPECT_FALSE(tm->isTutorialStart);
  EXPECT_EQ(tm->GetTouchable(), TT::None);
}

TEST_F(TutorialSteps, AHintPointsWithoutAStepAndEndsWhenUsed) {
  tm->GetShopExplain();
  tm->Step();
  EXPECT_EQ(tm->GetPointDir(), TT::Shop_AdsButton);
  EXPECT_EQ(tm->GetTutorialDirection(), TD::None);
  tm->ResetPointDirToExplain();
  EXPECT_FALSE(tm->isTutorialStart);
  EXPECT_EQ(tm->GetPointDir(), TT::None);
}

TEST_F(TutorialSteps, TheGuidesBoxShowsEachTextAndRunsTheLastAction) {
  NPCUIController* npc = NPCUIController::Create();
  ASSERT_NE(npc, nullptr);
  game.Run(0.1);
  bool last = false;
  npc->ShowNpc(true);
  npc->SetScripts(true, {"Tutorial_txt_0", "Tutorial_txt_1"});
  npc->SetOnLastScriptEvent([&] { last = true; });
  EXPECT_TRUE(NPCUIController::IsNpcShow());
  npc->OnNext();  // the box is still opening: no text yet
  EXPECT_EQ(npc->currentScriptIndex, 0);
  game.Run(0.6);
  EXPECT_EQ(npc->ShownKey(), "Tutorial_txt_0");
  npc->OnNext();
  EXPECT_EQ(npc->ShownKey(), "Tutorial_txt_1");
  npc->OnNext();
  EXPECT_TRUE(last);
  npc->ShowNpc(false);
  EXPECT_FALSE(NPCUIController::IsNpcShow());
  game.Run(0.6);
  EXPECT_FALSE(npc->gameObject()->activeSelf());
}

}  // namespace
