/*
 * Drives panels, the message dialog, the back key, button feedback and alert texts by stepping an
 * application frame by frame and reading component state, not pixels. Shell sets up the
 * environment and turns seconds and key presses into frames; Board is a small panel for the open,
 * close and back key tests. Actions take effect partly at the call, such as texts and button
 * layout, and partly over the following frames, such as fades and the open state, so the tests
 * step between the two. The dialog is one shared instance that successive requests set up anew.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/ButtonAction.h"
#include "ui/InterfaceShell.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelController.h"
#include "ui/PopupFunction.h"
#include "ui/PopupUIController.h"

namespace {

// Members are built in order and destroyed in reverse: the stored settings come before the
// environment and outlive it, and the manager is made once the environment exists.
struct Shell {
  uitest::StoredSettings stored;
  uitest::Env env;
  LocalizationParsingManager* loc = nullptr;
  Shell() { loc = env.MakeManager(); }
  bool quit() const { return env.app->quitRequested(); }
  // One step counts as 1/60 s in these tests, so 6 frames are 0.1 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) env.app->Step();
  }
  // Rounds up and adds a frame, so an animation of exactly that length is over: 0.3 s gives 18 + 1
  // = 19 frames.
  void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60.0)) + 1); }
  // Press and release get a frame of their own, so the press is seen while the key is down and a
  // later call counts as a new press. This uses up two frames.
  void Back() {
    eng::Input::InjectKey(eng::Key::Escape, true);
    env.app->Step();
    eng::Input::InjectKey(eng::Key::Escape, false);
    env.app->Step();
  }
};

// A panel like the mission board: canvas, canvas group, a "Popup" child.
struct Board : PanelController {
  // Opening also puts CloseUI on the back key's stack, so the next back press closes this panel
  // first.
  void OpenUI() {
    SetOnPanel();
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(BackButtonCallback::Of(this, &Board::CloseUI));
  }
  // The callback is built afresh here; removal works because it compares equal to the one
  // registered for the same object and method.
  void CloseUI() {
    ClosePanel();
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(BackButtonCallback::Of(this, &Board::CloseUI));
  }
};

// Builds the closed state: transparent group, popup scaled to zero. Board is added last, when its
// canvas group and popup child exist; PanelTest finds both references set right after this call,
// without a frame in between.
Board* MakeBoard() {
  auto* canvasGo = eng::GameObject::Create("BoardCanvas");
  canvasGo->AddComponent<eng::RectTransform>();
  canvasGo->AddComponent<eng::Canvas>();
  auto* panel = eng::GameObject::Create("QuestUI", canvasGo);
  panel->AddComponent<eng::RectTransform>()->Stretch();
  panel->AddComponent<eng::CanvasGroup>()->alpha = 0.0f;
  auto* popup = eng::GameObject::Create("Popup", panel);
  popup->AddComponent<eng::RectTransform>();
  popup->transform().SetLocalScale(glm::vec3(0.0f));
  return panel->AddComponent<Board>();
}

// A missing text setting reads as an empty string, so a comparison fails with a message instead of
// crashing.
std::string Shown(LocalizationTextSetting* s) { return s ? s->text()->text() : ""; }

// Follows one panel through opening and closing at chosen frame counts. The fade is shorter than
// the scaling, so there are moments when the alpha is final but the panel is not yet open or not
// yet switched off.
TEST(PanelTest, OpenAndCloseTimingsAndParking) {
  Shell shell;
  Board* board = MakeBoard();
  auto* popup = board->popupAnchor;
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(board->canvasGroup, nullptr);
  // Starts from the parked height, so that y 0 below proves OpenUI moved the panel back.
  board->gameObject()->transform().SetLocalPosition({0, PanelController::kParkedY, 0});
  board->OpenUI();
  EXPECT_EQ(board->gameObject()->transform().localPosition().y, 0.0f);
  shell.Frames(6);  // 0.1 s: fading, scaling, not yet open
  EXPECT_FALSE(board->isOpen());
  EXPECT_GT(board->canvasGroup->alpha, 0.5f);
  EXPECT_LT(board->canvasGroup->alpha, 1.0f);
  shell.Frames(4);  // 0.167 s: the fade (0.15 s) is over and ends exactly at 1
  EXPECT_EQ(board->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(board->isOpen());
  EXPECT_GT(popup->transform().localScale().x, 1.0f);  // ease-out-back overshoots
  shell.Frames(6);                                     // 0.267 s
  EXPECT_TRUE(board->isOpen());
  EXPECT_EQ(popup->transform().localScale().x, 1.0f);

  // The game's time scale does not slow the panel down.
  eng::Time::timeScale = 0.0f;
  board->CloseUI();
  EXPECT_FALSE(board->isOpen());
  // 10 frames are 0.167 s: the fade out is done, but the object must stay active while the popup
  // is still shrinking.
  shell.Frames(10);
  EXPECT_EQ(board->canvasGroup->alpha, 0.0f);
  EXPECT_TRUE(board->gameObject()->activeSelf());
  // 17 frames in all, 0.283 s, are enough for the whole closing.
  shell.Frames(7);
  // The time scale is global and would carry over into later tests, so it goes back to 1.
  eng::Time::timeScale = 1.0f;
  EXPECT_FALSE(board->gameObject()->activeSelf());
  EXPECT_FALSE(board->localCanvas->enabled());
  EXPECT_EQ(popup->transform().localScale().x, 0.0f);
  EXPECT_EQ(board->gameObject()->transform().localPosition().y, PanelController::kParkedY);
}

TEST(BackButtonTest, StackOrderBoardThenQuitPromptThenNo) {
  Shell shell;
  InterfaceShell::Install();
  EXPECT_EQ(LocalizationParsingManager::instance(), shell.loc);  // the one already there is kept
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  // Installing the shell leaves one entry at the bottom of the stack, the one that asks about
  // quitting.
  ASSERT_EQ(back->backButtonEventList().size(), 1u);
  Board* board = MakeBoard();
  board->OpenUI();
  shell.Seconds(0.3);
  ASSERT_TRUE(board->isOpen());

  shell.Back();  // closes the board
  shell.Seconds(0.3);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  // The board's entry is gone and the bottom one is left, so the next press reaches the quit
  // prompt.
  ASSERT_EQ(back->backButtonEventList().size(), 1u);

  shell.Back();  // the quit prompt
  auto* popup = PopupUIController::Instance;
  ASSERT_NE(popup, nullptr);
  shell.Seconds(0.3);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(Shown(popup->titleText), "Leave Sandreach?");
  EXPECT_EQ(back->backButtonEventList().size(), 2u);  // the bottom entry stays

  ASSERT_TRUE(popup->cancelButton->gameObject()->activeSelf());
  // Goes through the button itself, press and release, to cover its wiring to the cancel action as
  // well.
  popup->cancelButton->PointerDown();
  popup->cancelButton->PointerUp(true);  // "Button_No"
  shell.Seconds(0.3);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_FALSE(shell.quit());
  EXPECT_EQ(back->backButtonEventList().size(), 1u);

  shell.Back();  // asked again, and this time "Button_Yes"
  shell.Seconds(0.3);
  // Calls the handler directly; the same popup pointer still holds because the dialog is reused,
  // not created again.
  popup->OnOk();
  EXPECT_TRUE(shell.quit());

  // Removing takes the first equal entry wherever it is.
  back->ClearBackButtonEvent();
  int a = 0;
  // The stack becomes ExitGame, CloseUI, counter. Taking out the middle one leaves two, and the
  // press then has to run the counter on top.
  back->SetBackButtonEvent(BackButtonCallback::Of(&PopupFunction::ExitGame));
  back->SetBackButtonEvent(BackButtonCallback::Of(board, &Board::CloseUI));
  back->SetBackButtonEvent({nullptr, {1}, [&] { ++a; }});
  back->RemoveBackButtonEvent(BackButtonCallback::Of(board, &Board::CloseUI));
  ASSERT_EQ(back->backButtonEventList().size(), 2u);
  back->OnBackPressed();
  EXPECT_EQ(a, 1);
  // The press dropped the entry it ran; ExitGame is left and was not called.
  EXPECT_EQ(back->backButtonEventList().size(), 1u);
}

// Sends several requests through the one dialog and checks which buttons show, where OK sits and
// which action runs. The counter yes is shared by several requests, so its value also shows that
// earlier ones did not fire.
TEST(PopupTest, ButtonRulesOfTheMessageDialog) {
  Shell shell;
  PopupFunction::Initialized();
  int yes = 0, no = 0;
  PopupFunction::LackOfGem([&] { ++yes; });
  auto* p = PopupUIController::Instance;
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->okButton->interactable);  // unpressable until the dialog has opened
  // With two buttons OK takes its normal place, set by the call itself before a frame has run.
  EXPECT_EQ(p->okButton->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition(), p->okButtonPos);
  EXPECT_TRUE(p->closeButton->gameObject()->activeSelf());
  shell.Seconds(0.3);
  EXPECT_TRUE(p->okButton->interactable);
  EXPECT_EQ(Shown(p->titleText), "Not Enough Gems");

  // Back: close, then the cancel action (none here).
  shell.Back();
  shell.Seconds(0.3);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  // Leaving by the back key must not run the confirm action.
  EXPECT_EQ(yes, 0);

  // One button: OK at the single position, no cancel.
  PopupFunction::NoAds();
  EXPECT_FALSE(p->cancelButton->gameObject()->activeSelf());
  // Checked before stepping: the move from the two-button place happens at once.
  EXPECT_EQ(p->okButton->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition(), p->singleButtonPos);
  shell.Seconds(0.3);
  p->OnClose();
  shell.Seconds(0.3);

  // Two placeholders in the message and a cancel action run by the back key.
  PopupFunction::LoadNoti([&] { ++yes; }, [&] { ++no; }, DateTime::FromParts(2026, 3, 4, 5, 6, 7));
  // Month, day and time parts are padded to two digits, so 3, 4 and 5, 6, 7 read 03/04 and
  // 05:06:07.
  EXPECT_EQ(Shown(p->messageText),
            "Load the cloud save from 2026/03/04 05:06:07? The progress on this device will be replaced.");
  EXPECT_FALSE(p->closeButton->gameObject()->activeSelf());
  shell.Seconds(0.3);
  p->OnCancel();
  // The cancel action runs within the call, before the closing animation.
  EXPECT_EQ(no, 1);
  shell.Seconds(0.3);

  // The save confirmation has no close button and ignores the back key.
  PopupFunction::SaveNoti([&] { ++yes; }, DateTime::FromParts(2026, 1, 2, 3, 4, 5));
  shell.Seconds(0.3);
  EXPECT_FALSE(p->closeButton->gameObject()->activeSelf());
  EXPECT_NE(Shown(p->messageText).find("2026/01/02 03:04:05"), std::string::npos);
  shell.Back();
  shell.Seconds(0.3);
  // Still active and open after 0.3 s, so the key press was swallowed without closing anything.
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_TRUE(p->isOpen());
  p->OnOk();
  // Exactly 1: the gem and load requests above gave the same counter but were never confirmed.
  EXPECT_EQ(yes, 1);

  // The gem question names both values, and a language switch keeps them.
  shell.Seconds(0.3);
  PopupFunction::GemUse(50, "x10", [] {});
  EXPECT_EQ(Shown(p->messageText), "Spend 50 gems on x10?");
  // The dialog is already showing; its message has to be rebuilt with 50 and x10 without a new
  // request.
  shell.loc->ChangeLanguage(LocalizationParsingManager::LanguageType::Korean);
  EXPECT_EQ(Shown(p->messageText), "보석 50개를 사용해 x10을(를) 구매하시겠습니까?");
  EXPECT_EQ(Shown(p->titleText), "");
}

// Checks when a press is accepted, using two signs: the animator's trigger count and the number of
// voices heard. Refused presses must leave both unchanged.
TEST(ButtonActionTest, TutorialGateAndPressFeedback) {
  Shell shell;
  auto* go = eng::GameObject::Create("ShopButton");
  go->AddComponent<eng::RectTransform>();
  auto* b = go->AddComponent<eng::Button>();
  auto* anim = go->AddComponent<eng::UIAnimator>();
  auto* action = go->AddComponent<ButtonAction>();
  action->buttonTouchable = 2;
  // Each accepted press is heard once through the effect player; a refused one is silent.
  std::vector<uint64_t> voices;
  // Adds the effect player's latest voice when it differs from the last one noted and returns the
  // total. Zero means nothing has played. It sees the latest voice only, so it has to be called
  // after each press.
  auto heard = [&] {
    const uint64_t v = AudioManager::Instance ? AudioManager::Instance->sfxSource()->lastOneShotVoice() : 0;
    if (v != 0 && (voices.empty() || voices.back() != v)) voices.push_back(v);
    return voices.size();
  };
  UserData::Initialize();
  auto* tutorial = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  // The tutorial wants 5 and this button is 2, so the press is refused.
  tutorial->touchable = 5;
  b->PointerDown();
  b->PointerUp(false);
  EXPECT_EQ(anim->triggerCount("Pressed"), 0);
  EXPECT_EQ(heard(), 0u);
  tutorial->touchable = 2;  // its own target
  b->PointerDown();
  b->PointerUp(false);
  EXPECT_EQ(anim->triggerCount("Pressed"), 1);
  EXPECT_EQ(heard(), 1u);
  tutorial->touchable = 5;
  action->isSettingButton = true;  // settings buttons always answer
  // The feedback belongs to pressing down: the count rises here without a release.
  b->PointerDown();
  EXPECT_EQ(anim->triggerCount("Pressed"), 2);
  EXPECT_EQ(heard(), 2u);
  tutorial->touchable = 0;
  // isSettingButton is still true from above, so the refusal below shows that the tutorial end
  // rule outranks it.
  action->isTutorialEndAction = true;
  UserData::GetPlayerData().isTutorialClear = false;
  b->PointerDown();
  EXPECT_EQ(anim->triggerCount("Pressed"), 2);
  EXPECT_EQ(heard(), 2u);
  UserData::GetPlayerData().isTutorialClear = true;
  b->PointerDown();
  EXPECT_EQ(anim->triggerCount("Pressed"), 3);
  EXPECT_EQ(heard(), 3u);
  EXPECT_NEAR(eng::Audio::VoiceGain(voices.back()), 0.8f, 0.01f);

  // Buttons from layout files get the same feedback, configured by their attributes.
  ButtonAction::InstallLayoutHook();
  // The hook has to be installed before the layout is built, because components are added to the
  // buttons during building.
  eng::GameObject* root = eng::UILayout::BuildFromString(
      R"(<layout><node name="Hud"><node name="Quest"><button touchable="2" tutorialEnd="true"/></node>)"
      R"(<node name="Plain"><button feedback="false"/></node><node name="Typo"><button touchable="x2"/></node></node></layout>)");
  // The hook is global; clearing it keeps layouts built by later tests free of it.
  eng::UILayout::SetButtonHook(nullptr);
  auto* fromLayout = root->FindChild("Quest")->GetComponent<ButtonAction>();
  ASSERT_NE(fromLayout, nullptr);
  EXPECT_EQ(fromLayout->buttonTouchable, 2);
  EXPECT_TRUE(fromLayout->isTutorialEndAction);
  // With feedback set to false the button gets no such component at all.
  EXPECT_EQ(root->FindChild("Plain")->GetComponent<ButtonAction>(), nullptr);
  EXPECT_EQ(root->FindChild("Typo")->GetComponent<ButtonAction>()->buttonTouchable, 0);  // logged, not thrown
}

// Alerts share three slots. Requests beyond that are dropped, not queued, until a slot is free
// again.
TEST(AlertTest, ThreeSlotsThenDroppedWithinTheSecond) {
  Shell shell;
  auto* alerts = AlertTextUIController::Create();
  ASSERT_NE(alerts, nullptr);
  ASSERT_EQ(alerts->alertInfo.size(), 3u);
  // The slots are stacked by height, with y growing upwards.
  EXPECT_LT(alerts->bottomPos.y, alerts->middlePos.y);
  EXPECT_LT(alerts->middlePos.y, alerts->topPos.y);
  // Three requests 6 frames apart take 0.3 s, so the first is still showing when the fourth
  // arrives.
  for (int i = 0; i < 3; ++i) {
    alerts->GetAlert(AlertType::LackOfGold);
    shell.Frames(6);
  }
  // Of another type on purpose: had it replaced a running alert, the text check below would find a
  // different message.
  alerts->GetAlert(AlertType::LackOfSolar);  // a fourth within the same second
  int active = 0;
  for (auto& info : alerts->alertInfo) {
    if (!info.object->activeSelf()) continue;
    ++active;
    EXPECT_EQ(Shown(info.text), "Not enough gold!");
    EXPECT_GE(info.object->GetComponent<eng::UIAnimator>()->triggerCount("NotEnough_Text"), 1);
  }
  EXPECT_EQ(active, 3);
  // 61 frames after the fourth request, the last accepted alert has also run out and its slot is
  // switched off.
  shell.Seconds(1.0);
  for (auto& info : alerts->alertInfo) EXPECT_FALSE(info.object->activeSelf());
  alerts->GetAlert(AlertType::Unusable);
  // With all slots free, the first one is used again.
  EXPECT_TRUE(alerts->alertInfo[0].object->activeSelf());
  EXPECT_EQ(Shown(alerts->alertInfo[0].text), "You can't use this right now!");
  // Pairs each alert type with its text key, so a swapped mapping is noticed even where no alert
  // is shown.
  struct Case {
    AlertType type;
    const char* key;
  } keys[] = {{AlertType::LackOfGold, "cost_info0"},
              {AlertType::LackOfSolar, "cost_info1"},
              {AlertType::LackOfGoods, "cost_info2"},
              {AlertType::Disable_Build, "cost_info3"},
              {AlertType::Unusable, "cost_info4"}};
  for (const Case& c : keys) EXPECT_EQ(AlertTextUIController::KeyOf(c.type), c.key);
}

}  // namespace
