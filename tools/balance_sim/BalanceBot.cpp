/*
 * Plays the running game one small step at a time: a call to Think looks at the live controllers
 * and makes at most one move, the first that a fixed order of helpers finds. A purchase or draw
 * spans several calls. Tutorial, Collect or Buy opens a window and records the purpose in intent_,
 * and Panels, on a later call, finds that window open, clears the intent and carries it out.
 * Before it builds, Panels stores the shown price in quote_, and Notice reports the deed once a
 * level has risen since the last call. Cooldowns are counted in calls to Think, not in seconds.
 */
#include "tools/balance_sim/BalanceBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "animals/AnimalUIController.h"
#include "animals/GachaController.h"
#include "animals/GachaUIController.h"
#include "core/EgyptState.h"
#include "core/Ulimf.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/HomingPigeonController.h"
#include "game/NileRewardController.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "player/AttendanceRewardUIController.h"
#include "player/AttendanceUIController.h"
#include "player/DormantManager.h"
#include "player/DormantUIController.h"
#include "player/HomingPigeon.h"
#include "player/SpecialBuildingStat.h"
#include "player/UserData.h"
#include "player/VillageState.h"
#include "quests/MissionPopupUIController.h"
#include "quests/NPCUIController.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/IngameUIController.h"
#include "ui/PanelController.h"
#include "ui/PigeonList.h"
#include "ui/PigeonUIController.h"
#include "ui/ShipRewardUIController.h"
#include "ui/WorldUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

namespace {

using TD = Tutorial_Direction;

// The null test comes first, so callers can pass a button pointer that was not set.
bool Usable(eng::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// A press and release on the button, as a finger gives it.
bool Press(eng::Button* b) {
  // False means nothing was pressed, which lets callers chain buttons with || and fall through to
  // the next choice.
  if (!Usable(b)) return false;
  b->PointerDown();
  b->PointerUp(true);
  return true;
}

template <class P>
bool Open(P* panel) {
  // Takes null, so a controller's Instance can be passed unchecked. The object must also be active
  // in the hierarchy, because the open flag alone does not tell whether a parent is hidden.
  return panel && panel->isOpen() && panel->gameObject()->activeInHierarchy();
}

// Every window of the interface, in the game scene and the run-long one.
std::vector<eng::Weak<PanelController>> AllPanels() {
  // Weak handles, because the caller keeps this list over many thoughts and a window may be
  // destroyed in the meantime.
  std::vector<eng::Weak<PanelController>> all;
  eng::Application* app = eng::Application::Current();
  if (!app) return all;
  for (eng::Scene* scene : {&app->activeScene(), &app->persistentScene()})
    for (eng::GameObject* root : scene->GetRootGameObjects())
      for (PanelController* p : root->GetComponentsInChildren<PanelController>(true)) all.emplace_back(p);
  return all;
}

// Without EgyptState the cap falls back to 1, so Buy passes over any finished village at level 1
// or above.
int VillageMax() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }
int BuildingMax() { return EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1; }

// Indexed by the value of VillageType, so the order must follow the enum. Name checks its index
// against Count and not against this array's length, so a new village type needs an entry here
// too.
const char* const kVillageNames[] = {"Neo_Abydos", "Luxor",  "Elephantine", "Memphis", "Nekhen",
                                     "Iunu",       "Shedet", "Akhetaten",   "Zawty",   "Khemri"};
// Follows the order of SpecialBuildingType under the same rule.
const char* const kBuildingNames[] = {"PigeonHouse", "Hotel", "TutankHamen", "Store",  "LuxorTemple", "AbuSimbel",
                                      "Bank",        "Eduf",  "Karnak",      "Sphinx", "Ra"};

// The result is also the key into quote_: Panels writes a price under it and Notice looks it up,
// so both must use this function.
std::string Name(VillageType t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i < static_cast<int>(VillageType::Count) ? kVillageNames[i] : "?";
}
std::string Name(SpecialBuildingType t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i < static_cast<int>(SpecialBuildingType::Count) ? kBuildingNames[i] : "?";
}

}  // namespace

void BalanceBot::Tell(const char* kind, std::string what, int level, std::string price) {
  // Deeds are dropped when no listener is set.
  if (onDeed) onDeed(Deed{kind, std::move(what), level, std::move(price)});
}

// What the game has built since the last look, told with the price the window showed.
void BalanceBot::Notice() {
  if (!UserData::playerData) return;
  const PlayerStat& p = UserData::GetPlayerData();
  // A level that rose without a stored quote is told with an empty price. The quote stays in the
  // map after use, until the next purchase of the same name overwrites it.
  auto told = [&](const char* kind, const std::string& what, int level) {
    auto q = quote_.find(what);
    Tell(kind, what, level, q == quote_.end() ? std::string() : q->second);
  };
  for (int i = 0; i < static_cast<int>(VillageType::Count); ++i) {
    const VillageState* v = p.villageState.Find(static_cast<VillageType>(i));
    // An unfinished or absent village counts as level 0. If its state leaves Build_Complete
    // between two looks, 0 is stored, and its return counts as a rise whatever its level.
    const int level = v && v->state == Building_Direction::Build_Complete ? v->level : 0;
    // On the first pass seen_ is still false, so the levels found at the start are stored as a
    // baseline and not told as new.
    if (seen_ && level > villages_[i]) told("village", Name(static_cast<VillageType>(i)), level);
    villages_[i] = level;
  }
  for (int i = 0; i < static_cast<int>(SpecialBuildingType::Count); ++i) {
    const SpecialBuildingStat* b = p.specialBuildingState.Find(static_cast<SpecialBuildingType>(i));
    const int level = b && b->state == Building_Direction::Build_Complete ? b->level : 0;
    if (seen_ && level > buildings_[i]) told("building", Name(static_cast<SpecialBuildingType>(i)), level);
    buildings_[i] = level;
  }
  // The enum value is told one higher, so value 0 is told as level 1.
  const int pyramid = static_cast<int>(p.currentPyramidLevel) + 1;
  if (seen_ && pyramid > pyramid_) told("pyramid", "pyramid", pyramid);
  pyramid_ = pyramid;
  seen_ = true;
}

bool BalanceBot::Think() {
  // Nothing is counted before the game starts, so the cooldowns measured in thoughts do not run
  // down during loading.
  if (!GameManager::Instance || !GameManager::Instance->IsGameStart()) return false;
  ++thoughts_;
  // Comes before the move, so a level that rose since the last thought is told with its own quote
  // before Panels can replace that quote.
  Notice();
  // The || chain stops at the first helper that returns true. Panels must come before the helpers
  // that open windows, or a second window could open over the first and take over its intent. A
  // helper also returns true when it chooses to wait, so actions_ includes such thoughts.
  const bool acted = Guide() || Panels() || Tutorial() || Collect() || Buy() || Tap();
  if (acted) ++actions_;
  return acted;
}

// The guide's words: read and go on.
bool BalanceBot::Guide() {
  NPCUIController* npc = NPCUIController::Instance;
  if (!npc || !npc->GetIsNpcShow()) return false;
  // While the button cannot be pressed this returns false, and the thought goes on to the other
  // helpers.
  return Press(npc->nextButton);
}

// Windows that are open: finish what they are for, then close them.
bool BalanceBot::Panels() {
  if (auto* a = AttendanceRewardUIController::Instance; Open(a)) {
    // The gift is tried first; once its button no longer responds, a later thought reaches the
    // close button.
    if (Press(a->collectButton)) {
      Tell("collect", "attendance gift", 0, "");
      return true;
    }
    return Press(a->closeButton);
  }
  // The close button is pressed only if the open button is not usable.
  if (auto* a = AttendanceUIController::Instance; Open(a)) return Press(a->openButton) || Press(a->closeButton);
  if (auto* d = DormantUIController::Instance; Open(d)) {
    if (Press(d->rewardButton)) {
      Tell("collect", "offline reward", 0, "");
      return true;
    }
    return Press(d->closeButton);
  }
  if (auto* s = ShipRewardUIController::Instance; Open(s)) {
    if (Press(s->rewardButton)) {
      Tell("collect", "Nile ship", 0, "");
      return true;
    }
    return Press(s->closeButton);
  }
  if (auto* p = PigeonUIController::Instance; Open(p)) {
    // One press a thought, from the first slot on, with a slot's receive tried before its send.
    // The window closes once no slot has a usable button.
    for (std::size_t i = 0; i < p->pigeonList.size(); ++i) {
      if (Press(p->pigeonList[i].receiveButton)) {
        Tell("collect", "pigeon " + std::to_string(i + 1), 0, "");
        return true;
      }
      if (Press(p->pigeonList[i].sendButton)) return true;
    }
    return Press(p->closeButton);
  }
  if (auto* g = GachaUIController::Instance; Open(g)) return Press(g->skipableSpace) || Press(g->closeButton);
  if (auto* m = MissionPopupUIController::Instance; Open(m)) {
    if (!UserData::GetPlayerData().isTutorialClear && TutorialManager::Instance) {
      // The tutorial leads through the board: claim and close when its pointer says so.
      switch (TutorialManager::Instance->pointDir) {
        case Tutorial_Touchable::Quest_All_Accept_Button:
          m->OnAcceptAll();
          Tell("collect", "quests", 0, "");
          return true;
        case Tutorial_Touchable::QuestCloseButton: return Press(m->closeButton);
        // Holds the board open and the other helpers back until the pointer moves to one of the
        // two cases above.
        default: return true;
      }
    }
    // The button only serves as a test here; the claim goes straight to its handler.
    if (QuestController::Instance && QuestController::Instance->ClearCount() > 0 && Usable(m->allAcceptButton)) {
      m->OnAcceptAll();
      Tell("collect", "quests", 0, "");
      return true;
    }
    return Press(m->closeButton);
  }
  if (auto* a = AnimalUIController::Instance; Open(a)) {
    if (intent_ == Intent::Gacha) {
      // Cleared before the press, so a draw that cannot be made is not tried again and the window
      // closes instead.
      intent_ = Intent::None;
      // Read before the press so that the price is the difference in the balance: 300 gems before
      // and 200 after are told as "100 gems". This counts what is deducted during the press
      // itself.
      const int gems = UserData::GetPlayerData().CurrentGem();
      if (Press(a->gachaButton)) {
        Tell("gacha", "animal draw", 0, std::to_string(gems - UserData::GetPlayerData().CurrentGem()) + " gems");
        return true;
      }
    }
    return Press(a->closeButton);
  }
  if (auto* v = VillageBuildUIController::Instance; Open(v)) {
    // waited_ comes last in the condition, so it goes up only when all the other tests hold.
    // Counting from 0, thoughts 1 to 39 wait and the 40th builds anyway, which keeps the tutorial
    // from hanging on a pointer that does not come.
    if (intent_ == Intent::Village && v->selectVillage && !UserData::GetPlayerData().isTutorialClear &&
        TutorialManager::Instance && TutorialManager::Instance->tutorialDir != TD::Build_Luxor &&
        TutorialManager::Instance->pointDir != Tutorial_Touchable::village_Build_Button && ++waited_ < 40)
      return true;  // the guide speaks first; the build waits for his pointer
    waited_ = 0;
    if (intent_ == Intent::Village && v->selectVillage) {
      // One intent gives one build; if the window is still open at the next thought, it is closed
      // and not used again.
      intent_ = Intent::None;
      std::string price = v->goldPrice.ToDisplayString() + " gold";
      // A first build is quoted in gold alone, an upgrade in gold and solar. Buy weighs the two
      // cases in the same way.
      if (v->selectVillage->GetBuildingDirection() == Building_Direction::Build_Complete)
        price += ", " + v->solarPrice.ToDisplayString() + " solar";
      // Stored before VillageUpgrade runs, so the quote is the price before the purchase has
      // changed anything.
      quote_[Name(v->selectType)] = price;
      v->VillageUpgrade();
      return true;
    }
    // The window is left alone while isUpgrade is set. Returning true even then keeps the later
    // helpers from opening something else.
    if (!v->isUpgrade) v->CloseUI();
    return true;
  }
  if (auto* s = SpecialBuildUIController::Instance; Open(s)) {
    if (intent_ == Intent::Building && s->selectBuilding) {
      intent_ = Intent::None;
      BuildingController* b = s->selectBuilding;
      // Here an upgrade is quoted in solar and a first build in gold.
      quote_[Name(b->buildingType)] = b->GetBuildingDirection() == Building_Direction::Build_Complete
                                          ? b->upgradePrice.ToDisplayString() + " solar"
                                          : s->goldPrice.ToDisplayString() + " gold";
      s->OnBuildButton();
      return true;
    }
    if (!s->isUpgrade) s->CloseUI();
    return true;
  }
  // isShown is tested apart from Open, because the window can be shown before it counts as open;
  // without this the thought would move on to other helpers during the opening.
  if (auto* py = PyramidUpgradeUIController::Instance; py && py->isShown) {
    if (!Open(py)) return true;  // still opening
    if (intent_ == Intent::Pyramid) {
      intent_ = Intent::None;
      quote_["pyramid"] = py->goldPrice.ToDisplayString() + " gold, " + py->solarPrice.ToDisplayString() + " solar";
      py->OnUpgradeButton();
      return true;
    }
    if (!py->isUpgrade) py->CloseUI();
    return true;
  }
  // Looking through every window is dear; the bot looks once every few thoughts.
  if (thoughts_ >= nextPanelList_) {
    panels_ = AllPanels();  // windows made later (on first use) join at the next look
    nextPanelList_ = thoughts_ + 200;
  }
  const bool anyOpen = std::any_of(panels_.begin(), panels_.end(), [](const eng::Weak<PanelController>& w) {
    // Get gives null for a window destroyed since the list was made, hence the test.
    PanelController* p = w.Get();
    return p && p->isOpen() && p->gameObject()->activeInHierarchy();
  });
  if (anyOpen) {
    // A window the bot has no rule for (a notice, an offer): the back key closes it.
    if (++stuck_ % 2 == 0) AndroidBackButtonManager::GetSharedInstance()->OnBackPressed();
    return true;
  }
  stuck_ = 0;
  return false;
}

// The tutorial: what its pointer asks for, as the script of a first-time player does it.
bool BalanceBot::Tutorial() {
  TutorialManager* t = TutorialManager::Instance;
  if (!t || UserData::GetPlayerData().isTutorialClear || t->tutorialDir == TD::None) return false;
  const PlayerStat& p = UserData::GetPlayerData();
  // Opens the build window if the village can be built and paid for. A false result lets the
  // thought go on to Collect and Tap, which can bring in the missing gold.
  auto openVillage = [&](VillageType type) {
    AllVillageContainer* all = AllVillageContainer::Instance;
    VillageController* v = all ? all->GetVillageCont(type) : nullptr;
    if (!v || v->isBuildDirect || v->GetBuildingDirection() != Building_Direction::Buildable) return false;
    if (p.CurrentGold() < all->GetBuildPrice()) return false;
    // The intent must be in place by the time Panels meets the open window, or Panels would just
    // close it.
    intent_ = Intent::Village;
    VillageBuildUIController::Instance->OpenUI(v);
    return true;
  };
  auto openBuilding = [&](SpecialBuildingType type) {
    SpecialBuildingContainer* c = SpecialBuildingContainer::Instance;
    BuildingController* b = c ? c->GetBuildingCont(type) : nullptr;
    if (!b || b->isBuildDirect || b->GetBuildingDirection() != Building_Direction::Buildable) return false;
    // Unlike a village, a special building is checked against both currencies before its window
    // opens.
    if (p.CurrentGold() < b->goldPrice || p.CurrentSolar() < b->solarPrice) return false;
    intent_ = Intent::Building;
    SpecialBuildUIController::Instance->OpenUI(b);
    return true;
  };
  switch (t->pointDir) {
    case Tutorial_Touchable::Abydos: return openVillage(VillageType::Neo_Abydos);
    // Panels handles the claim while the board is open, so reaching the claim pointer here means
    // that the board has to be opened first.
    case Tutorial_Touchable::QuestButton:
    case Tutorial_Touchable::Quest_All_Accept_Button:
      return IngameUIController::Instance && Press(IngameUIController::Instance->missionButton);
    case Tutorial_Touchable::Pigeon:
    case Tutorial_Touchable::Pigeon_BuildButton: return openBuilding(SpecialBuildingType::PigeonHouse);
    case Tutorial_Touchable::Pyramid:
    case Tutorial_Touchable::Pyramid_Upgrade: {
      PyramidController* py = PyramidController::Instance;
      if (!py || !py->isBuildingHave || p.CurrentGold() < py->goldPrice || p.CurrentSolar() < py->solarPrice)
        return false;
      intent_ = Intent::Pyramid;
      PyramidUpgradeUIController::Instance->OpenUI();
      return true;
    }
    default: break;
  }
  // Reached only when the pointer matched none of the cases above; a case that could not act has
  // already returned false.
  if (t->tutorialDir == TD::Build_Luxor) return openVillage(VillageType::Luxor);
  return false;
}

// What waits on the map: the offline gold, the pigeons, the ship, the cleared quests, a draw.
bool BalanceBot::Collect() {
  // Stricter than Tap, which still runs when this value is 1.
  if (TutorialManager::Touchable() != 0) return false;
  if (WorldUIController* w = WorldUIController::Instance) {
    // The offline gold's icon while gold waits (it stays tappable for a moment as it pops away).
    if (DormantManager::Instance && DormantManager::Instance->isStack && Press(w->dormantGoldButton)) return true;
    // The pigeons' window when one is back or waits to be sent, at most twice a minute.
    bool pigeonWaits = false;
    // Empty slots are skipped. One unlocked pigeon in a state other than Send is enough.
    for (int i = 0; i < HomingPigeonController::kSlots; ++i)
      if (const HomingPigeon* h = HomingPigeonController::Slot(i))
        pigeonWaits |= h->isUnlock && h->pigeonDir != HomingPigeonDir::Send;
    // The cooldown is tested before the press and starts only if the press succeeds. A window
    // opened at thought 500 can be opened again from 600.
    if (HomingPigeonController::Instance && pigeonWaits && thoughts_ >= nextPigeonLook_ && Press(w->pigeonButton)) {
      nextPigeonLook_ = thoughts_ + 100;
      return true;
    }
  }
  if (NileRewardController* n = NileRewardController::Instance)
    if (Press(n->shipRewardButton) || Press(n->goldRewardButton) || Press(n->solarRewardButton)) return true;
  // The steps above also run during the tutorial; those below wait until it is done.
  if (!UserData::GetPlayerData().isTutorialClear) return false;
  if (QuestController::Instance && QuestController::Instance->ClearCount() > 0 && IngameUIController::Instance &&
      Press(IngameUIController::Instance->missionButton))
    return true;
  const PlayerStat& p = UserData::GetPlayerData();
  // The cost is checked unless a free draw is held. This only opens the animal list; Panels
  // presses the draw button later.
  if (GachaController::HasCandidate() && EgyptState::Instance &&
      (p.isFreeGacha || p.CurrentGem() >= EgyptState::Instance->gacha_cost0()) && IngameUIController::Instance &&
      Press(IngameUIController::Instance->animalListButton)) {
    intent_ = Intent::Gacha;
    return true;
  }
  return false;
}

// The purchase that pays back fastest, or the pyramid's next level as soon as it can be had.
bool BalanceBot::Buy() {
  if (!UserData::GetPlayerData().isTutorialClear || TutorialManager::Touchable() != 0) return false;
  const PlayerStat& p = UserData::GetPlayerData();
  AllVillageContainer* all = AllVillageContainer::Instance;
  SpecialBuildingContainer* specials = SpecialBuildingContainer::Instance;
  PyramidController* py = PyramidController::Instance;
  if (!all || !specials || !py) return false;
  // Approximate doubles are enough to rank and time the purchases.
  const double gold = p.CurrentGold().ToApproxDouble(), solar = p.CurrentSolar().ToApproxDouble();
  // The floor avoids a division by zero. With no income, being 100 gold short gives a wait of 1e11
  // seconds, which counts as out of reach.
  const double secGold = std::max(1e-9, p.secGold.ToApproxDouble());
  const double secSolar =
      std::max(1e-9, SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount.ToApproxDouble() : 0.0);

  // The pyramid first: it is the goal, and while it is in reach (a few minutes of income) the
  // gold is kept for it.
  if (py->isBuildingHave &&
      static_cast<int>(p.currentPyramidLevel) < static_cast<int>(Pyramid_Level::Pyramid_Level_8)) {
    const double pg = py->goldPrice.ToApproxDouble(), ps = py->solarPrice.ToApproxDouble();
    if (gold >= pg && solar >= ps) {
      intent_ = Intent::Pyramid;
      PyramidUpgradeUIController::Instance->OpenUI();
      return true;
    }
    // The slower currency decides. Short of 6000 gold at 50 a second and 10 solar at 0.1 a second,
    // the wait is max(120, 100) = 120, under the limit, so the bot saves. Short of 20 solar it is
    // 200, and other purchases go on.
    const double wait = std::max((pg - gold) / secGold, (ps - solar) / secSolar);
    // Returning false ends the buying for this thought but still lets Tap earn.
    if (wait < 180.0) return false;
  }
  // A special building the next pyramid level needs, or any that can be built: each opens the
  // way on, and all raise the solar power.
  for (int i = 0; i < static_cast<int>(SpecialBuildingType::Count); ++i) {
    // Takes the first affordable building in enum order without ranking. One that is too dear is
    // passed over and does not hold back the rest.
    BuildingController* b = specials->GetBuildingCont(static_cast<SpecialBuildingType>(i));
    if (!b || b->isBuildDirect || b->GetBuildingDirection() != Building_Direction::Buildable || !b->isBuildable)
      continue;
    if (gold >= b->goldPrice.ToApproxDouble() && solar >= b->solarPrice.ToApproxDouble()) {
      intent_ = Intent::Building;
      SpecialBuildUIController::Instance->OpenUI(b);
      return true;
    }
  }
  // The village step with the shortest payback (price over the gold a second it adds); wait for
  // it while it is a minute of income away, else take the best affordable one.
  VillageController* best = nullptr;
  VillageController* bestAffordable = nullptr;
  // Two rankings run side by side: the best step overall, with its wait, and the best that can be
  // paid for now.
  double bestPayback = std::numeric_limits<double>::max(), bestAffordablePayback = bestPayback, bestWait = 0;
  for (int i = 0; i < static_cast<int>(VillageType::Count); ++i) {
    const auto type = static_cast<VillageType>(i);
    VillageController* v = all->GetVillageCont(type);
    if (!v || v->isBuildDirect) continue;
    double pg = 0, ps = 0, gain = 0;
    if (v->GetBuildingDirection() == Building_Direction::Buildable) {
      // The state alone is not enough; the isBuildable flag must be set as well.
      if (!v->isBuildable) continue;
      // The build price is the same for all villages at a given moment, so new villages differ in
      // payback by their production alone.
      pg = all->GetBuildPrice().ToApproxDouble();
      gain = all->GetVillageGoldProduction(type).ToApproxDouble();
    } else if (v->GetBuildingDirection() == Building_Direction::Build_Complete) {
      if (v->GetLevel() >= VillageMax()) continue;
      pg = all->GetVillageUpgradeGoldPrice(type).ToApproxDouble();
      ps = all->GetVillageUpgradeSolarPrice(type).ToApproxDouble();
      gain = v->UpgradeProduct().ToApproxDouble();
    } else {
      continue;
    }
    // Solar is turned into gold at the ratio of the two incomes. With 1000 gold, 10 solar, incomes
    // of 50 and 0.5 and a gain of 20, the cost is 1000 + 10 * 50 / 0.5 = 2000 and the payback 100
    // seconds. A gain of zero gives a huge payback and ranks last.
    const double payback = (pg + ps * secGold / secSolar) / std::max(gain, 1e-9);
    // Clamped at zero, so a wait of 0 means that both currencies suffice.
    const double wait = std::max({0.0, (pg - gold) / secGold, (ps - solar) / secSolar});
    if (payback < bestPayback) {
      bestPayback = payback;
      best = v;
      bestWait = wait;
    }
    if (wait <= 0 && payback < bestAffordablePayback) {
      bestAffordablePayback = payback;
      bestAffordable = v;
    }
  }
  // If the best step is affordable it is taken. If it is 45 seconds away, pick is null and the
  // gold is kept; if it is 90 seconds away, the best affordable step is taken, which may also be
  // null. A null pick goes on to the solar step below.
  VillageController* pick = best && bestWait <= 0 ? best : (best && bestWait < 60.0 ? nullptr : bestAffordable);
  if (pick) {
    intent_ = Intent::Village;
    VillageBuildUIController::Instance->OpenUI(pick);
    return true;
  }
  // Solar power to spare goes into the special buildings' levels, cheapest first.
  BuildingController* cheapest = nullptr;
  double cheapestPrice = std::numeric_limits<double>::max();
  for (int i = 0; i < static_cast<int>(SpecialBuildingType::Count); ++i) {
    BuildingController* b = specials->GetBuildingCont(static_cast<SpecialBuildingType>(i));
    if (!b || b->isBuildDirect || b->GetBuildingDirection() != Building_Direction::Build_Complete) continue;
    if (b->GetLevel() >= BuildingMax()) continue;
    const double price = b->upgradePrice.ToApproxDouble();
    if (price < cheapestPrice) {
      cheapestPrice = price;
      cheapest = b;
    }
  }
  // Asking for twice the price leaves at least one price's worth in hand: a level costing 30 waits
  // for 60 solar and leaves 30.
  if (cheapest && solar >= 2.0 * cheapestPrice) {
    intent_ = Intent::Building;
    SpecialBuildUIController::Instance->OpenUI(cheapest);
    return true;
  }
  return false;
}

// Nothing better to do: a tap on the map pays the tap reward.
bool BalanceBot::Tap() {
  TapRewardManager* reward = TapRewardManager::Instance;
  // A Touchable value of 1 still allows taps, so the bot can earn gold while Collect is held back.
  if (!reward || !reward->IsTapReward() || TutorialManager::Touchable() > 1) return false;
  reward->GetTapReward(glm::vec3(640.0f, 360.0f, 0.0f));
  // Counted apart from actions_, which also goes up for a tap because this returns true.
  ++taps_;
  return true;
}
