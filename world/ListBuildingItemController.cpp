/*
 * Fills one special-building row from the player's record and handles its buttons. Setting picks
 * the layout from the building's state, copies the prices from its BuildingController and ends in
 * a cost check, which the list repeats each frame. Building and the top-level view lead to the
 * detailed window, while an upgrade is paid for and started here. The stored prices are thus only
 * as fresh as the last Setting or OnUpgrade.
 */
#include "world/ListBuildingItemController.h"

#include <string>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "engine/ui/Button.h"
#include "player/UserData.h"
#include "ui/AlertTextUIController.h"
#include "ui/LocalizedTextElement.h"
#include "ui/PanelParts.h"
#include "ui/ToastPopupUIController.h"
#include "world/BuildingController.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"

using namespace panel_parts;

namespace {

// Falls back to 1 without EgyptState, so a finished building then counts as fully upgraded from
// level 1 on.
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1; }

// Hands `f` a text element bound to the label's localization component. A label that is null or
// lacks the component is left unchanged and `f` is not called.
template <class F>
void Fill(eng::Text* text, F&& f) {
  if (!text) return;
  if (auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>()) {
    LocalizedTextElement e(loc);
    f(static_cast<TextElement&>(e));
  }
}

// Null when there is no container, so callers must check the result.
BuildingController* Building(SpecialBuildingType type) {
  return SpecialBuildingContainer::Instance ? SpecialBuildingContainer::Instance->GetBuildingCont(type) : nullptr;
}

}  // namespace

void ListBuildingItemController::WireOwnParts() {
  eng::GameObject* r = gameObject();
  buildGoldText = At<eng::Text>(r, Layout(), "BuildButton/DoubleCost/DoubleCost_GoldText");
  buildSolarText = At<eng::Text>(r, Layout(), "BuildButton/DoubleCost/DoubleCost_SolarText");
  upgradeSolarText = At<eng::Text>(r, Layout(), "UpgradeButton/SingleCost/SingleCostText");
  if (upgradeButton) upgradeButton->onClick.AddListener([this] { OnUpgrade(); });
}

// A type without a record counts as locked, and Level gives 1 for it.
Building_Direction ListBuildingItemController::Direction() const {
  const SpecialBuildingStat* s = UserData::GetPlayerData().specialBuildingState.Find(type);
  return s ? s->state : Building_Direction::Lock;
}

int ListBuildingItemController::Level() const {
  const SpecialBuildingStat* s = UserData::GetPlayerData().specialBuildingState.Find(type);
  return s ? s->level : 1;
}

// Lays the row out again from the record. It has to run after a change of state or level, because
// the cost checks only repaint.
void ListBuildingItemController::Setting() {
  if (!EgyptState::Instance) return;
  const int t = static_cast<int>(type);
  if (eng::GameObject* icon = gameObject()->FindChild("Image_Icon/Icon"))
    if (auto* img = icon->GetComponent<eng::Image>()) img->sprite = BuildingSprite(type);
  const Building_Direction d = Direction();
  const int level = Level();
  // Only a finished building can be at its maximum; a buildable one still shows its build price
  // whatever its level.
  const bool max = d == Building_Direction::Build_Complete && level >= MaxLevel();
  ShowState("build_special" + std::to_string(t) + "_name", PyramidController::UnlockLevelOf(type), d, level, max);
  BuildingController* b = Building(type);
  switch (d) {
    case Building_Direction::Lock: break;
    case Building_Direction::Buildable:
      Fill(productText, [&](TextElement& e) { EgyptUpgradeController::GetProduct(e, ToastType::Special_Build, 1, t); });
      // Without a building the price falls back to a default Ulimf.
      goldPrice = b ? b->goldPrice : Ulimf();
      solarPrice = b ? b->solarPrice : Ulimf();
      SetText(buildGoldText, Ulimf::UlimfToString(goldPrice));
      SetText(buildSolarText, Ulimf::UlimfToString(solarPrice));
      BuildCostCheck();
      break;
    case Building_Direction::Build_Complete:
      if (max) {
        Fill(productText,
             [&](TextElement& e) { EgyptUpgradeController::GetProduct(e, ToastType::Special_MaxLevel, level, t); });
      } else {
        // Previews the next step: a level 3 building asks for the increase at level 4.
        Fill(productText, [&](TextElement& e) {
          EgyptUpgradeController::GetProductIncreaseProduct(e, ToastType::Special_Upgrade, level + 1, t);
        });
        // An upgrade costs solar only, so the gold price plays no part in UpgradeCostCheck.
        solarPrice = b ? b->upgradePrice : Ulimf();
        SetText(upgradeSolarText, Ulimf::UlimfToString(solarPrice));
        UpgradeCostCheck();
      }
      break;
  }
}

// Repaints the build button by the stored prices; a purse holding exactly the price is enough.
// Each short currency is coloured on its own, while the button needs both.
void ListBuildingItemController::BuildCostCheck() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool g = p.CurrentGold() >= goldPrice, s = p.CurrentSolar() >= solarPrice;
  eng::Image* image = buildButton ? buildButton->gameObject()->GetComponent<eng::Image>() : nullptr;
  if (g && s) {
    const glm::vec4 c = Colour(Constants_::buildTextColor);
    Paint(buildGoldText, c);
    Paint(buildSolarText, c);
    Paint(buildButtonText, c);
    SetSprite(image, "button_build");
  } else {
    const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
    Paint(buildGoldText, g ? kWhite : shortColour);
    Paint(buildSolarText, s ? kWhite : shortColour);
    Paint(buildButtonText, kWhite);
    SetSprite(image, "button_inactive");
  }
}

// Compares with the solarPrice last stored, so Setting must have run for the finished state first.
void ListBuildingItemController::UpgradeCostCheck() {
  const bool ok = UserData::GetPlayerData().CurrentSolar() >= solarPrice;
  if (ok) SetText(upgradeSolarText, Ulimf::UlimfToString(solarPrice));
  Paint(upgradeSolarText, ok ? kWhite : Colour(Constants_::notEnoughMoneyColor));
  SetSprite(upgradeButton ? upgradeButton->gameObject()->GetComponent<eng::Image>() : nullptr,
            ok ? "button_active" : "button_inactive");
}

// Only checks the purse and charges nothing. When both currencies suffice it shares OnMaxLevel's
// way into the detailed window.
void ListBuildingItemController::OnBuild() {
  const PlayerStat& p = UserData::GetPlayerData();
  if (p.CurrentGold() < goldPrice || p.CurrentSolar() < solarPrice) {
    AlertTextUIController::AlertShortage(goldPrice, solarPrice);
    return;
  }
  OnMaxLevel();
}

// The list closes even when there is no building or window to open.
void ListBuildingItemController::OnMaxLevel() {
  BuildingController* b = Building(type);
  if (b && SpecialBuildUIController::Instance) SpecialBuildUIController::Instance->OpenUI(b);
  if (BuildingListUIController::Instance) BuildingListUIController::Instance->CloseUI();
}

// Buys the next level straight from the row. State and level are read again at the tap, so a
// locked, unbuilt or fully upgraded building is never charged.
void ListBuildingItemController::OnUpgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  BuildingController* b = Building(type);
  if (!b || Direction() != Building_Direction::Build_Complete || Level() >= MaxLevel()) return;
  // The building's own price of the next level (the row may not have been laid out again yet).
  solarPrice = b->upgradePrice;
  if (p.CurrentSolar() < solarPrice) {
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::LackOfSolar);
    return;
  }
  // The price is taken before Upgrade, which expects the caller to have paid. Setting comes last,
  // so that the row is filled from the record as it stands after the upgrade call.
  p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
  b->Upgrade();
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->GetNextUpgrade();
  Setting();
}
