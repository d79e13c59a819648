/*
 * Fills a village row from the player's record and carries out its upgrades. Setting reads state
 * and level, has ShowState lay out the shared part, then stores the prices in goldPrice and
 * solarPrice, which the cost checks, OnBuild and VillageUpgrade read later. Presses on the upgrade
 * button pass through a LongTapController whose tap action is VillageUpgrade; each paid upgrade
 * runs Setting again, so the next tap meets the new price. The build button takes no gold here: it
 * opens the village's window.
 */
#include "world/ListVillageItemController.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "game/GameManager.h"
#include "game/LongTapController.h"
#include "player/UserData.h"
#include "ui/AlertTextUIController.h"
#include "ui/AudioManager.h"
#include "ui/PanelParts.h"
#include "ui/ToastPopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidController.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

using namespace panel_parts;

namespace {

// Falls back to 1 without an EgyptState, so VillageUpgrade then treats a built village of level 1
// as finished.
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }

}  // namespace

void ListVillageItemController::WireOwnParts() {
  eng::GameObject* r = gameObject();
  buildGoldText = At<eng::Text>(r, Layout(), "BuildButton/SingleCost/SingleCostText");
  upgradeGoldText = At<eng::Text>(r, Layout(), "UpgradeButton/DoubleCost/DoubleCost_GoldText");
  upgradeSolarText = At<eng::Text>(r, Layout(), "UpgradeButton/DoubleCost/DoubleCost_SolarText");
  if (upgradeButton) {
    longTapCont = upgradeButton->gameObject()->AddComponent<LongTapController>();
    longTapCont->OnTapAction([this] { VillageUpgrade(); });
    // The lambda reads the prices through the row when it runs, so the alert names the shortage
    // against the prices of the latest Setting, not those at wiring time.
    longTapCont->OnDisablePointerUpAction([this] {
      if (auto* anim = upgradeButton->gameObject()->GetComponent<eng::UIAnimator>()) anim->SetTrigger("Pressed");
      AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
      AlertTextUIController::AlertShortage(goldPrice, solarPrice);
    });
    // The button's three pointer events are handed on to the long-tap controller; upgradeButton
    // gets no click listener, which would upgrade a second time.
    upgradeButton->onPointerDown.AddListener([this] { longTapCont->OnPointerDown(); });
    upgradeButton->onPointerUp.AddListener([this] { longTapCont->OnPointerUp(); });
    upgradeButton->onPointerExit.AddListener([this] { longTapCont->OnPointerExit(); });
  }
}

// A village without a record counts as locked, which gives its row the lock button and no price.
Building_Direction ListVillageItemController::Direction() const {
  const VillageState* s = UserData::GetPlayerData().villageState.Find(type);
  return s ? s->state : Building_Direction::Lock;
}

int ListVillageItemController::Level() const {
  const VillageState* s = UserData::GetPlayerData().villageState.Find(type);
  return s ? s->level : 1;
}

void ListVillageItemController::Setting() {
  if (!EgyptState::Instance) return;
  const Building_Direction d = Direction();
  const int level = Level();
  // Level alone is not enough: the row counts as maxed only once built. With a maximum of 5, a
  // built village at level 5 is maxed and one at level 4 still shows upgrade prices.
  const bool max = d == Building_Direction::Build_Complete && level >= MaxLevel();
  ShowState("build_town" + std::to_string(static_cast<int>(type)) + "_name", PyramidController::UnlockLevelOf(type), d,
            level, max);
  AllVillageContainer* all = AllVillageContainer::Instance;
  switch (d) {
    case Building_Direction::Lock: break;
    case Building_Direction::Buildable:
      SetKey(productText, "Time_persec", Ulimf::UlimfToString(all ? all->GetVillageGoldProduction(type) : Ulimf()));
      // Has to be set before BuildCostCheck, which compares the player's gold with it; ShowState
      // has just left it at zero, a price that would look affordable.
      goldPrice = all ? all->GetBuildPrice() : Ulimf();
      SetText(buildGoldText, Ulimf::UlimfToString(goldPrice));
      BuildCostCheck();
      break;
    case Building_Direction::Build_Complete:
      if (max) {
        SetKey(productText, "Time_persec", Ulimf::UlimfToString(all ? all->GetVillageGoldProduction(type) : Ulimf()));
        // ShowState has swapped the upgrade button for the max-level one, so a press still being
        // held is ended here.
        if (longTapCont) longTapCont->StopLongTap();
      } else {
        VillageController* v = all ? all->GetVillageCont(type) : nullptr;
        // Here the text shows what the next upgrade adds, under its own key, while buildable and
        // maxed rows show the village's production.
        SetKey(productText, "Mark_plussec", Ulimf::UlimfToString(v ? v->UpgradeProduct() : Ulimf()));
        goldPrice = all ? all->GetVillageUpgradeGoldPrice(type) : Ulimf();
        solarPrice = all ? all->GetVillageUpgradeSolarPrice(type) : Ulimf();
        SetText(upgradeGoldText, Ulimf::UlimfToString(goldPrice));
        SetText(upgradeSolarText, Ulimf::UlimfToString(solarPrice));
        UpgradeCostCheck();
      }
      break;
  }
}

// Having exactly the price is enough: 500 gold against a price of 500 gives the active colours and
// sprite.
void ListVillageItemController::BuildCostCheck() {
  const bool ok = UserData::GetPlayerData().CurrentGold() >= goldPrice;
  const glm::vec4 c = Colour(ok ? Constants_::buildTextColor : Constants_::notEnoughMoneyColor);
  Paint(buildGoldText, c);
  Paint(buildButtonText, c);
  SetSprite(buildButton ? buildButton->gameObject()->GetComponent<eng::Image>() : nullptr,
            ok ? "button_build" : "button_inactive");
}

// Each price is coloured by its own currency, but the button needs both. With 100 gold for a price
// of 80 and 3 solar for a price of 5, the gold text is white, the solar text takes the shortage
// colour and the button is inactive.
void ListVillageItemController::UpgradeCostCheck() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool g = p.CurrentGold() >= goldPrice, s = p.CurrentSolar() >= solarPrice;
  const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
  Paint(upgradeGoldText, g ? kWhite : shortColour);
  Paint(upgradeSolarText, s ? kWhite : shortColour);
  SetSprite(upgradeButton ? upgradeButton->gameObject()->GetComponent<eng::Image>() : nullptr,
            g && s ? "button_active" : "button_inactive");
  if (longTapCont) {
    // Must precede SetIsActionable: GetIsActionable still gives the former state here, so the long
    // tap is stopped only when the row goes from affordable to short.
    if (!(g && s) && longTapCont->GetIsActionable()) longTapCont->StopLongTap();
    longTapCont->SetIsActionable(g && s);
  }
}

void ListVillageItemController::OnBuild() {
  if (UserData::GetPlayerData().CurrentGold() < goldPrice) {
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::LackOfGold);
    return;
  }
  // A buildable village opens the same window as a maxed one; only the gold check differs.
  OnMaxLevel();
}

void ListVillageItemController::OnMaxLevel() {
  VillageController* v = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageCont(type) : nullptr;
  if (v && VillageBuildUIController::Instance) VillageBuildUIController::Instance->OpenUI(v);
  if (BuildingListUIController::Instance) BuildingListUIController::Instance->CloseUI();
}

void ListVillageItemController::VillageUpgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  VillageController* v = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageCont(type) : nullptr;
  // State and level are read afresh on each call, because a held button can call this repeatedly
  // and the previous call may have reached the last level.
  if (!v || Direction() != Building_Direction::Build_Complete || Level() >= MaxLevel()) return;
  // Both currencies are checked before either is taken, so a shortage of solar never costs gold.
  if (p.CurrentGold() < goldPrice || p.CurrentSolar() < solarPrice) return;
  p.SetCurrentGold(p.CurrentGold() - goldPrice);
  p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
  v->Upgrade();
  if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->GetNextUpgrade();
  if (upgradeButton)
    if (auto* anim = upgradeButton->gameObject()->GetComponent<eng::UIAnimator>()) anim->SetTrigger("Pressed");
  Setting();  // the next level's prices; the long press stops by itself when they are short
  if (longTapCont && (Level() >= MaxLevel() || !longTapCont->GetIsActionable())) longTapCont->StopLongTap();
}
