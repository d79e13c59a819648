/*
 * Runs the window in which one village is bought or raised a level. OpenUI picks the village and
 * PanelSetting lays out its texts and prices; from then on Update calls CheckCost to keep the
 * button in step with the player's gold and solar. A press goes through LongTapController to
 * VillageUpgrade, which either builds and closes the window or plays a short swell that ends in
 * Upgrade. Payment is taken in Build and Upgrade, each after a fresh look at the purse. isUpgrade
 * pauses the frame check until PanelSetting clears it, and CloseUI drops selectVillage, after
 * which Update and VillageUpgrade return at once.
 */
#include "world/VillageBuildUIController.h"

#include <string>
#include <string_view>

#include "core/Constants_.h"
#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/LongTapController.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"
#include "ui/ToastPopupUIController.h"
#include "world/AllVillageContainer.h"
#include "world/VillageController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "VillageBuild";

// Without EgyptState the top level is 1, so a built village counts as finished and no upgrade is
// offered.
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }
// Zero from Touchable means that the tutorial leaves touches free.
bool TouchRestricted() { return TutorialManager::Touchable() != 0; }

}  // namespace

VillageBuildUIController* VillageBuildUIController::Create() {
  // A window that is still alive is reused, so calling Create twice does not build the layout
  // twice.
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("VillageBuild");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("VillageBuildUI");
  if (!panel) {
    eng::Log::Error("the VillageBuild layout has no VillageBuildUI");
    return nullptr;
  }
  // The component puts itself into Instance in OnEngineCreate, which is why Create returns
  // Instance and not the result of this call.
  panel->AddComponent<VillageBuildUIController>();
  return Instance;
}

bool VillageBuildUIController::OnEngineCreate() {
  // Only one live window may hold Instance. A second one is turned down, while a pointer to a
  // window that is no longer alive is simply replaced.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void VillageBuildUIController::OnDestroy() {
  // The back button entry refers to this object, so it has to go before the object does.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &VillageBuildUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void VillageBuildUIController::Awake() {
  PanelController::Awake();
  // The parts are looked up under the popup anchor if the panel has one, otherwise under the panel
  // itself.
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  buildButton = At<eng::Button>(root, kLayout, "BuildButton");
  infoButton = At<eng::Button>(root, kLayout, "InfoButton");
  nameText = At<eng::Text>(root, kLayout, "Header/NameText");
  levelText = At<eng::Text>(root, kLayout, "LevelText");
  productGroup = Part(root, kLayout, "ProductGroup");
  productText = At<eng::Text>(root, kLayout, "ProductGroup/ProductText");
  costGroup = Part(root, kLayout, "CostGroup");
  goldIcon = Part(root, kLayout, "CostGroup/GoldIcon");
  goldPriceText = At<eng::Text>(root, kLayout, "CostGroup/GoldPriceText");
  solarIcon = Part(root, kLayout, "CostGroup/SolarIcon");
  solarPriceText = At<eng::Text>(root, kLayout, "CostGroup/SolarPriceText");
  freeBuildText = Part(root, kLayout, "CostGroup/FreeBuildText");
  buttonText = At<eng::Text>(root, kLayout, "BuildButton/Text");
  buttonImage = At<eng::Image>(root, kLayout, "BuildButton");
  // The places of the two-price layout, and of the single-price and max-level layouts.
  goldIconPos_ = Pos(goldIcon);
  // These places must be read before PanelSetting first moves the icon and price, because the
  // upgrade layout is restored from them.
  goldPricePos_ = goldPriceText ? Pos(goldPriceText->gameObject()) : glm::vec2(0.0f);
  buttonTextPos_ = buttonText ? Pos(buttonText->gameObject()) : glm::vec2(0.0f);
  singleIconPos_ = Pos(Part(root, kLayout, "CostGroup/SingleGoldIconAnchor"));
  singlePricePos_ = Pos(Part(root, kLayout, "CostGroup/SingleGoldPriceAnchor"));

  if (buildButton) {
    // The button only forwards its pointer events; LongTapController decides when a press or a
    // repeat counts. It calls VillageUpgrade for an accepted tap and LackAlert for a release while
    // the button is not actionable.
    longTap = buildButton->gameObject()->AddComponent<LongTapController>();
    longTap->OnTapAction([this] { VillageUpgrade(); });
    longTap->OnDisablePointerUpAction([this] { LackAlert(); });
    buildButton->onPointerDown.AddListener([this] { longTap->OnPointerDown(); });
    buildButton->onPointerUp.AddListener([this] { longTap->OnPointerUp(); });
    buildButton->onPointerExit.AddListener([this] { longTap->OnPointerExit(); });
  }
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      // While the tutorial restricts touches the window stays open. BackButtonEvent keeps to the
      // same rule.
      if (!TouchRestricted()) CloseUI();
    });
  if (infoButton)
    infoButton->onClick.AddListener([this] {
      // The guide character tells "build_town<N>_info" once it is in the game.
      eng::Log::Debug("village info: build_town" + std::to_string(static_cast<int>(selectType)) + "_info");
    });
  // When the window first starts it is closed.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Goes through the text's localization component, and a text without one is left as it is. A
// non-empty star takes the place of the "*" in the localized string, as with the amount in
// "Mark_plussec".
void VillageBuildUIController::SetKey(eng::Text* text, const std::string& key, const std::string& star) {
  if (!text) return;
  if (auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>()) {
    loc->ChangeKey(key);
    static const std::string kStar = "*";
    if (!star.empty()) loc->ReplaceLocalizationText(kStar, star);
  }
}

void VillageBuildUIController::SetButtonSprite(const char* name) {
  // Checked every frame while the window is open: no new text unless the picture changes.
  static constexpr std::string_view kFolder = "UI/Icons/";
  if (!buttonImage) return;
  const std::string& now = buttonImage->sprite;
  // Compares only what follows the folder: for "UI/Icons/button_active" the comparison starts at
  // position 9, so the name "button_active" matches and nothing is assigned.
  if (now.size() > kFolder.size() && now.compare(kFolder.size(), std::string::npos, name) == 0) return;
  buttonImage->sprite = std::string(kFolder) + name;
}

// Can be called again while the window is open: the new village replaces the old one and the back
// button entry is not added twice. selectVillage and selectType must be set before PanelSetting,
// which reads both.
void VillageBuildUIController::OpenUI(VillageController* village) {
  if (!village) return;
  selectVillage = village;
  selectType = village->type;
  SetOnPanel();
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &VillageBuildUIController::BackButtonEvent));
    backRegistered_ = true;
  }
  PanelSetting();
  PlayerStat& p = UserData::GetPlayerData();
  // The flag is set once, on the first opening after the tutorial is cleared or has reached its
  // village building step.
  if ((p.isTutorialClear || (TutorialManager::Instance && TutorialManager::Instance->isBuildVillage)) &&
      !p.isVillageExplain) {
    // The guide's first word on villages ("build_script1") is shown once the guide is in the game.
    p.isVillageExplain = true;
  }
}

// The hold is stopped first so that no repeat reaches a window that is closing.
void VillageBuildUIController::CloseUI() {
  if (longTap) longTap->StopLongTap();
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &VillageBuildUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  if (productTween_) productTween_->Kill();
  // The swell may be cut off halfway, so the scale is put back for the next opening.
  if (productGroup) productGroup->transform().SetLocalScale(glm::vec3(1.0f));
  ClosePanel();
  // A swell completion that arrives after this finds no village, and Upgrade then returns without
  // charging anything.
  selectVillage = nullptr;
}

void VillageBuildUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  if (TouchRestricted()) {
    // The press has used up the entry, so it must be registered again or the next back press would
    // not reach this window.
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &VillageBuildUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

// Chooses one of three layouts: a single gold price for a plot that can be built on, no prices at
// the top level, or gold and solar for an upgrade. Since the same objects serve all three, each
// branch must set again whatever another one may have hidden or moved.
void VillageBuildUIController::PanelSetting() {
  if (!selectVillage) return;
  // Ends the pause set by Build or VillageUpgradeDirect, so Update checks prices again and the
  // next press starts a new swell.
  isUpgrade = false;
  AllVillageContainer* all = AllVillageContainer::Instance;
  const int t = static_cast<int>(selectType);
  SetKey(nameText, "build_town" + std::to_string(t) + "_name");
  Paint(productText, kWhite);
  SetKey(productText, "Mark_plussec", Ulimf::UlimfToString(all ? all->GetVillageGoldProduction(selectType) : Ulimf()));
  Paint(buttonText, kWhite);
  const Building_Direction direction = selectVillage->GetBuildingDirection();
  const int level = selectVillage->GetLevel();
  if (buttonText) Place(buttonText->gameObject(), buttonTextPos_);
  if (direction == Building_Direction::Buildable) {
    Show(levelText ? levelText->gameObject() : nullptr, false);
    Place(goldIcon, singleIconPos_);
    if (goldPriceText) Place(goldPriceText->gameObject(), singlePricePos_);
    Show(solarIcon, false);
    Show(solarPriceText ? solarPriceText->gameObject() : nullptr, false);
    Show(costGroup, true);
    goldPrice = all ? all->GetBuildPrice() : Ulimf();
    // Building costs no solar. Clearing the price keeps the amount of an earlier upgrade from
    // lingering here.
    solarPrice = Ulimf();
    // With a house count of exactly 1 the free label takes the place of the gold icon and price.
    // Only the display changes: goldPrice still goes through the check in CheckCost and the charge
    // in Build.
    const bool first = UserData::GetPlayerData().houseVillageCount == 1;
    Show(goldIcon, !first);
    Show(goldPriceText ? goldPriceText->gameObject() : nullptr, !first);
    Show(freeBuildText, first);
    if (goldPriceText) goldPriceText->SetText(Ulimf::UlimfToString(goldPrice));
    SetKey(buttonText, "Button_build");
  } else if (level >= MaxLevel()) {
    Show(levelText ? levelText->gameObject() : nullptr, true);
    if (levelText) levelText->SetText("Lv." + std::to_string(level));
    SetKey(buttonText, "Button_Maxlv");
    Show(costGroup, false);
    SetButtonSprite("button_maxlevel");
    if (longTap) {
      longTap->StopLongTap();
      longTap->SetIsActionable(true);  // a press at the top gives the Disable_Build alert
    }
    // Leaves before CheckCost, which would replace the top level picture and set the button by
    // prices that no longer apply. Update skips the check at this level for the same reason.
    return;
  } else {
    Show(levelText ? levelText->gameObject() : nullptr, true);
    if (levelText) levelText->SetText("Lv." + std::to_string(level));
    Show(goldIcon, true);
    Place(goldIcon, goldIconPos_);
    Show(goldPriceText ? goldPriceText->gameObject() : nullptr, true);
    if (goldPriceText) Place(goldPriceText->gameObject(), goldPricePos_);
    Show(solarIcon, true);
    Show(solarPriceText ? solarPriceText->gameObject() : nullptr, true);
    Show(freeBuildText, false);
    Show(costGroup, true);
    goldPrice = all ? all->GetVillageUpgradeGoldPrice(selectType) : Ulimf();
    solarPrice = all ? all->GetVillageUpgradeSolarPrice(selectType) : Ulimf();
    if (goldPriceText) goldPriceText->SetText(Ulimf::UlimfToString(goldPrice));
    if (solarPriceText) solarPriceText->SetText(Ulimf::UlimfToString(solarPrice));
    SetKey(buttonText, "Button_upgrade");
  }
  CheckCost(direction);
}

// Compares the purse with the prices PanelSetting stored, then sets colours, picture and button
// together. A state other than Build_Complete or Buildable leaves colours and picture alone and
// switches the button off.
void VillageBuildUIController::CheckCost(Building_Direction direction) {
  const PlayerStat& p = UserData::GetPlayerData();
  // Having exactly the price is enough. With 500 gold and 30 solar against prices of 500 and 40,
  // the gold text is white, the solar text takes the shortage colour and the button is inactive.
  const bool goldOk = p.CurrentGold() >= goldPrice;
  const bool solarOk = p.CurrentSolar() >= solarPrice;
  const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
  bool actionable = false;
  if (direction == Building_Direction::Build_Complete) {
    actionable = goldOk && solarOk;
    Paint(goldPriceText, goldOk ? kWhite : shortColour);
    Paint(solarPriceText, solarOk ? kWhite : shortColour);
    Paint(buttonText, kWhite);
    SetButtonSprite(actionable ? "button_active" : "button_inactive");
  } else if (direction == Building_Direction::Buildable) {
    actionable = goldOk;
    const glm::vec4 build = Colour(Constants_::buildTextColor);
    Paint(goldPriceText, goldOk ? build : shortColour);
    Paint(buttonText, goldOk ? build : kWhite);
    SetButtonSprite(actionable ? "button_build" : "button_inactive");
  }
  if (longTap) {
    // When a held button has spent the purse below the next price, the running repeat is stopped
    // before the button is switched off.
    if (!actionable && longTap->GetIsActionable()) longTap->StopLongTap();
    longTap->SetIsActionable(actionable);
  }
  actionable_ = actionable;
}

void VillageBuildUIController::LackAlert() {
  if (!AlertTextUIController::Instance || !selectVillage) return;
  // A plot has only a gold price, so its alert is fixed; for an upgrade both prices are handed
  // over.
  if (selectVillage->GetBuildingDirection() == Building_Direction::Buildable)
    AlertTextUIController::Instance->GetAlert(AlertType::LackOfGold);
  else
    AlertTextUIController::AlertShortage(goldPrice, solarPrice);
}

void VillageBuildUIController::Update() {
  // While isUpgrade is set the result of the last CheckCost stands, so the button stays pressable
  // and a second press can cut the swell short.
  if (!selectVillage || isUpgrade) return;
  const Building_Direction direction = selectVillage->GetBuildingDirection();
  if (direction == Building_Direction::Build_Complete && selectVillage->GetLevel() >= MaxLevel()) return;
  CheckCost(direction);
}

void VillageBuildUIController::VillageUpgrade() {
  if (!selectVillage || TouchRestricted()) return;
  const Building_Direction direction = selectVillage->GetBuildingDirection();
  if (direction == Building_Direction::Buildable) {
    // Build needs selectVillage and CloseUI clears it, so the order matters. With the village gone
    // Update makes no more checks, and the button stays off until the window is opened again.
    Build();
    CloseUI();
    if (longTap) longTap->SetIsActionable(false);
  } else if (direction == Building_Direction::Build_Complete) {
    if (selectVillage->GetLevel() < MaxLevel()) {
      VillageUpgradeDirect();
    } else if (AlertTextUIController::Instance) {
      AlertTextUIController::Instance->GetAlert(AlertType::Disable_Build);
    }
  }
}

void VillageBuildUIController::Build() {
  PlayerStat& p = UserData::GetPlayerData();
  // The purse is looked at again here, since it may have changed after the check that enabled the
  // button.
  if (!selectVillage || p.CurrentGold() < goldPrice) return;
  isUpgrade = true;
  // Paid before the village is built, because VillageController::Build saves the player data and
  // the payment has to be part of that save.
  p.SetCurrentGold(p.CurrentGold() - goldPrice);
  selectVillage->Build();
  if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
  if (ToastPopupUIController::Instance && !ToastPopupUIController::Instance->isUpgrade)
    ToastPopupUIController::Instance->GetNextUpgrade();
}

// Starts the swell that leads to an upgrade. The first press shows the next level's production and
// sets isUpgrade; a press that comes while it is set skips the rest and upgrades at once. No price
// is taken until Upgrade runs.
void VillageBuildUIController::VillageUpgradeDirect() {
  if (!selectVillage) return;
  if (isUpgrade) {
    // A press during the little swell: finish at once.
    if (productTween_) productTween_->Kill();
    if (productGroup) productGroup->transform().SetLocalScale(glm::vec3(1.0f));
    Upgrade();
    return;
  }
  isUpgrade = true;
  AllVillageContainer* all = AllVillageContainer::Instance;
  const Ulimf product = all ? all->GetVillageGoldProduction(selectType) : Ulimf();
  Paint(productText, Colour(Constants_::productIncreaseColor));
  // Shows what the village will give one level up, worked out from its present production: at
  // level 4 this asks for level 5.
  SetKey(productText, "Mark_plussec",
         Ulimf::UlimfToString(Functions::VillageGoldProduction(selectVillage->GetLevel() + 1, product)));
  if (!productGroup) {
    Upgrade();
    return;
  }
  // The window can be destroyed with its scene while the tween runs, so the callbacks hold a weak
  // reference and look it up each time.
  eng::Weak<VillageBuildUIController> self(this);
  // Only the width grows, to 1.1 in 0.12 seconds and back in another 0.12, so Upgrade follows
  // about 0.24 seconds after the press.
  productTween_ = eng::Tweens::Scale(productGroup, glm::vec3(1.1f, 1.0f, 1.0f), 0.12f);
  productTween_->OnComplete([self] {
    VillageBuildUIController* c = self.Get();
    if (!c || !c->productGroup) return;
    c->productTween_ = eng::Tweens::Scale(c->productGroup, glm::vec3(1.0f), 0.12f);
    c->productTween_->OnComplete([self] {
      if (VillageBuildUIController* d = self.Get()) d->Upgrade();
    });
  });
}

void VillageBuildUIController::Upgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  // The level and both prices are checked again because time has passed since the press. If one
  // fails nothing is charged, and PanelSetting takes back the production of the next level that
  // the swell had already shown.
  if (!selectVillage || selectVillage->GetLevel() >= MaxLevel() || p.CurrentGold() < goldPrice ||
      p.CurrentSolar() < solarPrice) {
    isUpgrade = false;
    if (selectVillage) PanelSetting();
    return;
  }
  // Both payments come before the village's own Upgrade, which saves the player data at levels
  // where the model changes.
  p.SetCurrentGold(p.CurrentGold() - goldPrice);
  p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
  selectVillage->Upgrade();
  if (ToastPopupUIController::Instance && !ToastPopupUIController::Instance->isUpgrade)
    ToastPopupUIController::Instance->GetNextUpgrade();
  if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
  ProcessVillageDataSet();
}

void VillageBuildUIController::ProcessVillageDataSet() {
  if (!selectVillage) return;
  // At a level that brings a new model the window closes, ending a hold as well. At other levels
  // it is laid out again with the new prices, so a held button can go on to the next level.
  if (VillageController::IsDesignChangeLevel(selectVillage->GetLevel())) {
    if (longTap) longTap->StopLongTap();
    isUpgrade = false;
    CloseUI();
  } else {
    PanelSetting();
  }
}
