/*
 * Runs the window in which the player pays gold and solar power to raise the pyramid by one level.
 * Create builds the layout, and Awake looks up its parts and leaves the window inactive; OpenUI
 * fills it from the player record and PyramidController, and Update repaints the price state as
 * the balances change. A paid tap on the upgrade button changes and saves the record at once, then
 * a short count-up animates the production figure and closes the window. isUpgrade spans that
 * time: it blocks further taps and tells CloseUI to start the camera move.
 */
#include "world/PyramidUpgradeUIController.h"

#include <string>

#include "core/EgyptState.h"
#include "core/Functions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/HomingPigeonController.h"
#include "game/SolarPowerManager.h"
#include "game/TitleCameraMover.h"
#include "player/GameServicesManager.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "quests/QuestController.h"
#include "quests/TutorialManager.h"
#include "ui/AlertTextUIController.h"
#include "ui/AnalyticsManager.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/PanelParts.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "PyramidUpgrade";
// The record counts levels from 0 to 7 and the window shows them one higher, so this one appears
// as Lv.8.
constexpr int kLastLevel = 7;
bool TouchRestricted() { return TutorialManager::Touchable() != 0; }
int Level() { return static_cast<int>(UserData::GetPlayerData().currentPyramidLevel); }

}  // namespace

PyramidUpgradeUIController* PyramidUpgradeUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("PyramidUpgradeUI");
  if (!panel) {
    eng::Log::Error("the PyramidUpgrade layout has no PyramidUpgradeUI");
    return nullptr;
  }
  panel->AddComponent<PyramidUpgradeUIController>();
  return Instance;
}

bool PyramidUpgradeUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void PyramidUpgradeUIController::OnDestroy() {
  // The registered callback is bound to this object, so it has to leave the back button list
  // before the object goes.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PyramidUpgradeUIController::BackButtonEvent));
  // A duplicate that OnEngineCreate refused must not clear the pointer to the window in use.
  if (Instance == this) Instance = nullptr;
}

void PyramidUpgradeUIController::Awake() {
  PanelController::Awake();
  if (!popupAnchor) return;  // a bare window (tests of the touch routing)
  eng::GameObject* r = popupAnchor;
  closeButton = At<eng::Button>(r, kLayout, "CloseButton");
  upgradeButton = At<eng::Button>(r, kLayout, "UpgradeButton");
  upgradeButtonImage = At<eng::Image>(r, kLayout, "UpgradeButton");
  upgradeButtonText = At<eng::Text>(r, kLayout, "UpgradeButton/Text");
  levelText = At<eng::Text>(r, kLayout, "LevelText");
  upgradeGroup = Part(r, kLayout, "UpgradeGroup");
  upgradeProductText = At<eng::Text>(r, kLayout, "UpgradeGroup/ProductText");
  requireGroup = Part(r, kLayout, "UpgradeGroup/RequireGroup");
  leftRequire = At<eng::Button>(r, kLayout, "UpgradeGroup/RequireGroup/Left");
  leftRequireImage = At<eng::Image>(r, kLayout, "UpgradeGroup/RequireGroup/Left/Picture");
  leftRequireName = At<eng::Text>(r, kLayout, "UpgradeGroup/RequireGroup/Left/Name");
  rightRequire = At<eng::Button>(r, kLayout, "UpgradeGroup/RequireGroup/Right");
  rightRequireImage = At<eng::Image>(r, kLayout, "UpgradeGroup/RequireGroup/Right/Picture");
  rightRequireName = At<eng::Text>(r, kLayout, "UpgradeGroup/RequireGroup/Right/Name");
  maxLevelGroup = Part(r, kLayout, "MaxLevelGroup");
  maxLevelProductText = At<eng::Text>(r, kLayout, "MaxLevelGroup/ProductText");
  totalBuildTimeText = At<eng::Text>(r, kLayout, "MaxLevelGroup/TotalTimeText");
  costGroup = Part(r, kLayout, "CostGroup");
  goldPriceText = At<eng::Text>(r, kLayout, "CostGroup/GoldPriceText");
  solarPriceText = At<eng::Text>(r, kLayout, "CostGroup/SolarPriceText");
  // Taken before PanelSetting moves anything: the left entry may later be placed at singlePos_ and
  // would otherwise lose its original place. The anchors are read just for their positions.
  leftPos_ = Pos(leftRequire ? leftRequire->gameObject() : nullptr);
  rightPos_ = Pos(rightRequire ? rightRequire->gameObject() : nullptr);
  singlePos_ = Pos(Part(r, kLayout, "UpgradeGroup/RequireGroup/SingleAnchor"));
  buttonTextPos_ = Pos(Obj(upgradeButtonText));
  maxTextPos_ = Pos(Part(r, kLayout, "UpgradeButton/MaxTextAnchor"));

  if (upgradeButton) upgradeButton->onClick.AddListener([this] { OnUpgradeButton(); });
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (TouchRestricted()) return;
      // Ends the count-up first; left running, it would call CloseUI a second time. The upgrade is
      // paid and saved by then, so stopping it loses nothing but the animation.
      StopAllCoroutines();
      CloseUI();
    });
  // Bound once: each entry acts on the building it shows at the time of the tap.
  if (leftRequire) leftRequire->onClick.AddListener([this] { OpenRequired(true); });
  if (rightRequire) rightRequire->onClick.AddListener([this] { OpenRequired(false); });
  popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void PyramidUpgradeUIController::OpenUI() {
  isShown = true;
  SetOnPanel();
  PanelSetting();
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PyramidUpgradeUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void PyramidUpgradeUIController::CloseUI() {
  isShown = false;
  ClosePanel();
  // Still true when the close or back button cuts the count-up short, so the camera move follows
  // in that case too. Clearing it keeps the next close from repeating the move.
  if (isUpgrade) {
    // The upgrade is applied already: the camera shows the new stage and the stones settle.
    if (TitleCameraMover::Instance) TitleCameraMover::Instance->GetPyramidUpgradeDirect();
    AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_build_pyramid", 0.8f);
    isUpgrade = false;
  }
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PyramidUpgradeUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}

void PyramidUpgradeUIController::BackButtonEvent() {
  // The press has already used up the entry, so the flag is cleared first and CloseUI then skips
  // the removal. While the tutorial restricts touches, the handler registers itself again so that
  // the next press reaches it too.
  backRegistered_ = false;
  if (TouchRestricted()) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PyramidUpgradeUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  StopAllCoroutines();
  CloseUI();
}

void PyramidUpgradeUIController::PanelSetting() {
  isUpgrade = false;
  if (!EgyptState::Instance) return;
  Paint(upgradeButtonText, kWhite);
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.isPyramidExplain) {
    // The guide's word on the pyramid ("build_script2") is shown once the guide is in the game.
    p.isPyramidExplain = true;
  }
  Paint(upgradeProductText, kWhite);
  const int level = Level();
  SetText(levelText, "Lv." + std::to_string(level + 1));
  if (level < kLastLevel) {
    UpgradableBuildingHave(level + 1);
    Show(upgradeGroup, true);
    Show(costGroup, true);
    Show(maxLevelGroup, false);
    SetKey(upgradeButtonText, "Button_upgrade");
    Place(Obj(upgradeButtonText), buttonTextPos_);
    if (PyramidController* pc = PyramidController::Instance) {
      goldPrice = pc->goldPrice;
      solarPrice = pc->solarPrice;
    } else {
      goldPrice = Functions::GetPyramidUpgradeGoldPrice(level + 1);
      solarPrice = Functions::GetPyramidUpgradeSolarPowerPrice(level + 1);
    }
    SetText(goldPriceText, Ulimf::UlimfToString(goldPrice));
    SetText(solarPriceText, Ulimf::UlimfToString(solarPrice));
    // This is the production of the current level, not of the one on offer; the gain appears in
    // the count-up after the purchase.
    SetKey(upgradeProductText, "Time_persec", Functions::SolarPowerProduction(level).ToString());
    PriceCheck();
  } else {
    Show(maxLevelGroup, true);
    Show(upgradeGroup, false);
    Show(costGroup, false);
    SetKey(upgradeButtonText, "Button_Maxlv");
    Place(Obj(upgradeButtonText), maxTextPos_);
    goldPrice = Ulimf();
    solarPrice = Ulimf();
    SetKey(maxLevelProductText, "Time_persec", Functions::SolarPowerProduction(kLastLevel).ToString());
    SetSprite(upgradeButtonImage, "button_maxlevel");
    // Counts calendar days with both ends included: a start on the 1st and an end on the 3rd give
    // 2 + 1 = 3, and finishing on the first day gives 1. Date cuts off the time of day, so the
    // hours do not matter.
    const int days = static_cast<int>((p.gameEndTime.Date() - p.gameStartTime.Date()).TotalDays()) + 1;
    SetKey(totalBuildTimeText, "pyramid_total_days", std::to_string(days));
  }
}

// The argument is the level to be reached, so the current one plus 1. The window has two slots,
// filled from the first two requirements, while PyramidController::GetBuildingHave checks the
// whole list.
void PyramidUpgradeUIController::UpgradableBuildingHave(int level) {
  const PyramidInfo* info = UserData::GetPlayerData().pyramidInfo.Find(static_cast<Pyramid_Level>(level));
  if (!info || info->essentialsBuilding.empty()) {
    Show(requireGroup, false);
    return;
  }
  Show(requireGroup, true);
  const auto& need = info->essentialsBuilding;
  GetRequireBuidlingSetting(need[0], need.size() > 1 ? need[1] : SpecialBuildingType::None);
}

void PyramidUpgradeUIController::GetRequireBuidlingSetting(SpecialBuildingType type1, SpecialBuildingType type2) {
  leftType = type1;
  rightType = type2;
  eng::GameObject* left = leftRequire ? leftRequire->gameObject() : nullptr;
  eng::GameObject* right = rightRequire ? rightRequire->gameObject() : nullptr;
  // A lone requirement takes the single anchor and the right entry is hidden. With two, both
  // positions are set again, since an earlier layout may have moved the left one.
  if (type2 == SpecialBuildingType::None) {
    Place(left, singlePos_);
    Show(right, false);
  } else {
    Place(left, leftPos_);
    Place(right, rightPos_);
    Show(right, true);
    RequireBuilding(type2, rightRequireImage, rightRequireName);
  }
  Show(left, true);
  RequireBuilding(type1, leftRequireImage, leftRequireName);
}

void PyramidUpgradeUIController::RequireBuilding(SpecialBuildingType type, eng::Image* picture, eng::Text* nameText) {
  if (picture) picture->sprite = BuildingSprite(type);
  SetKey(nameText, "build_special" + std::to_string(static_cast<int>(type)) + "_name");
  const bool built = UserData::GetPlayerData().BuiltSpecialBuilding(type) != nullptr;
  Paint(nameText, Colour(built ? Constants_::buildCompletedNameColor : Constants_::buildableNameColor));
}

// Leads from a requirement to that building's own window. It does nothing during a count-up,
// because CloseUI alone does not stop the coroutine, which would then close the window again
// later.
void PyramidUpgradeUIController::OpenRequired(bool left) {
  if (TouchRestricted() || isUpgrade) return;
  const SpecialBuildingType type = left ? leftType : rightType;
  SpecialBuildingContainer* all = SpecialBuildingContainer::Instance;
  BuildingController* b = all ? all->GetBuildingCont(type) : nullptr;
  if (!b) return;
  CloseUI();
  if (SpecialBuildUIController::Instance) SpecialBuildUIController::Instance->OpenUI(b);
}

// Gives the button and prices one of three looks: affordable with the buildings standing,
// affordable with a building missing, or short of money. Each price is judged on its own in the
// last case: with 500 gold against 300 and 20 solar against 50, gold stays white and solar takes
// the shortage colour. Without a PyramidController the buildings count as missing.
void PyramidUpgradeUIController::PriceCheck() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool goldOk = p.CurrentGold() >= goldPrice;
  const bool solarOk = p.CurrentSolar() >= solarPrice;
  const bool have = PyramidController::Instance && PyramidController::Instance->isBuildingHave;
  const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
  if (goldOk && solarOk && have) {
    const glm::vec4 build = Colour(Constants_::buildTextColor);
    SetSprite(upgradeButtonImage, "button_active");
    Paint(goldPriceText, build);
    Paint(solarPriceText, build);
    Paint(upgradeButtonText, build);
  } else if (goldOk && solarOk) {
    SetSprite(upgradeButtonImage, "button_inactive");
    Paint(goldPriceText, kWhite);
    Paint(solarPriceText, kWhite);
    Paint(upgradeButtonText, kWhite);
  } else {
    SetSprite(upgradeButtonImage, "button_inactive");
    Paint(upgradeButtonText, kWhite);
    Paint(goldPriceText, goldOk ? kWhite : shortColour);
    Paint(solarPriceText, solarOk ? kWhite : shortColour);
  }
}

void PyramidUpgradeUIController::Update() {
  // Balances can change while the window is open, so the look is refreshed each frame. This stops
  // at the last level, where PriceCheck would replace the button_maxlevel picture.
  if (!isShown || isUpgrade || Level() >= kLastLevel) return;
  PriceCheck();
}

void PyramidUpgradeUIController::OnUpgradeButton() {
  if (isUpgrade) return;
  if (Level() >= kLastLevel) {
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Disable_Build);
    return;
  }
  PlayerStat& p = UserData::GetPlayerData();
  const bool goldOk = p.CurrentGold() >= goldPrice;
  const bool solarOk = p.CurrentSolar() >= solarPrice;
  const bool have = PyramidController::Instance && PyramidController::Instance->isBuildingHave;
  if (goldOk && solarOk && have) {
    // Payment comes before PyramidUpgrade, which ends by saving the record; that save then holds
    // both the reduced balances and the new level. The prices used are the ones the window shows.
    p.SetCurrentGold(p.CurrentGold() - goldPrice);
    p.SetCurrentSolar(p.CurrentSolar() - solarPrice);
    PyramidUpgrade();
    isUpgrade = true;
    StartCoroutine(CoroutineUpgradeDirect());
    return;
  }
  // A missing building is reported first, even when money is short too.
  if (!have) {
    if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
  } else {
    AlertTextUIController::AlertShortage(goldPrice, solarPrice);
  }
}

// Applies the next level without charging for it; the caller has paid. The record's level must
// rise first, because UpgradePriceSetting and GetBuildingHave read it and would otherwise prepare
// the level just bought. Going from 2 to 3, they then work out the price and requirements of 4.
void PyramidUpgradeUIController::PyramidUpgrade() {
  PlayerStat& p = UserData::GetPlayerData();
  if (Level() >= kLastLevel) return;
  p.currentPyramidLevel = static_cast<Pyramid_Level>(Level() + 1);
  const int level = Level();
  if (PyramidController* pc = PyramidController::Instance) {
    pc->SetPyramidLevel(p.currentPyramidLevel);
    pc->UpgradePriceSetting();
    pc->GetBuildingHave();
  }
  if (level == 1) {
    p.isFreeGacha = true;
  } else if (level == 3 || level == 4) {
    // The new level doubles as the list index: reaching 3 unlocks entry 3, the fourth one, and
    // needs a list of at least 4 entries. A missing or shorter list is left alone.
    if (p.homingPigeonList && static_cast<int>(p.homingPigeonList->size()) > level)
      (*p.homingPigeonList)[static_cast<size_t>(level)].isUnlock = true;
    if (HomingPigeonController::Instance) HomingPigeonController::Instance->AddPigeonList(level);
  } else if (level == kLastLevel) {
    GameServicesManager::GetAchievement_LookOnMyWorks();
    p.gameEndTime = ServerClock::Today();
  }
  if (SolarPowerManager::Instance) SolarPowerManager::Instance->SolarPowerCalculator();
  if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Pyramid_Upgrade);
  p.GetDailyQuestCount(QuestType::Daily_Upgrade, false);
  UserData::SaveData(false, GameServicesManager::GetIsSignIn());
}

eng::Routine PyramidUpgradeUIController::CoroutineUpgradeDirect() {
  // PyramidUpgrade has already raised the level, so this is the new one and level - 1 the old one.
  const int level = Level();
  const Ulimf old = Functions::SolarPowerProduction(level - 1);
  const Ulimf gain = Functions::SolarPowerProduction(level) - old;
  Paint(upgradeProductText, Colour(Constants_::productIncreaseColor));
  // Eleven steps lead from the old value at n = 0 to the new one at n = 10: going from 100 to 150,
  // n = 3 shows 115. With the pause after the loop the waits add up to about 0.65 seconds.
  for (int n = 0; n <= 10; ++n) {
    const Ulimf shown = old + gain * Decimal::FromFloat(static_cast<float>(n) * 0.1f);
    SetKey(upgradeProductText, "Time_persec", Ulimf::UlimfToString(shown));
    co_await eng::WaitForSeconds(0.05f);
  }
  co_await eng::WaitForSeconds(0.1f);
  CloseUI();
}
