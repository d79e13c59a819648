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

constexpr const char* kLayout = "ListVillageRow";
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }
eng::GameObject* Of(eng::Button* b) { return b ? b->gameObject() : nullptr; }

}  // namespace

void ListVillageItemController::Wire() {
  if (wired_) return;
  wired_ = true;
  eng::GameObject* r = gameObject();
  buildButton = At<eng::Button>(r, kLayout, "BuildButton");
  maxLevelButton = At<eng::Button>(r, kLayout, "MaxLevel");
  lockButton = At<eng::Button>(r, kLayout, "Lock");
  upgradeButton = At<eng::Button>(r, kLayout, "UpgradeButton");
  buildGoldText = At<eng::Text>(r, kLayout, "BuildButton/SingleCost/SingleCostText");
  upgradeGoldText = At<eng::Text>(r, kLayout, "UpgradeButton/DoubleCost/DoubleCost_GoldText");
  upgradeSolarText = At<eng::Text>(r, kLayout, "UpgradeButton/DoubleCost/DoubleCost_SolarText");
  infoText = At<eng::Text>(r, kLayout, "Texts/Text (TMP)_Increase");
  productText = At<eng::Text>(r, kLayout, "Texts/Text (TMP)_Produce");
  levelText = At<eng::Text>(r, kLayout, "Image_Icon/Text (TMP)_Level");
  buildButtonText = At<eng::Text>(r, kLayout, "BuildButton/LevelUpText");
  lockText = At<eng::Text>(r, kLayout, "Texts/Text (TMP)_Lock");
  nameText = At<eng::Text>(r, kLayout, "Texts/Name");
  if (buildButton) buildButton->onClick.AddListener([this] { OnBuild(); });
  if (maxLevelButton) maxLevelButton->onClick.AddListener([this] { OnMaxLevel(); });
  if (lockButton) lockButton->onClick.AddListener([this] { OnLock(); });
  if (upgradeButton) {
    longTapCont = upgradeButton->gameObject()->AddComponent<LongTapController>();
    longTapCont->OnTapAction([this] { VillageUpgrade(); });
    longTapCont->OnDisablePointerUpAction([this] {
      if (auto* anim = upgradeButton->gameObject()->GetComponent<eng::UIAnimator>()) anim->SetTrigger("Pressed");
      AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
      AlertTextUIController::AlertShortage(goldPrice, solarPrice);
    });
    upgradeButton->onPointerDown.AddListener([this] { longTapCont->OnPointerDown(); });
    upgradeButton->onPointerUp.AddListener([this] { longTapCont->OnPointerUp(); });
    upgradeButton->onPointerExit.AddListener([this] { longTapCont->OnPointerExit(); });
  }
}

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
  const int t = static_cast<int>(type);
  SetKey(nameText, "build_town" + std::to_string(t) + "_name");
  SetKey(lockText, "list_lock", std::to_string(PyramidController::UnlockLevelOf(type)));
  const Building_Direction d = Direction();
  const int level = Level();
  const bool max = d == Building_Direction::Build_Complete && level >= MaxLevel();
  ShowStateButton(Of(lockButton), Of(buildButton), Of(upgradeButton), Of(maxLevelButton), d, max);
  goldPrice = Ulimf();
  solarPrice = Ulimf();
  AllVillageContainer* all = AllVillageContainer::Instance;
  Show(Obj(lockText), d == Building_Direction::Lock);
  Show(Obj(productText), d != Building_Direction::Lock);
  Show(Obj(infoText), false);
  switch (d) {
    case Building_Direction::Lock: SetText(levelText, "Lv.0"); break;
    case Building_Direction::Buildable:
      SetText(levelText, "Lv.0");
      SetKey(productText, "Time_persec", Ulimf::UlimfToString(all ? all->GetVillageGoldProduction(type) : Ulimf()));
      goldPrice = all ? all->GetBuildPrice() : Ulimf();
      SetText(buildGoldText, Ulimf::UlimfToString(goldPrice));
      BuildCostCheck();
      break;
    case Building_Direction::Build_Complete:
      SetText(levelText, "Lv." + std::to_string(level));
      if (max) {
        SetKey(productText, "Time_persec", Ulimf::UlimfToString(all ? all->GetVillageGoldProduction(type) : Ulimf()));
        if (longTapCont) longTapCont->StopLongTap();
      } else {
        VillageController* v = all ? all->GetVillageCont(type) : nullptr;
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

void ListVillageItemController::BuildCostCheck() {
  const bool ok = UserData::GetPlayerData().CurrentGold() >= goldPrice;
  const glm::vec4 c = Colour(ok ? Constants_::buildTextColor : Constants_::notEnoughMoneyColor);
  Paint(buildGoldText, c);
  Paint(buildButtonText, c);
  SetSprite(buildButton ? buildButton->gameObject()->GetComponent<eng::Image>() : nullptr,
            ok ? "button_build" : "button_inactive");
}

void ListVillageItemController::UpgradeCostCheck() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool g = p.CurrentGold() >= goldPrice, s = p.CurrentSolar() >= solarPrice;
  const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
  Paint(upgradeGoldText, g ? kWhite : shortColour);
  Paint(upgradeSolarText, s ? kWhite : shortColour);
  SetSprite(upgradeButton ? upgradeButton->gameObject()->GetComponent<eng::Image>() : nullptr,
            g && s ? "button_active" : "button_inactive");
  if (longTapCont) {
    if (!(g && s) && longTapCont->GetIsActionable()) longTapCont->StopLongTap();
    longTapCont->SetIsActionable(g && s);
  }
}

void ListVillageItemController::OnBuild() {
  if (UserData::GetPlayerData().CurrentGold() < goldPrice) {
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::LackOfGold);
    return;
  }
  OnMaxLevel();
}

void ListVillageItemController::OnMaxLevel() {
  VillageController* v = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageCont(type) : nullptr;
  if (v && VillageBuildUIController::Instance) VillageBuildUIController::Instance->OpenUI(v);
  if (BuildingListUIController::Instance) BuildingListUIController::Instance->CloseUI();
}

void ListVillageItemController::OnLock() {
  if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
}

void ListVillageItemController::VillageUpgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  VillageController* v = AllVillageContainer::Instance ? AllVillageContainer::Instance->GetVillageCont(type) : nullptr;
  if (!v || Direction() != Building_Direction::Build_Complete || Level() >= MaxLevel()) return;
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
