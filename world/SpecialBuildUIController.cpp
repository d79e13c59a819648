/*
 * Runs the window of one special building, which either builds it for gold and solar power or
 * raises its level for solar power alone. OpenUI stores the building, and PanelSetting chooses the
 * layout from its state and level; Update then repaints affordability while the window is open. A
 * tap goes through OnBuildButton to Build, after which the window closes, or to Upgrade, after
 * which a coroutine counts the effect up and lays the window out again. goldPrice and solarPrice
 * are shared by the display, the check and the charge.
 */
#include "world/SpecialBuildUIController.h"

#include <string>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Functions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"
#include "ui/ToastPopupUIController.h"
#include "world/BuildingController.h"
#include "world/SpecialBuildingContainer.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "SpecialBuild";
// The touch gate value at which the build button still works during a restriction; OnBuildButton
// rejects other non-zero values.
constexpr int kTouchablePigeonBuildButton = 11;

// Without the balance data the maximum is 1, so a finished building at level 1 already gets the
// maximum layout.
int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1; }
bool TouchRestricted() { return TutorialManager::Touchable() != 0; }
float HotelHours(int level) { return static_cast<float>(Functions::GetDormantTime(level).TotalHours()); }
std::string Short(float v) { return EgyptUpgradeController::FloatText(v); }

}  // namespace

SpecialBuildUIController* SpecialBuildUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("SpecialBuildUI");
  if (!panel) {
    eng::Log::Error("the SpecialBuild layout has no SpecialBuildUI");
    return nullptr;
  }
  panel->AddComponent<SpecialBuildUIController>();
  return Instance;
}

bool SpecialBuildUIController::OnEngineCreate() {
  // While another live window holds Instance, this one is turned down. The comparison in OnDestroy
  // keeps such a duplicate from clearing the pointer.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void SpecialBuildUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &SpecialBuildUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void SpecialBuildUIController::Awake() {
  PanelController::Awake();
  if (!popupAnchor) return;  // a bare window (tests of the touch routing): nothing to lay out
  eng::GameObject* r = popupAnchor;
  closeButton = At<eng::Button>(r, kLayout, "CloseButton");
  buildButton = At<eng::Button>(r, kLayout, "BuildButton");
  buildButtonImage = At<eng::Image>(r, kLayout, "BuildButton");
  buttonText = At<eng::Text>(r, kLayout, "BuildButton/Text");
  nameText = At<eng::Text>(r, kLayout, "Header/NameText");
  levelText = At<eng::Text>(r, kLayout, "LevelText");
  buildingImage = At<eng::Image>(r, kLayout, "Picture/BuildingImage");
  hotelInfo = Part(r, kLayout, "HotelInfo");
  hotel_productText = At<eng::Text>(r, kLayout, "HotelInfo/ProductText");
  hotelInfoButton = At<eng::Button>(r, kLayout, "HotelInfo/InfoButton");
  othersInfo = Part(r, kLayout, "OthersInfo");
  other_solarProductText = At<eng::Text>(r, kLayout, "OthersInfo/SolarProductText");
  other_autoProductText = At<eng::Text>(r, kLayout, "OthersInfo/AutoProductText");
  othersInfoButton = At<eng::Button>(r, kLayout, "OthersInfo/InfoButton");
  costGroup = Part(r, kLayout, "CostGroup");
  goldIcon = Part(r, kLayout, "CostGroup/GoldIcon");
  goldPriceText = At<eng::Text>(r, kLayout, "CostGroup/GoldPriceText");
  solarIcon = Part(r, kLayout, "CostGroup/SolarIcon");
  solarPriceText = At<eng::Text>(r, kLayout, "CostGroup/SolarPriceText");
  // The places of the two-price layout (taken when the window first starts) and the anchors.
  goldIconPos_ = Pos(goldIcon);
  goldPricePos_ = Pos(Obj(goldPriceText));
  // Has to be read before the first PanelSetting, which may move the solar icon and price to the
  // single-price anchors; these values bring them back for the two-price layout.
  solarIconPos_ = Pos(solarIcon);
  solarPricePos_ = Pos(Obj(solarPriceText));
  singleIconPos_ = Pos(Part(r, kLayout, "CostGroup/SingleIconAnchor"));
  singlePricePos_ = Pos(Part(r, kLayout, "CostGroup/SinglePriceAnchor"));
  buttonTextPos_ = Pos(Obj(buttonText));
  maxTextPos_ = Pos(Part(r, kLayout, "BuildButton/MaxTextAnchor"));

  if (buildButton) buildButton->onClick.AddListener([this] { OnBuildButton(); });
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (!TouchRestricted()) CloseUI();
    });
  if (hotelInfoButton) hotelInfoButton->onClick.AddListener([this] { ShowInfoNpc(); });
  if (othersInfoButton) othersInfoButton->onClick.AddListener([this] { ShowInfoNpc(); });
  popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void SpecialBuildUIController::SetButtonSprite(const char* name) { SetSprite(buildButtonImage, name); }

void SpecialBuildUIController::OpenUI(BuildingController* building) {
  if (!building) return;
  // Stored before PanelSetting, which returns at once when no building is selected. A null
  // argument leaves the window and its selection as they are.
  selectBuilding = building;
  selectType = building->buildingType;
  SetOnPanel();
  PanelSetting();
  NpcScriptSetting();
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &SpecialBuildUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void SpecialBuildUIController::CloseUI() {
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &SpecialBuildUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  // A count-up left running would go on writing to the closed window. Stopped midway, it does not
  // reach the PanelSetting that clears isUpgrade, so the flag is reset here; otherwise the button
  // would stay blocked until the next layout.
  StopAllCoroutines();
  countUps_ = 0;
  isUpgrade = false;
  ClosePanel();
  selectBuilding = nullptr;
}

void SpecialBuildUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  // During a restriction the press has no effect on the window, and the handler goes back on the
  // list for the next press.
  if (TouchRestricted()) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &SpecialBuildUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

void SpecialBuildUIController::ShowInfoNpc() {
  // The guide character tells "build_special<N>_info" once it is in the game.
  eng::Log::Debug("special info: build_special" + std::to_string(static_cast<int>(selectType)) + "_info");
}

void SpecialBuildUIController::NpcScriptSetting() {
  PlayerStat& p = UserData::GetPlayerData();
  const bool isBuildSpecial = false;  // the tutorial's flag; nothing in the game sets it
  // With isBuildSpecial fixed at false, the mark is set at the first opening after the tutorial is
  // cleared; earlier openings leave it unset.
  if ((p.isTutorialClear || isBuildSpecial) && !p.isSpecialExplain) {
    // The guide's first word on monuments ("build_script0") is shown once the guide is in the game.
    p.isSpecialExplain = true;
  }
}

// Lays out the whole window from the building's current state. Buildable shows both prices, a
// building at the maximum level shows none, and the remaining case shows the solar price of the
// next level. It also runs at the end of a count-up, where it puts the colours back and clears
// isUpgrade.
void SpecialBuildUIController::PanelSetting() {
  if (!selectBuilding || !EgyptState::Instance) return;
  const int t = static_cast<int>(selectType);
  if (buildingImage) buildingImage->sprite = BuildingSprite(selectType);
  isUpgrade = false;
  Paint(hotel_productText, kWhite);
  Paint(other_solarProductText, kWhite);
  Paint(other_autoProductText, kWhite);
  Paint(buttonText, kWhite);
  const int level = selectBuilding->GetLevel();
  const bool hotel = selectType == SpecialBuildingType::Hotel;
  Show(hotelInfo, hotel);
  Show(othersInfo, !hotel);
  if (hotel) {
    SetKey(hotel_productText, "Mark_hour", Short(HotelHours(level)));
  } else {
    SetKey(other_solarProductText, "Mark_multi", Short(Functions::GetSpecialBuidlingSolarBuff(level)));
    SetKey(other_autoProductText, "Mark_plustap", Ulimf::UlimfToString(Functions::TapReward(level)));
  }
  SetKey(nameText, "build_special" + std::to_string(t) + "_name");
  SpecialBuildingContainer* all = SpecialBuildingContainer::Instance;
  const Building_Direction direction = selectBuilding->GetBuildingDirection();
  if (direction == Building_Direction::Buildable) {
    Show(Obj(levelText), false);
    SetKey(buttonText, "Button_build");
    Place(Obj(buttonText), buttonTextPos_);
    Show(costGroup, true);
    Show(goldIcon, true);
    Show(Obj(goldPriceText), true);
    Place(goldIcon, goldIconPos_);
    Place(Obj(goldPriceText), goldPricePos_);
    Place(solarIcon, solarIconPos_);
    Place(Obj(solarPriceText), solarPricePos_);
    // The container's price comes first, and the building's own field is the fallback when there
    // is no container. The value stored here is the one Build later checks and charges.
    goldPrice = all ? all->GetGoldPrice(selectType) : selectBuilding->goldPrice;
    solarPrice = all ? all->GetSolarPrice(selectType) : selectBuilding->solarPrice;
    SetText(goldPriceText, Ulimf::UlimfToString(goldPrice));
    SetText(solarPriceText, Ulimf::UlimfToString(solarPrice));
    CheckCost(Building_Direction::Buildable);
    return;
  }
  Show(Obj(levelText), true);
  SetText(levelText, "Lv." + std::to_string(level));
  if (level >= MaxLevel()) {
    SetKey(buttonText, "Button_Maxlv");
    Place(Obj(buttonText), maxTextPos_);
    Show(costGroup, false);
    SetButtonSprite("button_maxlevel");
    return;
  }
  SetKey(buttonText, "Button_upgrade");
  Place(Obj(buttonText), buttonTextPos_);
  Show(costGroup, true);
  Show(goldIcon, false);
  Show(Obj(goldPriceText), false);
  // With the gold pair hidden, the solar pair takes the single-price places. The window is reused
  // for other buildings, so the buildable branch above sets the two-price positions again.
  Place(solarIcon, singleIconPos_);
  Place(Obj(solarPriceText), singlePricePos_);
  // An upgrade costs no gold; clearing this keeps the gold price of a building shown earlier from
  // staying behind.
  goldPrice = Ulimf();
  solarPrice = all ? all->GetUpgradePrice(selectType) : selectBuilding->upgradePrice;
  SetText(solarPriceText, Ulimf::UlimfToString(solarPrice));
  CheckCost(Building_Direction::Build_Complete);
}

// The direction selects the rule: an upgrade looks at solar power alone, a construction needs
// both. For a construction with 100 gold against 80 and 5 solar against 30, the button is
// inactive, gold stays white and solar takes the shortage colour. Other states repaint nothing.
void SpecialBuildUIController::CheckCost(Building_Direction direction) {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool goldOk = p.CurrentGold() >= goldPrice;
  const bool solarOk = p.CurrentSolar() >= solarPrice;
  const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
  if (direction == Building_Direction::Build_Complete) {
    Paint(buttonText, kWhite);
    Paint(solarPriceText, solarOk ? kWhite : shortColour);
    SetButtonSprite(solarOk ? "button_active" : "button_inactive");
  } else if (direction == Building_Direction::Buildable) {
    if (goldOk && solarOk) {
      const glm::vec4 build = Colour(Constants_::buildTextColor);
      Paint(goldPriceText, build);
      Paint(solarPriceText, build);
      Paint(buttonText, build);
      SetButtonSprite("button_build");
    } else {
      Paint(goldPriceText, goldOk ? kWhite : shortColour);
      Paint(solarPriceText, solarOk ? kWhite : shortColour);
      Paint(buttonText, kWhite);
      SetButtonSprite("button_inactive");
    }
  }
}

void SpecialBuildUIController::Update() {
  if (!selectBuilding || isUpgrade || !isOpen()) return;
  const Building_Direction direction = selectBuilding->GetBuildingDirection();
  // At the maximum level CheckCost would replace the button_maxlevel picture with an active or
  // inactive one.
  if (direction == Building_Direction::Build_Complete && selectBuilding->GetLevel() >= MaxLevel()) return;
  CheckCost(direction);
}

void SpecialBuildUIController::LackAlert() { AlertTextUIController::AlertShortage(goldPrice, solarPrice); }

void SpecialBuildUIController::OnBuildButton() {
  if (!selectBuilding || isUpgrade) return;
  const int gate = TutorialManager::Touchable();
  if (gate != 0 && gate != kTouchablePigeonBuildButton) return;
  const PlayerStat& p = UserData::GetPlayerData();
  const Building_Direction direction = selectBuilding->GetBuildingDirection();
  if (direction == Building_Direction::Buildable) {
    if (p.CurrentGold() >= goldPrice && p.CurrentSolar() >= solarPrice) {
      // Build needs the selected building, which CloseUI forgets, so it has to come first. CloseUI
      // also clears the isUpgrade flag that Build sets.
      Build();
      CloseUI();
    } else {
      LackAlert();
    }
  } else if (direction == Building_Direction::Build_Complete) {
    if (selectBuilding->GetLevel() >= MaxLevel()) {
      if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Disable_Build);
      return;
    }
    // The price of the level being bought: while a count-up runs the window may still show the
    // previous level's, so the building's current price is the one charged and checked.
    solarPrice = selectBuilding->upgradePrice;
    if (p.CurrentSolar() >= solarPrice) {
      // Has to run before the count-ups, because both take GetLevel() as the new level and level -
      // 1 as the old one.
      Upgrade();
      if (selectType == SpecialBuildingType::Hotel)
        StartCoroutine(CoroutineHotelUpgradeDirect());
      else
        StartCoroutine(CoroutineOtherUpgradeDirect());
    } else {
      if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::LackOfSolar);
    }
  }
}

// Repeats the checks of OnBuildButton, so a direct call in the wrong state or with too little
// money returns without charging.
void SpecialBuildUIController::Build() {
  PlayerStat& p = UserData::GetPlayerData();
  if (!selectBuilding || selectBuilding->GetBuildingDirection() != Building_Direction::Buildable) return;
  if (p.CurrentGold() < goldPrice || p.CurrentSolar() < solarPrice) return;
  isUpgrade = true;
  p.SetCurrentGold(p.CurrentGold() - goldPrice);
  p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
  selectBuilding->Build();
  if (ToastPopupUIController::Instance && !ToastPopupUIController::Instance->isUpgrade)
    ToastPopupUIController::Instance->GetNextUpgrade();
}

// Charges solarPrice as it stands, so the caller has to set it to the building's current
// upgradePrice first, as OnBuildButton does. At the maximum level or with too little solar power
// it returns without a charge and without an alert.
void SpecialBuildUIController::Upgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  if (!selectBuilding || selectBuilding->GetBuildingDirection() != Building_Direction::Build_Complete) return;
  if (selectBuilding->GetLevel() >= MaxLevel() || p.CurrentSolar() < solarPrice) return;
  p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
  selectBuilding->Upgrade();
  if (ToastPopupUIController::Instance && !ToastPopupUIController::Instance->isUpgrade)
    ToastPopupUIController::Instance->GetNextUpgrade();
}

eng::Routine SpecialBuildUIController::CoroutineHotelUpgradeDirect() {
  // Keeps taps and Update's repaint blocked for the whole count-up; the closing PanelSetting
  // releases them.
  isUpgrade = true;
  const int level = selectBuilding ? selectBuilding->GetLevel() : 1;
  const float old = HotelHours(level - 1);
  const float gain = HotelHours(level) - old;
  Paint(hotel_productText, Colour(Constants_::productIncreaseColor));
  // With 2 hours before and 2.5 after, n = 4 shows 2 + 0.5 * 4 * 0.1 = 2.2. Eleven steps of 0.05
  // and the final 0.2 take about 0.75 seconds.
  for (int n = 0; n <= 10; ++n) {
    SetKey(hotel_productText, "Mark_hour", Short(old + gain * static_cast<float>(n) * 0.1f));
    co_await eng::WaitForSeconds(0.05f);
  }
  co_await eng::WaitForSeconds(0.2f);
  PanelSetting();
}

// Counts the solar multiplier and the tap reward up together. Unlike the hotel's count-up it does
// not set isUpgrade, so the button stays usable and another level can be bought while it runs;
// that is why OnBuildButton takes the price from the building again.
eng::Routine SpecialBuildUIController::CoroutineOtherUpgradeDirect() {
  const int level = selectBuilding ? selectBuilding->GetLevel() : 1;
  const float oldBuff = Functions::GetSpecialBuidlingSolarBuff(level - 1);
  const float buffGain = Functions::GetSpecialBuidlingSolarBuff(level) - oldBuff;
  const Ulimf oldTap = Functions::TapReward(level - 1);
  const Ulimf tapGain = Functions::TapReward(level) - oldTap;
  Paint(other_solarProductText, Colour(Constants_::productIncreaseColor));
  Paint(other_autoProductText, Colour(Constants_::productIncreaseColor));
  // Both figures share the factor f: at n = 6 it is 0.6, so a multiplier going from 1.5 to 2 shows
  // 1.8 and a tap reward going from 10 to 20 shows 16.
  for (int n = 0; n <= 10; ++n) {
    const float f = static_cast<float>(n) * 0.1f;
    SetKey(other_solarProductText, "Mark_multi", Short(oldBuff + buffGain * f));
    Ulimf tap = oldTap + tapGain * Decimal::FromFloat(f);
    SetKey(other_autoProductText, "Mark_plustap", Ulimf::UlimfToString(tap));
    co_await eng::WaitForSeconds(0.05f);
  }
  // Puts the texts back to white and loads the following level's price, or the maximum layout if
  // the last level has been reached.
  PanelSetting();
}
