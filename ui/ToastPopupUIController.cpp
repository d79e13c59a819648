/*
 * Proposes the next purchase the player can afford and shows it in a toast that slides in and out.
 * PickProposal chooses from the purse and four type lists, which the Set methods maintain;
 * GetNextUpgrade shows its choice or folds the toast. A tap reaches GetUpgrade, which opens a
 * window for the pyramid and for builds but pays for village and monument upgrades on the spot,
 * then picks again. Changes of gold or solar also cause a new pick while the toast is shown,
 * except when toastDir_ is Progress, which marks a payment under way.
 */
#include "ui/ToastPopupUIController.h"

#include <algorithm>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/LongTapController.h"
#include "game/TouchManager.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "ui/AudioManager.h"
#include "ui/CaptureUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizedTextElement.h"
#include "ui/PanelParts.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "ToastPopup";
constexpr int kTouchablePyramid = 5;

// Keeps each list free of duplicates: adding a present type or removing an absent one does
// nothing. New types go to the end, and that order matters, since PickProposal takes the first
// village to build and keeps the earlier entry on a tie.
template <class T>
void Join(std::vector<T>& list, bool isAdd, T type) {
  auto it = std::find(list.begin(), list.end(), type);
  if (isAdd && it == list.end()) list.push_back(type);
  if (!isAdd && it != list.end()) list.erase(it);
}

// The fallback of 1 means that without EgyptState no village at level 1 or above can be upgraded.
int VillageMax() { return EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1; }

// Fills a label through the upgrade-panel texts.
template <class F>
void Fill(eng::Text* text, F&& f) {
  if (!text) return;
  // A label with a localization component is filled through it. Any other label gets a temporary
  // element, whose key, if it was given one, is shown as it is. The callback sees a TextElement
  // either way, so callers need not know which kind they fill.
  auto* loc = text->gameObject()->GetComponent<LocalizationTextSetting>();
  if (loc) {
    LocalizedTextElement e(loc);
    f(static_cast<TextElement&>(e));
  } else {
    TextElement e;
    f(e);
    text->SetText(e.isLocalized ? e.key : e.text);
  }
}

}  // namespace

ToastPopupUIController* ToastPopupUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  if (!root) return nullptr;
  // The controller sits on the layout's root, and Awake looks for the toast below it.
  root->AddComponent<ToastPopupUIController>();
  return Instance;
}

void ToastPopupUIController::Awake() {
  eng::GameObject* r = gameObject();
  toastRoot = r->FindChild("Toast");
  if (!toastRoot) return;  // a bare toast (tests of the choice)
  typeImage = At<eng::Image>(toastRoot, kLayout, "Picture/TypeImage");
  levelText = At<eng::Text>(toastRoot, kLayout, "Picture/LevelText");
  nameText = At<eng::Text>(toastRoot, kLayout, "Texts/NameText");
  infoText = At<eng::Text>(toastRoot, kLayout, "Texts/InfoText");
  productText = At<eng::Text>(toastRoot, kLayout, "Texts/ProductText");
  button = At<eng::Button>(toastRoot, kLayout, "Button");
  buttonImage = At<eng::Image>(toastRoot, kLayout, "Button");
  buttonLabel = At<eng::Text>(toastRoot, kLayout, "Button/Label");
  singleCost = Part(toastRoot, kLayout, "Button/SingleCost");
  singleCostIcon = At<eng::Image>(toastRoot, kLayout, "Button/SingleCost/Icon");
  singleCostText = At<eng::Text>(toastRoot, kLayout, "Button/SingleCost/Text");
  doubleCost = Part(toastRoot, kLayout, "Button/DoubleCost");
  doubleGoldText = At<eng::Text>(toastRoot, kLayout, "Button/DoubleCost/GoldText");
  doubleSolarText = At<eng::Text>(toastRoot, kLayout, "Button/DoubleCost/SolarText");
  foldGroup = Part(toastRoot, kLayout, "FoldGroup");
  if (button) {
    longTapCont = button->gameObject()->AddComponent<LongTapController>();
    // The tap action is wired once, here; ShowProposal and Fold merely switch it on and off, so it
    // acts only while there is a proposal.
    longTapCont->OnTapAction([this] { GetUpgrade(); });
    longTapCont->SetIsActionable(false);
    button->onPointerDown.AddListener([this] { longTapCont->OnPointerDown(); });
    button->onPointerUp.AddListener([this] { longTapCont->OnPointerUp(); });
    button->onPointerExit.AddListener([this] { longTapCont->OnPointerExit(); });
  }
  // Hidden at start.
  const glm::vec3 at = toastRoot->transform().localPosition();
  toastRoot->transform().SetLocalPosition(glm::vec3(at.x, kHiddenY, 0.0f));
  // Starts with no proposal and the picture, texts and button hidden.
  Fold();
}

void ToastPopupUIController::Start() {
  // Every change of the purse may change what is affordable.
  auto repick = [this] {
    // GetUpgrade may take gold and then solar, each with its own event. A pick between the two
    // would see a half-paid purse and a level not yet raised, so Progress holds it off until
    // NextUpgrade.
    if (toastDir_ != ToastDirection::Progress && isShow) GetNextUpgrade();
  };
  goldSub_ = UserData::events.currentGoldChanged.Subscribe(repick);
  solarSub_ = UserData::events.currentSolarChanged.Subscribe(repick);
}

void ToastPopupUIController::OnDestroy() {
  // The subscriptions call a lambda that holds this, so they must end before the object does.
  goldSub_.Reset();
  solarSub_.Reset();
}

void ToastPopupUIController::MoveTo(float y) {
  if (!toastRoot) return;
  // A running slide is stopped first, or two tweens would pull the toast to different heights.
  // Axis 1 is y.
  eng::Tweens::Kill(toastRoot);
  eng::Tweens::MoveLocalAxis(toastRoot, 1, y, kMoveTime)->SetEase(eng::Ease::InBack);
}

void ToastPopupUIController::ShowToastPopup(bool on) {
  if (on) {
    // Once everything is bought the toast stays away; hiding it below still works.
    if (isAllUpgrade) return;
    isShow = true;
    GetNextUpgrade();
    // Tested again because GetNextUpgrade may have just found that nothing is left and started the
    // move out, which this move would undo.
    if (!isAllUpgrade) MoveTo(kShownY);
  } else {
    isShow = false;
    MoveTo(kHiddenY);
  }
}

void ToastPopupUIController::SetVillageBuildType(bool isAdd, VillageType type) {
  Join(villageBuildTypeList, isAdd, type);
}
void ToastPopupUIController::SetVillageUpgradeType(bool isAdd, VillageType type) {
  Join(villageUpgradeTypeList, isAdd, type);
}
void ToastPopupUIController::SetSpecialBuildType(bool isAdd, SpecialBuildingType type) {
  Join(specialBuildTypeList, isAdd, type);
}
void ToastPopupUIController::SetSpecialUpgradeTypeList(bool isAdd, SpecialBuildingType type) {
  Join(specialUpgradeTypeList, isAdd, type);
}

// Changes nothing and returns the first match, so the numbered steps are strict priorities: an
// affordable monument build beats any upgrade, whatever the prices. An empty result means that
// nothing can be afforded now, not that nothing is left.
std::optional<ToastPopupUIController::ToastInfo> ToastPopupUIController::PickProposal() const {
  if (!EgyptState::Instance) return std::nullopt;  // no balance table: no prices to compare
  const PlayerStat& p = UserData::GetPlayerData();
  const Ulimf& gold = p.CurrentGold();
  const Ulimf& solar = p.CurrentSolar();
  // The pyramid's proposal counts from this number: at 6 it offers 7, and at 7 the pyramid is
  // passed over.
  const int pyramid = static_cast<int>(p.currentPyramidLevel);
  // 1. The pyramid, when what it needs stands and its price is in the purse.
  if (const PyramidController* pc = PyramidController::Instance;
      pc && pyramid < 7 && pc->isBuildingHave && gold >= pc->goldPrice && solar >= pc->solarPrice)
    return ToastInfo{ToastType::Pyramid_Upgrade, pyramid + 1, 0, pc->goldPrice, pc->solarPrice};
  const SpecialBuildingContainer* specials = SpecialBuildingContainer::Instance;
  // 2. The affordable monument to build with the highest type value.
  if (specials) {
    std::optional<SpecialBuildingType> best;
    for (SpecialBuildingType t : specialBuildTypeList)
      if (gold >= specials->GetGoldPrice(t) && solar >= specials->GetSolarPrice(t) && (!best || t > *best)) best = t;
    if (best)
      return ToastInfo{ToastType::Special_Build, 1, static_cast<int>(*best), specials->GetGoldPrice(*best),
                       specials->GetSolarPrice(*best)};
  }
  const AllVillageContainer* villages = AllVillageContainer::Instance;
  // 3. The first village to build whose (common) price the gold covers, a free one included.
  if (villages)
    for (VillageType t : villageBuildTypeList)
      if (gold >= villages->GetBuildPrice())
        return ToastInfo{ToastType::Village_Build, 1, static_cast<int>(t), villages->GetBuildPrice(), Ulimf()};
  // 4. The most expensive affordable monument upgrade (the earlier entry on a tie).
  if (specials) {
    std::optional<SpecialBuildingType> best;
    Ulimf bestPrice;
    for (SpecialBuildingType t : specialUpgradeTypeList) {
      const Ulimf price = specials->GetUpgradePrice(t);
      // Only a strictly higher price replaces the best. With prices 30, 50, 50 and 60 solar the
      // second entry wins; with 40 solar the first does.
      if (solar >= price && (!best || price > bestPrice)) {
        best = t;
        bestPrice = price;
      }
    }
    if (best) {
      // The proposal carries the level to be reached. A monument without a stored state counts as
      // level 1, so 2 is offered.
      const SpecialBuildingStat* s = p.specialBuildingState.Find(*best);
      return ToastInfo{ToastType::Special_Upgrade, (s ? s->level : 1) + 1, static_cast<int>(*best), Ulimf(), bestPrice};
    }
  }
  // 5. The affordable village upgrade with the largest gold + solar sum (the earlier on a tie).
  if (villages) {
    std::optional<VillageType> best;
    Ulimf bestSum, bestGold, bestSolar;
    for (VillageType t : villageUpgradeTypeList) {
      const Ulimf g = villages->GetVillageUpgradeGoldPrice(t);
      const Ulimf s = villages->GetVillageUpgradeSolarPrice(t);
      // Each currency must cover its own part, although the ranking uses the sum. With 100 gold
      // and 10 solar, an upgrade of 50 + 20 is skipped for its solar, and one of 40 + 10 is kept
      // with a sum of 50.
      if (gold < g || solar < s) continue;
      const Ulimf sum = g + s;
      if (!best || sum > bestSum) {
        best = t;
        bestSum = sum;
        // The parts are kept beside the sum because the toast shows them separately and GetUpgrade
        // charges them separately.
        bestGold = g;
        bestSolar = s;
      }
    }
    if (best) {
      const VillageState* s = p.villageState.Find(*best);
      return ToastInfo{ToastType::Village_Upgrade, (s ? s->level : 1) + 1, static_cast<int>(*best), bestGold,
                       bestSolar};
    }
  }
  return std::nullopt;
}

void ToastPopupUIController::GetNextUpgrade() {
  // During a camera sequence or a capture the toast stays exactly as it is; it is neither
  // refreshed nor folded.
  if (TouchManager::IsCameraSequence() || CaptureUIController::IsCapture() || isAllUpgrade) return;
  const std::optional<ToastInfo> pick = PickProposal();
  if (pick) {
    ShowProposal(*pick);
    return;
  }
  Fold();
  const PlayerStat& p = UserData::GetPlayerData();
  // An empty pick alone may just mean a poor purse. Everything is done only when the pyramid is at
  // its last level and all four lists are empty; isAllUpgrade then makes later picks and requests
  // to show return at once.
  if (p.currentPyramidLevel == Pyramid_Level::Pyramid_Level_8 && villageBuildTypeList.empty() &&
      villageUpgradeTypeList.empty() && specialBuildTypeList.empty() && specialUpgradeTypeList.empty()) {
    isAllUpgrade = true;
    isShow = false;
    MoveTo(kHiddenY);
  }
}

void ToastPopupUIController::NextUpgrade() {
  // Forgetting the old proposal makes ShowProposal redraw the next one in full.
  currentToastInfo.reset();
  GetNextUpgrade();
}

void ToastPopupUIController::Fold() {
  currentToastInfo.reset();
  // False although the toast is folded: the flag is true while a proposal is unfolded, as
  // ShowProposal sets it.
  isFold = false;
  toastDir_ = ToastDirection::None;
  isUpgrade = false;
  if (longTapCont) {
    // A button still held down must not go on firing once there is no proposal.
    longTapCont->StopLongTap();
    longTapCont->SetIsActionable(false);
  }
  if (!toastRoot) return;
  Show(foldGroup, true);
  for (const char* part : {"Picture", "Texts", "Button"}) Show(toastRoot->FindChild(part), false);
}

void ToastPopupUIController::ShowProposal(const ToastInfo& info) {
  // The purse can change often while the proposal stays the same. Type, target, level and both
  // prices must all match for the redraw to be skipped; after Fold there is nothing to match, so
  // the hidden parts are shown again.
  const bool same = currentToastInfo && currentToastInfo->toastType == info.toastType &&
                    currentToastInfo->type == info.type && currentToastInfo->level == info.level &&
                    currentToastInfo->goldPrice == info.goldPrice && currentToastInfo->solarPrice == info.solarPrice;
  currentToastInfo = info;
  // State and long tap are set before the early return, so an unchanged proposal leaves Progress
  // too, and a toast without widgets still works.
  toastDir_ = ToastDirection::Upgradable;
  isUpgrade = false;
  isFold = true;
  if (longTapCont) longTapCont->SetIsActionable(true);
  if (!toastRoot || same) return;
  Show(foldGroup, false);
  for (const char* part : {"Picture", "Texts", "Button"}) Show(toastRoot->FindChild(part), true);
  const ToastType kind = info.toastType;
  const bool build = kind == ToastType::Special_Build || kind == ToastType::Village_Build;
  const bool increase = !build;
  // The picture.
  if (typeImage) {
    if (kind == ToastType::Pyramid_Upgrade)
      typeImage->sprite = "UI/Icons/pyramid";
    else if (kind == ToastType::Special_Build || kind == ToastType::Special_Upgrade)
      typeImage->sprite = BuildingSprite(static_cast<SpecialBuildingType>(info.type));
    else
      typeImage->sprite = "UI/Icons/village";
  }
  // A village or monument upgrade shows the level it has now: a village at 3 is proposed with
  // level 4 and reads "Lv.3". A build reads "Lv.0", and the pyramid shows the proposed number
  // itself.
  const int shownLevel = kind == ToastType::Pyramid_Upgrade ? info.level : build ? 0 : info.level - 1;
  SetText(levelText, "Lv." + std::to_string(shownLevel));
  Fill(nameText, [&](TextElement& e) { EgyptUpgradeController::GetNameText(e, kind, info.type); });
  Fill(infoText, [&](TextElement& e) { EgyptUpgradeController::GetInfoText(e, kind, info.type); });
  Fill(productText, [&](TextElement& e) {
    if (increase)
      EgyptUpgradeController::GetProductIncreaseProduct(e, kind, info.level, info.type);
    else
      EgyptUpgradeController::GetProduct(e, kind, info.level, info.type);
  });
  SetKey(buttonLabel, build ? "Button_build" : "Button_upgrade");
  SetSprite(buttonImage, build || kind == ToastType::Pyramid_Upgrade ? "button_build" : "button_active");
  const glm::vec4 look = build || kind == ToastType::Pyramid_Upgrade ? Colour(Constants_::buildTextColor) : kWhite;
  // Follows the prices PickProposal fills in: monument upgrades cost only solar and village builds
  // only gold, so one amount is enough. The pyramid, monument builds and village upgrades show
  // both.
  const bool single = kind == ToastType::Special_Upgrade || kind == ToastType::Village_Build;
  Show(singleCost, single);
  Show(doubleCost, !single);
  if (single) {
    if (singleCostIcon) singleCostIcon->sprite = kind == ToastType::Village_Build ? "UI/Icons/gold" : "UI/Icons/solar";
    if (kind == ToastType::Village_Build && info.goldPrice.IsZero()) {
      // The price line is a plain text (amounts): the word for a free build is looked up.
      const LocalizationParsingManager* m = LocalizationParsingManager::instance();
      const std::optional<std::string> free = m ? m->LocalizationText("Button_freebuild") : std::nullopt;
      // Reads "0" when there is no localization manager or no text for the key.
      SetText(singleCostText, free.value_or("0"));
    } else
      SetText(singleCostText,
              Ulimf::UlimfToString(kind == ToastType::Village_Build ? info.goldPrice : info.solarPrice));
    Paint(singleCostText, look);
  } else {
    SetText(doubleGoldText, Ulimf::UlimfToString(info.goldPrice));
    SetText(doubleSolarText, Ulimf::UlimfToString(info.solarPrice));
    Paint(doubleGoldText, look);
    Paint(doubleSolarText, look);
  }
}

void ToastPopupUIController::GetUpgrade() {
  const int gate = TutorialManager::Touchable();
  // Works with no tutorial step (0) or with the pyramid's step (5); any other step blocks the
  // button.
  if (gate != 0 && gate != kTouchablePyramid) return;
  if (toastDir_ != ToastDirection::Upgradable || !currentToastInfo) return;
  // A copy, so the charge and the upgrade use one set of values even if currentToastInfo is
  // replaced on the way.
  const ToastInfo info = *currentToastInfo;
  PlayerStat& p = UserData::GetPlayerData();
  // Checked again at the tap, since the purse may have changed after the pick. Both prices must be
  // covered; a price of zero always passes.
  const bool paid = p.CurrentGold() >= info.goldPrice && p.CurrentSolar() >= info.solarPrice;
  if (!paid) return;
  if (button)
    if (auto* anim = button->gameObject()->GetComponent<eng::UIAnimator>()) anim->SetTrigger("Pressed");
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
  switch (info.toastType) {
    case ToastType::Pyramid_Upgrade:
      if (p.currentPyramidLevel < Pyramid_Level::Pyramid_Level_8) {
        // The long tap ends before a window opens, or a held button would keep calling GetUpgrade
        // behind it. The two build cases do the same.
        if (longTapCont) longTapCont->StopLongTap();
        if (PyramidUpgradeUIController::Instance) PyramidUpgradeUIController::Instance->OpenUI();
      }
      break;
    case ToastType::Village_Build:
      if (longTapCont) longTapCont->StopLongTap();
      // Nothing is charged in the build cases; the tap only hands the village or monument to its
      // window.
      if (AllVillageContainer::Instance && VillageBuildUIController::Instance)
        if (VillageController* v = AllVillageContainer::Instance->GetVillageCont(static_cast<VillageType>(info.type)))
          VillageBuildUIController::Instance->OpenUI(v);
      break;
    case ToastType::Special_Build:
      if (longTapCont) longTapCont->StopLongTap();
      if (SpecialBuildingContainer::Instance && SpecialBuildUIController::Instance)
        if (BuildingController* b =
                SpecialBuildingContainer::Instance->GetBuildingCont(static_cast<SpecialBuildingType>(info.type)))
          SpecialBuildUIController::Instance->OpenUI(b);
      break;
    case ToastType::Village_Upgrade: {
      VillageController* v = AllVillageContainer::Instance
                                 ? AllVillageContainer::Instance->GetVillageCont(static_cast<VillageType>(info.type))
                                 : nullptr;
      const VillageState* s = p.villageState.Find(static_cast<VillageType>(info.type));
      // All reasons to refuse are tested before the first charge, so leaving here costs nothing
      // and the proposal stays.
      if (!v || !s || s->level >= VillageMax()) break;
      // Must precede the purse setters, whose events would otherwise start a new pick in the
      // middle of the payment.
      toastDir_ = ToastDirection::Progress;
      isUpgrade = true;
      p.SetCurrentGold(p.CurrentGold() - info.goldPrice);
      p.SetCurrentSolar(p.CurrentSolar() - info.solarPrice);
      v->Upgrade();
      if (GameManager::Instance) GameManager::Instance->SecGoldCalculator();
      // Ends Progress by showing the next proposal or folding. The long tap is not stopped here,
      // so a held button can go on to the next upgrade; Fold stops it when nothing is affordable.
      NextUpgrade();
      break;
    }
    case ToastType::Special_Upgrade: {
      BuildingController* b =
          SpecialBuildingContainer::Instance
              ? SpecialBuildingContainer::Instance->GetBuildingCont(static_cast<SpecialBuildingType>(info.type))
              : nullptr;
      // Without EgyptState the limit is 1, so a monument at level 1 or above is refused before any
      // solar is taken.
      if (!b || b->GetLevel() >= (EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1)) break;
      toastDir_ = ToastDirection::Progress;
      isUpgrade = true;
      // Only solar is taken, matching the zero gold price PickProposal gives this kind.
      p.SetCurrentSolar(p.CurrentSolar() - info.solarPrice);
      b->Upgrade();
      NextUpgrade();
      break;
    }
    default: break;
  }
}
