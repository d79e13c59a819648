/*
 * Runs the mission board: it selects a tab, fills the list with pooled rows and starts the flying
 * reward effects. MissionCategorize switches the tab graphics at once but only sets layoutDue_;
 * the next Update then rebuilds rows and badges from the player's record and the QuestController.
 * Claims from a row or from the claim-all button come back through MissionCategorize to refresh
 * the list. Tab, close and claim-all presses pass a tutorial gate first, and backRegistered_
 * tracks whether the panel has an entry on the back button stack.
 */
#include "quests/MissionPopupUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "quests/MissionItemController.h"
#include "quests/TutorialManager.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"
#include "ui/UIFxController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Mission";

// The order is shared by all the three-element arrays of the panel and by TabOf.
constexpr const char* kTabs[3] = {"Tabs/DailyTab", "Tabs/BuildTab", "Tabs/UpgradeTab"};
constexpr const char* kActiveSprite = "UI/Icons/button_active";
constexpr const char* kInactiveSprite = "UI/Icons/button_inactive";

// A category other than Daily or Upgrade, None included, lands on the build tab.
int TabOf(QuestCategorize c) { return c == QuestCategorize::Daily ? 0 : c == QuestCategorize::Upgrade ? 2 : 1; }

// Zero means the tutorial restricts nothing; another value names the one control the player may
// touch.
int32_t Gate() { return TutorialManager::Touchable(); }

}  // namespace

// Returns the live board if there is one, so repeated calls do not build a second layout.
// Otherwise the result is read from Instance, which OnEngineCreate sets for the new component.
// Gives null when the layout has no MissionUI.
MissionPopupUIController* MissionPopupUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Mission");
  eng::GameObject* panel = root ? root->FindChild("MissionUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the Mission layout has no MissionUI");
    return nullptr;
  }
  panel->AddComponent<MissionPopupUIController>();
  return Instance;
}

// Keeps a single live board: a second one is refused with false and leaves Instance alone, while a
// dead one is replaced.
bool MissionPopupUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

// The back button entry refers to this object, so it has to go before the object does. Instance is
// cleared only if it is this board, since a refused duplicate must not wipe the pointer to the
// live one.
void MissionPopupUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &MissionPopupUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void MissionPopupUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  allAcceptButton = At<eng::Button>(root, kLayout, "AcceptAllButton");
  dailyLockButton = At<eng::Button>(root, kLayout, "Tabs/DailyLock");
  listView = At<eng::ScrollRect>(root, kLayout, "ListView");
  content = Part(root, kLayout, "ListView/Content");
  emptyList = Part(root, kLayout, "EmptyText");
  dailyNotice = Part(root, kLayout, "DailyNotice");
  for (int i = 0; i < 3; ++i) {
    const std::string tab = kTabs[i];
    tabButton[i] = At<eng::Button>(root, kLayout, tab);
    tabImage[i] = At<eng::Image>(root, kLayout, tab);
    onMarker[i] = Part(root, kLayout, tab + "/On");
    arrow[i] = Part(root, kLayout, tab + "/Arrow");
    badge[i] = Part(root, kLayout, tab + "/Badge");
    badgeText[i] = At<eng::Text>(root, kLayout, tab + "/Badge/Text");
    // Relies on the enum values 1, 2 and 3 being daily, build and upgrade, in the order of kTabs.
    // Reordering either one would make a tab open the wrong list.
    const QuestCategorize category = static_cast<QuestCategorize>(i + 1);
    if (tabButton[i])
      tabButton[i]->onClick.AddListener([this, category] {
        // Pressing the tab already open does nothing, which keeps the scroll position and avoids a
        // needless layout.
        if (Gate() != 0 || category == currentCategorize) return;
        MissionCategorize(category);
      });
  }
  if (dailyLockButton)
    dailyLockButton->onClick.AddListener([] {
      if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
    });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (allAcceptButton) allAcceptButton->onClick.AddListener([this] { OnAcceptAll(); });

  // The rows are built from their own layout; one waits in the pool from the start.
  missionItemCont.make = [this]() -> eng::GameObject* {
    // Building can fail and give null, so users of the pool test what they take before using it.
    eng::GameObject* row = eng::UILayout::Build("MissionItem", content);
    if (row) row->AddComponent<MissionItemController>();
    return row;
  };
  if (eng::GameObject* first = missionItemCont.make()) {
    first->SetActive(false);
    missionItemCont.deactiveList.push_back(first);
  }
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

void MissionPopupUIController::OpenUI() {
  SetOnPanel(false);
  const bool tutorialDone = TutorialManager::IsTutorialComplete();
  // The daily tab and its lock button swap places: only one of them is active, depending on
  // whether the tutorial is complete.
  if (tabButton[0]) tabButton[0]->gameObject()->SetActive(tutorialDone);
  if (dailyLockButton) dailyLockButton->gameObject()->SetActive(!tutorialDone);
  QuestCategorize remembered =
      QuestController::Instance ? QuestController::Instance->LastClearCategorize() : QuestCategorize::None;
  // Opens on the category of the last cleared quest. Build is the fallback when there is none, or
  // when it is Daily while that tab is still locked.
  if (remembered == QuestCategorize::None || (remembered == QuestCategorize::Daily && !tutorialDone))
    remembered = QuestCategorize::Build;
  MissionCategorize(remembered);
  // The flag keeps a second OpenUI without a close from putting another entry on the stack.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &MissionPopupUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

// During the tutorial the board closes only at the step that asks for the close button; at other
// steps the call returns with nothing changed.
void MissionPopupUIController::CloseUI() {
  const int32_t gate = Gate();
  if (gate != static_cast<int32_t>(Tutorial_Touchable::None) &&
      gate != static_cast<int32_t>(Tutorial_Touchable::QuestCloseButton))
    return;
  // When the call comes from BackButtonEvent the flag is already false, so an entry that has left
  // the stack is not removed again.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &MissionPopupUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  ClosePanel();
  UserData::SaveData();
}

void MissionPopupUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  // A blocked press has still used up the entry, so it is put back; otherwise the next press would
  // no longer reach this panel. The test is stricter than the one in CloseUI: at the close-button
  // step the button works but the back key does not.
  if (Gate() != 0) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &MissionPopupUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

// Also used to refresh the tab already open, as after a claim, so it does not return early for the
// same category. Each call scrolls the list back to the top.
void MissionPopupUIController::MissionCategorize(QuestCategorize category) {
  currentCategorize = category;
  if (listView) listView->ScrollToTop();
  const int selected = TabOf(category);
  for (int i = 0; i < 3; ++i) {
    if (tabImage[i]) tabImage[i]->sprite = i == selected ? kActiveSprite : kInactiveSprite;
    if (onMarker[i]) onMarker[i]->SetActive(i == selected);
    if (arrow[i]) arrow[i]->SetActive(i == selected);
  }
  if (dailyNotice) dailyNotice->SetActive(category == QuestCategorize::Daily);
  // Delaying the work lets several calls before the next Update share one layout, and that layout
  // sees the lists as they are after the claims have finished.
  layoutDue_ = true;  // at the end of this frame
  const PlayerStat& p = UserData::GetPlayerData();
  const bool any = category == QuestCategorize::Daily   ? !p.todayDailyQuest.empty()
                   : category == QuestCategorize::Build ? !p.buildQuestList.empty()
                                                        : !p.upgradeQuestList.empty();
  if (listView) listView->gameObject()->SetActive(any);
  if (emptyList) emptyList->SetActive(!any);
}

void MissionPopupUIController::Update() {
  if (layoutDue_) Layout();
}

// Rebuilds the whole list rather than patching it: badges first, then every row of the current
// tab. The flag is cleared at the start, so a request made from now on leads to another layout.
void MissionPopupUIController::Layout() {
  layoutDue_ = false;
  ++layouts;
  QuestController* qc = QuestController::Instance;
  const PlayerStat& p = UserData::GetPlayerData();
  dailyClearNum = qc ? qc->DailyClearCount() : 0;
  buildClearNum = qc ? qc->ChainClearCount(QuestCategorize::Build) : 0;
  upgradeClearNum = qc ? qc->ChainClearCount(QuestCategorize::Upgrade) : 0;
  const int counts[3] = {dailyClearNum, buildClearNum, upgradeClearNum};
  for (int i = 0; i < 3; ++i) {
    if (badge[i]) badge[i]->SetActive(counts[i] > 0);
    if (badgeText[i] && counts[i] > 0) badgeText[i]->SetText(std::to_string(counts[i]));
  }
  // The button follows the sum over the three tabs, so it can show while the open tab has nothing
  // to claim.
  if (allAcceptButton) allAcceptButton->gameObject()->SetActive(dailyClearNum + buildClearNum + upgradeClearNum != 0);

  // Must come before the first Take: it frees the rows of the last layout for reuse, and without
  // it they would stay on screen among the new ones.
  missionItemCont.ReturnAll();
  int row = 0;
  auto place = [&](eng::GameObject* g) {
    // Rows are 230 apart, starting at -140: the first three sit at -140, -370 and -600.
    if (auto* rt = g->GetComponent<eng::RectTransform>())
      rt->SetAnchoredPosition(glm::vec2(0.0f, -140.0f - 230.0f * static_cast<float>(row)));
    ++row;
  };
  int total = 0;
  if (currentCategorize == QuestCategorize::Daily) {
    for (const auto& [type, info] : p.todayDailyQuest) {
      eng::GameObject* g = missionItemCont.Take(content);
      // If no row can be made the list ends early, but the content height still counts the full
      // list.
      if (!g) break;
      g->GetComponent<MissionItemController>()->SetUp(type);
      place(g);
    }
    total = static_cast<int>(p.todayDailyQuest.Count());
  } else {
    const bool upgrade = currentCategorize == QuestCategorize::Upgrade;
    const std::vector<int32_t>& list = upgrade ? p.upgradeQuestList : p.buildQuestList;
    std::vector<int32_t>& success = upgrade ? successUpgradeQuestList : successBuildQuestList;
    std::vector<int32_t>& progress = upgrade ? progressUpgradeQuestList : progressBuildQuestList;
    success.clear();
    progress.clear();
    for (int32_t id : list) {
      EgyptQuest::QuestData* q = qc ? qc->Quest(id) : nullptr;
      if (!q) continue;  // an id the table does not know is kept in the record but not shown
      (q->isClear ? success : progress).push_back(id);
    }
    // Cleared quests come first, each group keeping the order of the record. With ids 4, 7 and 9
    // and only 7 cleared, the rows are 7, 4, 9.
    for (const std::vector<int32_t>* part : {&success, &progress})
      for (int32_t id : *part) {
        eng::GameObject* g = missionItemCont.Take(content);
        if (!g) break;
        g->GetComponent<MissionItemController>()->SetUp(id);
        place(g);
      }
    total = static_cast<int>(success.size() + progress.size());
  }
  // Allows 250 per row against a spacing of 230, so three rows give a height of 750. An empty list
  // gives 0.
  if (listView) listView->SetContentSize(glm::vec2(960.0f, static_cast<float>(total) * 250.0f));
}

// The next layout reuses these rows for other quests, so the pointers should not be kept as
// handles to a particular quest.
std::vector<MissionItemController*> MissionPopupUIController::Rows() const {
  std::vector<MissionItemController*> out;
  for (eng::GameObject* g : missionItemCont.activeList) out.push_back(g->GetComponent<MissionItemController>());
  return out;
}

void MissionPopupUIController::OnAcceptAll() {
  const int32_t gate = Gate();
  if (gate != static_cast<int32_t>(Tutorial_Touchable::None) &&
      gate != static_cast<int32_t>(Tutorial_Touchable::Quest_All_Accept_Button))
    return;
  // The claim has to come first, so that the refresh and the new layout count what is left after
  // it.
  GetAcceptAll();
  if (QuestController::Instance) QuestController::Instance->QuestClearInitialize(true);
  MissionCategorize(currentCategorize);
}

void MissionPopupUIController::GetAcceptAll() {
  if (!QuestController::Instance) return;
  const QuestController::Paid paid = QuestController::Instance->ClaimAll();
  const glm::vec3 from = allAcceptButton ? allAcceptButton->gameObject()->transform().position() : glm::vec3(0.0f);
  int k = 0;
  // k grows only when an effect is played, so kinds that paid nothing leave no gap: with gold and
  // gems alone, gold flies at once and gems 0.3 seconds later.
  auto play = [&](RewardType type, const std::string& text) { RewardEffect(from, type, text, 0.3f * k++); };
  const Ulimf zero;
  if (paid.gold > zero) play(RewardType::Gold, "x" + Ulimf::UlimfToString(paid.gold));
  if (paid.solar > zero) play(RewardType::Solar, "x" + Ulimf::UlimfToString(paid.solar));
  if (paid.gem > 0) play(RewardType::Gem, "x" + std::to_string(paid.gem));
  if (paid.festival.ticks > 0) play(RewardType::Opet, "x" + MissionItemController::CompactTime(paid.festival));
  if (paid.autoTap.ticks > 0) play(RewardType::Auto, "x" + MissionItemController::CompactTime(paid.autoTap));
  UserData::SaveData();
}

// Uses the same helpers as the rows, so what flies matches the kinds and amounts the row
// displayed, including the limit of two.
void MissionPopupUIController::RowEffect(const EgyptQuest::Reward& reward, glm::vec3 from) {
  RewardType kinds[2];
  const int n = MissionItemController::ShownKinds(reward, kinds);
  for (int i = 0; i < n; ++i)
    RewardEffect(from, kinds[i], MissionItemController::RewardText(reward, kinds[i]), 0.3f * static_cast<float>(i));
}

// Purely visual: the callers have already made the claim, so without a UIFxController the effect
// is dropped and the reward is unaffected. A delay of zero takes the immediate call.
void MissionPopupUIController::RewardEffect(glm::vec3 from, RewardType type, const std::string& amount, float delay) {
  UIFxController* fx = UIFxController::Instance;
  if (!fx) return;
  if (delay <= 0.0f)
    fx->GetRaiseGoodsUIAnchor(from, type, amount, true);
  else
    fx->GetRaiseGoodsUIAnchorDelay(from, type, amount, delay, true);
}
