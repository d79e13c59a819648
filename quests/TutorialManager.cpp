/*
 * Drives the guided first session and the short special tutorials as a state machine polled from
 * Update. tutorialDir holds the current step: the first pass through a step runs its entry part
 * (texts, coroutines), and later passes watch panels and the player's record until Next can move
 * on. pointDir, which Step hands to the on-screen pointer, and the gate read with GetTouchable run
 * alongside it, and several steps also use them as their own sub-state. Dialogue callbacks and
 * coroutines change the same fields between passes, so a step often waits for one of them to
 * replace Nothing. The main chain closes in EndRoutine, which saves the finished record before the
 * last text appears.
 */
#include "quests/TutorialManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/HomingPigeonController.h"
#include "game/NileRewardController.h"
#include "player/AttendanceManager.h"
#include "player/DormantManager.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/MissionPopupUIController.h"
#include "quests/NPCUIController.h"
#include "quests/QuestController.h"
#include "quests/TutorialUIController.h"
#include "shop/AdvertManager.h"
#include "ui/AnalyticsManager.h"
#include "ui/FxManager.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/IngameUIController.h"
#include "ui/ToastPopupUIController.h"
#include "ui/WorldUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

using TD = Tutorial_Direction;
using TT = Tutorial_Touchable;

namespace {

// What the steps look at, each answering "no" while its part is not in the scene.
bool VillagePanelActive() {
  // Active asks only whether the panel's object is switched on, open asks the panel itself. The
  // steps use the pair to notice a panel that is on screen but not open, and show no pointer
  // target during that time.
  return VillageBuildUIController::Instance && VillageBuildUIController::Instance->gameObject()->activeSelf();
}
bool VillagePanelOpen() { return VillageBuildUIController::Instance && VillageBuildUIController::Instance->isOpen(); }
bool BoardActive() {
  return MissionPopupUIController::Instance && MissionPopupUIController::Instance->gameObject()->activeSelf();
}
bool BoardOpen() { return MissionPopupUIController::Instance && MissionPopupUIController::Instance->isOpen(); }
bool SpecialPanelActive() {
  return SpecialBuildUIController::Instance && SpecialBuildUIController::Instance->gameObject()->activeSelf();
}
bool SpecialPanelOpen() { return SpecialBuildUIController::Instance && SpecialBuildUIController::Instance->isOpen(); }
bool PyramidPanelOpen() {
  return PyramidUpgradeUIController::Instance && PyramidUpgradeUIController::Instance->isOpen();
}
// The prayer and festival windows are not in the game yet: a special tutorial ends after its text.
bool PrayerPanelOpen() { return false; }
bool FestivalPanelOpen() { return false; }

// Null while the village container is not in the scene, so callers have to test the result.
VillageController* Village(VillageType t) {
  return AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageCont(t) : nullptr;
}
bool VillageBuilt(VillageType t) {
  const VillageState* s = UserData::GetPlayerData().villageState.Find(t);
  return s && s->state == Building_Direction::Build_Complete;
}
bool VillagePresenting(VillageType t) {
  VillageController* v = Village(t);
  return v && v->isBuildDirect;
}
bool SpecialBuilt(SpecialBuildingType t) { return UserData::GetPlayerData().BuiltSpecialBuilding(t) != nullptr; }
BuildingController* Building(SpecialBuildingType t) {
  return SpecialBuildingContainer::Instance ? SpecialBuildingContainer::Instance->GetBuildingCont(t) : nullptr;
}
bool SpecialPresenting(SpecialBuildingType t) {
  BuildingController* b = Building(t);
  return b && b->isBuildDirect;
}
// Compares the enum values as numbers, which holds only while the pyramid levels are declared in
// ascending order.
bool PyramidAtLeast2() {
  return static_cast<int>(UserData::GetPlayerData().currentPyramidLevel) >=
         static_cast<int>(Pyramid_Level::Pyramid_Level_2);
}
// Both prices have to be covered at the same time; enough gold with too little solar power still
// answers no.
bool PigeonAffordable() {
  const PlayerStat& p = UserData::GetPlayerData();
  return p.CurrentGold() >= Functions::GetSpecialBuildingGoldPrice(SpecialBuildingType::PigeonHouse) &&
         p.CurrentSolar() >= Functions::GetSpecialBuildingSolarPrice(SpecialBuildingType::PigeonHouse);
}
// A quest counts as open while its id is in buildQuestList. Reward_Pigeon relies on the id leaving
// that list to know that the quest is done with.
bool QuestOpen(int32_t id) {
  const auto& list = UserData::GetPlayerData().buildQuestList;
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Overlay(bool on) {
  if (TutorialUIController::Instance) TutorialUIController::Instance->TutorialManagerTurnOnOff(on);
}

}  // namespace

// A scene without a tutorial manager counts as finished, so code that waits for the tutorial is
// not held up there.
bool TutorialManager::IsTutorialComplete() { return !Instance || UserData::GetPlayerData().isTutorialClear; }

// True when neither the build chain nor the upgrade chain has a cleared quest left to count.
// Without a quest controller it is also true, so Quest_Explain cannot get stuck on it.
bool TutorialManager::GetAllQuestReward() {
  QuestController* qc = QuestController::Instance;
  return !qc ||
         (qc->ChainClearCount(QuestCategorize::Build) == 0 && qc->ChainClearCount(QuestCategorize::Upgrade) == 0);
}

// The enum value is the index into the table, so the names must keep the enum's order, and a new
// step needs both a name here and a higher bound than 18. Values outside 0 to 17 give "?".
const char* TutorialManager::DirectionName(TD d) {
  static const char* const names[] = {"None",
                                      "Tutorial_Start",
                                      "Build_Abydos",
                                      "Village_Explain",
                                      "Show_Quest",
                                      "Quest_Explain",
                                      "Build_Luxor",
                                      "Unlock_Pigeon",
                                      "Explain_Pigeon",
                                      "Build_Pigeon",
                                      "Unlock_Hotel",
                                      "Reward_Pigeon",
                                      "Pyramid_Upgrade",
                                      "Tutorial_End",
                                      "SpecialTutorial_TutankHamen",
                                      "SpecialTutorial_AutoTap",
                                      "SpecialTutorial_Luxor",
                                      "SpecialTutorial_LuxorBuff"};
  const int i = static_cast<int>(d);
  return i >= 0 && i < 18 ? names[i] : "?";
}

// Indexed by enum value like DirectionName, here with 16 names; the order and the bound have to
// follow the enum.
const char* TutorialManager::TouchableName(TT t) {
  static const char* const names[] = {"None",
                                      "Nothing",
                                      "QuestButton",
                                      "QuestCloseButton",
                                      "Quest_All_Accept_Button",
                                      "Pyramid",
                                      "Pyramid_Upgrade",
                                      "village_Build_Button",
                                      "Abydos",
                                      "Pigeon",
                                      "ToastPopup",
                                      "Pigeon_BuildButton",
                                      "TimeFesta_RewardButton",
                                      "Autotap_RewardButton",
                                      "Animal_AdsButton",
                                      "Shop_AdsButton"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < 16 ? names[i] : "?";
}

// Only sets the machine going: the first texts come from the entry part of Tutorial_Start, on the
// next Step.
void TutorialManager::StartTutorial() {
  isTutorialStart = true;
  Next(TD::Tutorial_Start);
  pointDir = TT::Nothing;
  AnalyticsManager::TutorialStartLogEvent();
  Overlay(true);
  if (IngameAnchorUIController* hud = IngameAnchorUIController::Instance) {
    hud->TopUITween(true);
    hud->IngameInfoUITween(true);
  }
}

// The text does not come at once. The step's entry part starts SpecialTutorialRoutine, which waits
// eight seconds, and gate and pointer stay at Nothing until then.
void TutorialManager::GetSpecialTutorial_Tutankhamen() {
  isTutorialStart = true;
  pointDir = TT::Nothing;
  SetGate(TT::Nothing);
  Next(TD::SpecialTutorial_TutankHamen);
}

void TutorialManager::GetSpecialTutorial_Luxor() {
  isTutorialStart = true;
  pointDir = TT::Nothing;
  SetGate(TT::Nothing);
  Next(TD::SpecialTutorial_Luxor);
}

// The four explain calls choose no step, only a pointer target. With tutorialDir at None, RunStep
// returns at once while Step goes on placing the pointer, until ResetPointDirToExplain ends it.
void TutorialManager::GetLuxorExplain() {
  isTutorialStart = true;
  pointDir = TT::TimeFesta_RewardButton;
  Overlay(true);
}
void TutorialManager::GetAutoExplain() {
  isTutorialStart = true;
  pointDir = TT::Autotap_RewardButton;
  Overlay(true);
}
void TutorialManager::GetAnimalExplain() {
  isTutorialStart = true;
  pointDir = TT::Animal_AdsButton;
  Overlay(true);
}
void TutorialManager::GetShopExplain() {
  isTutorialStart = true;
  pointDir = TT::Shop_AdsButton;
  Overlay(true);
}

// Clearing isTutorialStart stops Step, so the pointer is no longer refreshed; switching the
// overlay off here is what ends the display.
void TutorialManager::ResetPointDirToExplain() {
  isTutorialStart = false;
  pointDir = TT::None;
  tutorialDir = TD::None;
  SetGate(TT::None);
  Overlay(false);
}

// Ends the machine without touching the overlay, so a caller that wants it gone switches it off
// separately. HidePoint is called directly because Step returns early once isTutorialStart is
// false and would not update the pointer again.
void TutorialManager::MachineOff() {
  isTutorialStart = false;
  tutorialDir = TD::None;
  SetGate(TT::None);
  pointDir = TT::Nothing;
  if (TutorialUIController::Instance) TutorialUIController::Instance->HidePoint();
}

// Shows the texts in order and hands onLast to the guide's box for the last one. Without the box,
// onLast runs before this returns, still inside the RunStep pass that asked for the text, so
// callbacks must cope with both timings.
void TutorialManager::Dialogue(std::initializer_list<const char*> keys, std::function<void()> onLast) {
  NPCUIController* npc = NPCUIController::Instance;
  if (!npc) {
    // Without the guide's box the step goes on as if its last text had been read.
    if (onLast) onLast();
    return;
  }
  npc->ShowNpc(true);
  npc->SetScripts(true, std::vector<std::string>(keys.begin(), keys.end()));
  npc->SetOnLastScriptEvent(std::move(onLast));
}

void TutorialManager::Update() { Step(); }

// The pointer is placed after the step has run, so a target chosen in this pass shows in the same
// pass. While the tutorial is off, neither the step nor the pointer is touched.
void TutorialManager::Step() {
  if (!isTutorialStart) return;
  RunStep();
  if (TutorialUIController::Instance) TutorialUIController::Instance->PointPos(pointDir);
}

// Runs one pass of the current step. After a change of step the new one is first looked at on the
// next call, so a chain of conditions that already hold still takes one pass for each step.
void TutorialManager::RunStep() {
  auto closeBox = [] {
    if (NPCUIController::Instance) NPCUIController::Instance->ShowNpc(false);
  };
  // True on the first pass of a step, while isSuggest is still unset. The flag is raised before
  // the switch, not after it, so that a Next called inside the step is not overwritten on the way
  // out.
  const bool entry = !isSuggest;
  isSuggest = true;
  switch (tutorialDir) {
    case TD::None: return;
    case TD::Tutorial_Start:
      if (entry)
        Dialogue({"Tutorial_txt_0", "Tutorial_txt_1", "Tutorial_txt_2"}, [this, closeBox] {
          Next(TD::Build_Abydos);
          SetGate(TT::None);
          pointDir = TT::Abydos;
          closeBox();
          if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Pyramid_Upgrade, false);
        });
      return;
    case TD::Build_Abydos:
      if (entry) {
        SetGate(TT::None);
        pointDir = TT::Abydos;
        return;
      }
      if (pointDir == TT::Nothing) return;
      if (VillagePanelOpen()) {
        Next(TD::Village_Explain);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Village_Explain:
      if (entry) {
        SetGate(TT::None);
        pointDir = TT::Nothing;
        Dialogue({"Tutorial_txt_3"}, [this, closeBox] {
          SetGate(TT::None);
          pointDir = TT::village_Build_Button;
          closeBox();
        });
        return;
      }
      // Nothing means the text is still being read; its callback sets the build button as target.
      // Without this wait the checks below would move the pointer while the guide is talking.
      if (pointDir == TT::Nothing) return;
      if (VillageBuilt(VillageType::Neo_Abydos)) {
        pointDir = TT::None;
        // The record says built while the building's presentation may still be playing, so the
        // pointer is cleared first and the step changes only when the presentation is over.
        if (!VillagePresenting(VillageType::Neo_Abydos)) {
          Next(TD::Show_Quest);
          SetGate(TT::None);
          pointDir = TT::Nothing;
        }
      } else if (VillagePanelActive()) {
        // No target while the panel is active but not open, as the build button is pointed at only
        // in an open panel. If the player closes the panel without building, the pointer goes back
        // to Abydos.
        pointDir = VillagePanelOpen() ? TT::village_Build_Button : TT::None;
      } else {
        pointDir = TT::Abydos;
      }
      return;
    case TD::Show_Quest:
      if (entry) {
        if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->BottomRightUITween(true);
        pointDir = TT::QuestButton;
        return;
      }
      if (BoardOpen()) {
        Next(TD::Quest_Explain);
        SetGate(TT::None);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Quest_Explain:
      if (entry) {
        SetGate(TT::None);
        pointDir = TT::Nothing;
        Dialogue({"Tutorial_txt_5"}, [this, closeBox] {
          SetGate(TT::None);
          pointDir = TT::Quest_All_Accept_Button;
          closeBox();
        });
        return;
      }
      // Nothing below runs until the cleared quests are collected. Then pointDir counts the
      // stages, one per pass: accept button with the board open, close button until the board is
      // no longer open, then None until its object is inactive as well. Leaving only at that point
      // keeps the board from covering the toast of the next step.
      if (!GetAllQuestReward()) return;
      if (pointDir == TT::Quest_All_Accept_Button && BoardOpen()) {
        pointDir = TT::QuestCloseButton;
      } else if (pointDir == TT::QuestCloseButton && !BoardOpen()) {
        pointDir = TT::None;
      } else if (pointDir == TT::None && !BoardActive()) {
        Next(TD::Build_Luxor);
        pointDir = TT::ToastPopup;
      }
      return;
    case TD::Build_Luxor:
      if (entry) {
        // Noted on entry because later a Luxor built during this step looks the same in the record
        // as one built before it.
        luxorBuiltAtEntry_ = VillageBuilt(VillageType::Luxor);
        StartCoroutine(UnlockRoutine(TD::Build_Luxor, true, static_cast<int>(VillageType::Luxor)));
        return;
      }
      if (pointDir == TT::Nothing) return;
      if (VillageBuilt(VillageType::Luxor)) {
        pointDir = TT::None;
        // A Luxor built before this step (a record taken over mid-way) has no presentation to wait for.
        if (VillagePresenting(VillageType::Luxor) || luxorBuiltAtEntry_) {
          Next(TD::Unlock_Pigeon);
          SetGate(TT::None);
          pointDir = TT::Nothing;
        }
      } else {
        // The condition is the whole "or": with either the village panel or the board active there
        // is no target, otherwise the toast is pointed at.
        pointDir = VillagePanelActive() || BoardActive() ? TT::None : TT::ToastPopup;
      }
      return;
    case TD::Unlock_Pigeon:
      if (entry) {
        pointDir = TT::Nothing;
        StartCoroutine(UnlockRoutine(TD::Unlock_Pigeon, false, static_cast<int>(SpecialBuildingType::PigeonHouse)));
        return;
      }
      // UnlockRoutine replaces Nothing after its two waits of one second, so opening the panel
      // earlier does not move the step on.
      if (pointDir == TT::Nothing) return;
      if (SpecialPanelActive()) {
        Next(TD::Explain_Pigeon);
        pointDir = TT::Nothing;
      }
      // Deliberately checked after the panel and not as an else: if the panel is active and the
      // price is already covered, this later Next takes over and the explaining text is skipped.
      if (PigeonAffordable() && !BoardActive()) {
        Next(TD::Build_Pigeon);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Explain_Pigeon:
      if (entry) {
        Dialogue({"Tutorial_txt_4"}, [this, closeBox] {
          SetGate(TT::None);
          pointDir = TT::None;
          closeBox();
        });
        return;
      }
      // Holds the step until the text is read, even if the player can already pay for the pigeon
      // house.
      if (pointDir == TT::Nothing) return;
      if (PigeonAffordable() && !BoardActive()) {
        Next(TD::Build_Pigeon);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Build_Pigeon:
      if (entry) {
        // A player coming from Explain_Pigeon may still have the panel up, in which case the
        // building itself need not be tapped and the step starts at the build button.
        const TT t = SpecialPanelActive() ? TT::Pigeon_BuildButton : TT::Pigeon;
        SetGate(t);
        pointDir = t;
        return;
      }
      // The gate is the sub-state here. Starting at Pigeon, an active but unopened panel only
      // clears the pointer; once it is open, gate and pointer move to the build button; from there
      // the step waits for the house to be built and its presentation to end.
      if (GetTouchable() == TT::Pigeon_BuildButton) {
        if (SpecialBuilt(SpecialBuildingType::PigeonHouse) && !SpecialPresenting(SpecialBuildingType::PigeonHouse)) {
          Next(TD::Unlock_Hotel);
          pointDir = TT::Nothing;
        }
      } else if (GetTouchable() == TT::Pigeon && SpecialPanelActive()) {
        if (SpecialPanelOpen()) {
          SetGate(TT::Pigeon_BuildButton);
          pointDir = TT::Pigeon_BuildButton;
        } else {
          pointDir = TT::None;
        }
      }
      return;
    case TD::Unlock_Hotel:
      if (entry) {
        pointDir = TT::Nothing;
        // This step has no polling part: UnlockRoutine itself calls Next for Reward_Pigeon, about
        // two seconds later.
        StartCoroutine(UnlockRoutine(TD::Unlock_Hotel, false, static_cast<int>(SpecialBuildingType::Hotel)));
      }
      return;
    case TD::Reward_Pigeon:
      if (entry) {
        // Starts at the stage the player has reached: quest still open, so go to the board; quest
        // done but board open, so close it; neither, so go straight on to the pyramid.
        if (QuestOpen(kPigeonQuestId)) {
          SetGate(TT::QuestButton);
          pointDir = TT::QuestButton;
        } else if (BoardOpen()) {
          SetGate(TT::QuestCloseButton);
          pointDir = TT::QuestCloseButton;
        } else {
          Next(TD::Pyramid_Upgrade);
          SetGate(TT::Nothing);
          pointDir = TT::Nothing;
        }
        return;
      }
      // Moves through the gate values in order: quest button until the board opens, accept button
      // until the quest id leaves the list, close button until the board is closed. Each branch
      // tests the gate as well, so no stage is skipped within one pass.
      if (GetTouchable() == TT::QuestButton && BoardOpen()) {
        SetGate(TT::Quest_All_Accept_Button);
        pointDir = TT::Quest_All_Accept_Button;
      } else if (GetTouchable() == TT::Quest_All_Accept_Button && !QuestOpen(kPigeonQuestId)) {
        SetGate(TT::QuestCloseButton);
        pointDir = TT::QuestCloseButton;
      } else if (GetTouchable() == TT::QuestCloseButton && !BoardOpen()) {
        Next(TD::Pyramid_Upgrade);
        SetGate(TT::Nothing);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Pyramid_Upgrade:
      if (entry) {
        // At least level 2: a record with a higher pyramid (taken over from elsewhere) passes too.
        if (PyramidAtLeast2()) {
          Next(TD::Tutorial_End);
          SetGate(TT::Nothing);
          pointDir = TT::Nothing;
          return;
        }
        Dialogue({"Tutorial_txt_6"}, [this, closeBox] {
          // Decided when the last text is read, not on entry, because the pyramid panel may have
          // been opened or closed in between.
          const TT t = PyramidPanelOpen() ? TT::Pyramid_Upgrade : TT::Pyramid;
          SetGate(t);
          pointDir = t;
          closeBox();
        });
        return;
      }
      // While the text is up the gate is at neither pyramid value, so both branches wait for the
      // callback to set one.
      if (GetTouchable() == TT::Pyramid && PyramidPanelOpen()) {
        SetGate(TT::Pyramid_Upgrade);
        pointDir = TT::Pyramid_Upgrade;
      } else if (GetTouchable() == TT::Pyramid_Upgrade && PyramidAtLeast2()) {
        Next(TD::Tutorial_End);
        SetGate(TT::Nothing);
        pointDir = TT::Nothing;
      }
      return;
    case TD::Tutorial_End:
      if (entry) StartCoroutine(EndRoutine());
      return;
    case TD::SpecialTutorial_TutankHamen:
      if (entry) {
        Overlay(true);
        SetGate(TT::Nothing);
        pointDir = TT::Nothing;
        StartCoroutine(SpecialTutorialRoutine("special_txt_0", [this] {
          if (NPCUIController::Instance) NPCUIController::Instance->ShowScript(false);
          if (!PrayerPanelOpen()) {
            if (NPCUIController::Instance) NPCUIController::Instance->ShowNpc(false);
            MachineOff();  // no prayer window to lead to
          }
        }));
        return;
      }
      if (PrayerPanelOpen()) Next(TD::SpecialTutorial_AutoTap);
      return;
    case TD::SpecialTutorial_AutoTap:
      if (entry) {
        if (NPCUIController::Instance) {
          NPCUIController::Instance->ShowScript(true);
          NPCUIController::Instance->SetScripts(true, {"special_txt_1"});
          NPCUIController::Instance->SetOnLastScriptEvent([this, closeBox] {
            closeBox();
            SetGate(TT::Autotap_RewardButton);
            pointDir = TT::Autotap_RewardButton;
          });
        }
        return;
      }
      // The gate is tested too, as it reaches this value only after the text is read; an auto-tap
      // that was already running does not end the step before that.
      if (UserData::GetPlayerData().isAutoTap && GetTouchable() == TT::Autotap_RewardButton) MachineOff();
      return;
    case TD::SpecialTutorial_Luxor:
      if (entry) {
        Overlay(true);
        SetGate(TT::Nothing);
        pointDir = TT::Nothing;
        StartCoroutine(SpecialTutorialRoutine("special_txt_2", [this] {
          if (NPCUIController::Instance) NPCUIController::Instance->ShowScript(false);
          if (!FestivalPanelOpen()) {
            if (NPCUIController::Instance) NPCUIController::Instance->ShowNpc(false);
            MachineOff();
            Overlay(false);
          }
        }));
        return;
      }
      if (FestivalPanelOpen()) Next(TD::SpecialTutorial_LuxorBuff);
      return;
    case TD::SpecialTutorial_LuxorBuff:
      if (entry) {
        if (NPCUIController::Instance) {
          NPCUIController::Instance->ShowScript(true);
          NPCUIController::Instance->SetScripts(true, {"special_txt_3"});
          NPCUIController::Instance->SetOnLastScriptEvent([this, closeBox] {
            closeBox();
            SetGate(TT::TimeFesta_RewardButton);
            pointDir = TT::TimeFesta_RewardButton;
          });
        }
        return;
      }
      // As with auto-tap, a festival already running ends the step only once the text has been
      // read and the gate set. The overlay goes off separately because MachineOff leaves it on.
      if (UserData::GetPlayerData().isLuxorBuff && GetTouchable() == TT::TimeFesta_RewardButton) {
        MachineOff();
        Overlay(false);
      }
      return;
  }
}

// Shared by three steps. The int is read as a VillageType when village is true and as a
// SpecialBuildingType otherwise, so flag and value must match. The gate is held at Nothing during
// the waits, except for the hotel, where this routine does not change it.
eng::Routine TutorialManager::UnlockRoutine(TD step, bool village, int type) {
  if (step != TD::Unlock_Hotel) SetGate(TT::Nothing);
  co_await eng::WaitForSeconds(1.0f);
  PlayerStat& p = UserData::GetPlayerData();
  if (village) {
    const auto t = static_cast<VillageType>(type);
    VillageState& s = p.villageState[t];
    // Only a locked village is raised to buildable, so one already built keeps its state. The
    // effect below plays in either case, but the constructor is called only for a buildable one.
    if (s.state == Building_Direction::Lock) s.state = Building_Direction::Buildable;
    if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->SetVillageBuildType(true, t);
    if (AllVillageContainer* all = AllVillageContainer::Instance) {
      if (FxManager::Instance) FxManager::Instance->GetUpgradeComplete_1x1(all->GetVillagePos(t));
      if (s.state == Building_Direction::Buildable) all->GetConstructor(t);
    }
  } else {
    const auto t = static_cast<SpecialBuildingType>(type);
    SpecialBuildingStat& s = p.specialBuildingState[t];
    // Same rule as for villages, but here the toast is prepared only if the building is buildable.
    if (s.state == Building_Direction::Lock) s.state = Building_Direction::Buildable;
    if (ToastPopupUIController::Instance && s.state == Building_Direction::Buildable)
      ToastPopupUIController::Instance->SetSpecialBuildType(true, t);
    if (BuildingController* b = Building(t)) {
      if (FxManager::Instance && SpecialBuildingContainer::Instance)
        FxManager::Instance->GetUpgradeComplete_3x3(SpecialBuildingContainer::Instance->BuildingPos(t));
      if (s.state == Building_Direction::Buildable) {
        // The controller keeps a state of its own, which has to match the record before
        // GetConstructor is called.
        b->state = s.state;
        b->GetConstructor();
      }
    }
  }
  co_await eng::WaitForSeconds(1.0f);
  // What follows depends on the step: Luxor points at the toast and shows it, the pigeon house
  // frees the gate and leaves the step to its polling, and the hotel moves the chain on.
  if (step == TD::Build_Luxor) {
    SetGate(TT::None);
    pointDir = TT::ToastPopup;
    if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->ShowToastPopup(true);
  } else if (step == TD::Unlock_Pigeon) {
    SetGate(TT::None);
    pointDir = TT::None;
  } else {
    Next(TD::Reward_Pigeon);
  }
}

// The key is kept as a bare pointer across the wait, so it must outlive the eight seconds; the
// callers pass string literals, which do. onLast is taken by value and therefore lives in the
// coroutine.
eng::Routine TutorialManager::SpecialTutorialRoutine(const char* key, std::function<void()> onLast) {
  co_await eng::WaitForSeconds(8.0f);  // the building's presentation plays first
  Dialogue({key}, std::move(onLast));
}

// Writes the finished tutorial into the record and starts what was held back until now: daily
// quests, the Nile reward, the dormant check and the homing pigeon. It runs at the beginning of
// EndRoutine, before any wait.
void TutorialManager::TutorialEndEvent() {
  PlayerStat& p = UserData::GetPlayerData();
  p.isTutorialClear = true;
  GameServicesManager::GetAchievement_Step_By_Step();
  const DateTime now = ServerClock::Now();
  TimeServer& time = TimeServer::Instance();
  time.AddEventList(now, [] {
    if (QuestController::Instance) QuestController::Instance->DailyQuestInitialized();
  });
  const TimeSpan nileCool =
      NileRewardController::Instance ? NileRewardController::Instance->GetRewardCoolTime() : TimeSpan();
  // The first Nile reward is due one full cool time from now: finishing at 10:00 with a cool time
  // of 30 minutes gives 10:30. EndRoutine later files this same time as an event.
  p.nextNileRewardTime = now + nileCool;
  // Subscribes only if nobody listens yet, so the dormant handling is not run twice for one time
  // fetch.
  if (time.serverTimeRetrieved.ListenerCount() == 0)
    serverTimeSub_ = time.serverTimeRetrieved.Subscribe([] {
      // The dormant setting is skipped while IsAdsShow answers yes. The flag is reset below in
      // either case, so one ad does not hold back later fetches.
      if (!AdvertManager::IsAdsShow()) {
        if (DormantManager::Instance) DormantManager::Instance->DormantSetting();
        if (DormantManager::Instance && DormantManager::Instance->isStack && WorldUIController::Instance)
          WorldUIController::Instance->DormantGoldIcon(true);
      }
      if (AdvertManager::Instance) AdvertManager::Instance->isAdsShow = false;
    });
  AnalyticsManager::TutorialEndLogEvent();
  if (HomingPigeonController::Instance) HomingPigeonController::Instance->Initialized();
  if (IngameUIController::Instance) IngameUIController::Instance->TutorialDeactiveButtons(true);
  // Saved last, so that both isTutorialClear and the Nile reward time set above are in the stored
  // record.
  UserData::SaveData();
}

// The record is completed and saved first; the final text follows 2 + 9 = 11 seconds later.
// Quitting during the wait therefore loses only the text and what its callback does, not the
// finished tutorial.
eng::Routine TutorialManager::EndRoutine() {
  TutorialEndEvent();
  // The player may play freely until the last word.
  SetGate(TT::None);
  pointDir = TT::None;
  co_await eng::WaitForSeconds(2.0f);
  if (IngameUIController::Instance) IngameUIController::Instance->TutorialDeactiveButtons(true);
  co_await eng::WaitForSeconds(9.0f);
  // Runs when the last text is read: tutorialDir goes to None so that RunStep has nothing more to
  // do, and the pigeon icon, the attendance check and the whole HUD appear only now, after the
  // guide has gone.
  Dialogue({"Tutorial_txt_7"}, [this] {
    if (NPCUIController::Instance) NPCUIController::Instance->ShowNpc(false);
    tutorialDir = TD::None;
    SetGate(TT::None);
    pointDir = TT::None;
    if (WorldUIController::Instance) WorldUIController::Instance->PigeonIcon(true);
    TimeServer& time = TimeServer::Instance();
    time.AddEventList(ServerClock::Now(), [] {
      if (AttendanceManager::Instance) AttendanceManager::Instance->CheckAttendance();
    });
    // The time is optional in the record, so it is tested before use. It is filed without a
    // callback of its own.
    if (const auto& nile = UserData::GetPlayerData().nextNileRewardTime) time.AddEventList(*nile, nullptr);
    if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->ShowAll(true);
  });
}
