/*
 * Builds and runs the building list window with its special-building and village tabs. Awake
 * creates the pyramid row and one row per building type; OpenUI and the tab methods then fill the
 * rows from player data and store the prices. While the window is shown, Update only compares
 * those stored prices with the purse, repainting the open tab and the red dots of both. Scrolling
 * passes through Band, which hides rows outside the view. Prices must therefore be set before any
 * check runs, and backRegistered_ must match whether the back-button handler is registered.
 */
#include "world/BuildingListUIController.h"

#include <algorithm>
#include <string>

#include "core/EgyptState.h"
#include "core/EgyptUpgradeController.h"
#include "core/Functions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayout.h"
#include "game/LongTapController.h"
#include "player/UserData.h"
#include "quests/TutorialManager.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizedTextElement.h"
#include "ui/PanelParts.h"
#include "world/ListBuildingItemController.h"
#include "world/ListVillageItemController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "BuildingList";
constexpr float kRowHeight = 124.0f;
// The pyramid row is taller than the others, so building rows start below it and the content
// height counts it separately.
constexpr float kPyramidRowHeight = 132.0f;
// Non-zero means the tutorial is holding back touches; the close button and the back button both
// obey it.
bool TouchRestricted() { return TutorialManager::Touchable() != 0; }
// The pyramid level counts from 0 and tops out at 7; PyramidSetting adds one for display.
int Level() { return static_cast<int>(UserData::GetPlayerData().currentPyramidLevel); }

// Places a new row with its centre at `y`, negative being further down the content. Returns null
// when the content or the layout is missing, and the callers then skip that row.
eng::GameObject* AddRow(eng::GameObject* content, const char* layout, float y) {
  if (!content) return nullptr;
  eng::GameObject* row = eng::UILayout::Build(layout, content);
  if (row) row->transform().SetLocalPosition(glm::vec3(0.0f, y, 0.0f));
  return row;
}

}  // namespace

// Reuses a living panel instead of building a second one. The result is read back from Instance,
// which OnEngineCreate sets for the new component, so the two must stay in step.
BuildingListUIController* BuildingListUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("BuildingListUI");
  if (!panel) {
    eng::Log::Error("the BuildingList layout has no BuildingListUI");
    return nullptr;
  }
  panel->AddComponent<BuildingListUIController>();
  return Instance;
}

// Refuses a second panel while another one is alive. An Instance that is no longer alive is simply
// replaced.
bool BuildingListUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

// The back-button callback is bound to this object, so it has to be withdrawn before the object
// goes. Instance is cleared only when it points here, which keeps a refused duplicate from wiping
// the living panel's pointer.
void BuildingListUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &BuildingListUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

// Finds the parts, builds the rows and connects the buttons once; prices and states are left to
// Setting and PyramidSetting. Without popupAnchor nothing is wired and both row lists stay empty.
void BuildingListUIController::Awake() {
  PanelController::Awake();
  if (!popupAnchor) return;
  eng::GameObject* r = popupAnchor;
  closeButton = At<eng::Button>(r, kLayout, "CloseButton");
  specialButton = At<eng::Button>(r, kLayout, "Tabs/SpecialButton");
  villageButton = At<eng::Button>(r, kLayout, "Tabs/VillageButton");
  specialButtonImage = At<eng::Image>(r, kLayout, "Tabs/SpecialButton");
  villageButtonImage = At<eng::Image>(r, kLayout, "Tabs/VillageButton");
  specialOn = Part(r, kLayout, "Tabs/SpecialButton/On");
  villageOn = Part(r, kLayout, "Tabs/VillageButton/On");
  specialBuildingRedDot = Part(r, kLayout, "Tabs/SpecialButton/RedDot");
  villageRedDot = Part(r, kLayout, "Tabs/VillageButton/RedDot");
  specialScrollView = At<eng::ScrollRect>(r, kLayout, "SpecialScroll");
  villageScrollView = At<eng::ScrollRect>(r, kLayout, "VillageScroll");
  specialScrollContent = Part(r, kLayout, "SpecialScroll/Content");
  villageScrollContent = Part(r, kLayout, "VillageScroll/Content");
  special_top = Part(r, kLayout, "SpecialScroll/Top");
  special_bottom = Part(r, kLayout, "SpecialScroll/Bottom");
  village_top = Part(r, kLayout, "VillageScroll/Top");
  village_bottom = Part(r, kLayout, "VillageScroll/Bottom");
  // The pyramid row heads the special list; the rows follow in type order.
  eng::GameObject* pyramid = AddRow(specialScrollContent, "ListPyramidRow", -kPyramidRowHeight / 2.0f);
  if (pyramid) {
    const char* row = "ListPyramidRow";
    pyramid_upgradeButton = At<eng::Button>(pyramid, row, "UpgradeButton");
    pyramid_upgradeImage = At<eng::Image>(pyramid, row, "UpgradeButton");
    pyramid_maxLevelButton = At<eng::Button>(pyramid, row, "MaxLevel");
    pyramid_goldPriceText = At<eng::Text>(pyramid, row, "UpgradeButton/DoubleCost/DoubleCost_GoldText");
    pyramid_solarPriceText = At<eng::Text>(pyramid, row, "UpgradeButton/DoubleCost/DoubleCost_SolarText");
    pyramid_upgradeText = At<eng::Text>(pyramid, row, "UpgradeButton/LevelUpText");
    pyramid_productText = At<eng::Text>(pyramid, row, "Texts/Text (TMP)_Produce");
    pyramid_levelText = At<eng::Text>(pyramid, row, "Image_Icon/Text (TMP)_Level");
    if (pyramid_upgradeButton) pyramid_upgradeButton->onClick.AddListener([this] { OnPyramidUpgrade(); });
    if (pyramid_maxLevelButton) pyramid_maxLevelButton->onClick.AddListener([this] { OnPyramidMaxLevel(); });
  }
  // Each row's place comes from its type, not from how many rows were built, so a row that fails
  // to build leaves a gap and the others stay put. The half step centres the row: type 0 sits at
  // -132 - 62 = -194 and type 1 at -318.
  for (int t = 0; t < static_cast<int>(SpecialBuildingType::Count); ++t) {
    eng::GameObject* row = AddRow(specialScrollContent, "ListBuildingRow",
                                  -kPyramidRowHeight - kRowHeight * (static_cast<float>(t) + 0.5f));
    if (!row) continue;
    specialObject.push_back(row);
    auto* c = row->AddComponent<ListBuildingItemController>();
    c->type = static_cast<SpecialBuildingType>(t);
    c->Wire();
    specialList.push_back(c);
  }
  // No pyramid row heads this list, so the first village is centred at -62 and the second at -186.
  for (int t = 0; t < static_cast<int>(VillageType::Count); ++t) {
    eng::GameObject* row = AddRow(villageScrollContent, "ListVillageRow", -kRowHeight * (static_cast<float>(t) + 0.5f));
    if (!row) continue;
    villageObject.push_back(row);
    auto* c = row->AddComponent<ListVillageItemController>();
    c->type = static_cast<VillageType>(t);
    c->Wire();
    villageList.push_back(c);
  }
  // The content height is the sum of the row heights, so the last row can be scrolled fully into
  // view. The width follows the view, or is 900 when there is no view rect.
  if (specialScrollView)
    specialScrollView->SetContentSize(
        glm::vec2(specialScrollView->viewRect() ? specialScrollView->viewRect()->size().x : 900.0f,
                  kPyramidRowHeight + kRowHeight * static_cast<float>(SpecialBuildingType::Count)));
  if (villageScrollView)
    villageScrollView->SetContentSize(
        glm::vec2(villageScrollView->viewRect() ? villageScrollView->viewRect()->size().x : 900.0f,
                  kRowHeight * static_cast<float>(VillageType::Count)));
  // Every scroll change tests the rows against the visible band again; without this, rows hidden
  // earlier would stay hidden when scrolled into view.
  if (specialScrollView) specialScrollView->onValueChanged.AddListener([this] { SpecialScrollView(); });
  if (villageScrollView) villageScrollView->onValueChanged.AddListener([this] { VillageScrollView(); });
  if (specialButton)
    specialButton->onClick.AddListener([this] {
      // A tap on the tab already open is ignored, since opening a tab scrolls it back to the top.
      if (isVillage) SpecialTab();
    });
  if (villageButton)
    villageButton->onClick.AddListener([this] {
      if (!isVillage) VillageTab();
    });
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      if (!TouchRestricted()) CloseUI();
    });
  popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

// Opens on the chosen tab and lays out the hidden tab's rows as well, because RedDots compares the
// stored prices of both lists. In either branch PyramidSetting has run before RedDots, directly or
// through SpecialTab.
void BuildingListUIController::OpenUI(bool isSpecialTap) {
  isShown = true;
  SetOnPanel(true);
  if (isSpecialTap) {
    SpecialTab();
    for (ListVillageItemController* v : villageList) v->Setting();
  } else {
    VillageTab();
    PyramidSetting();
    for (ListBuildingItemController* b : specialList) b->Setting();
  }
  RedDots();
  // The flag prevents a second registration if the window is opened again while already open.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &BuildingListUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

// Clearing isShown stops the checks in Update. Held taps on village rows are stopped too, so that
// none carries on behind the closed window.
void BuildingListUIController::CloseUI() {
  isShown = false;
  for (ListVillageItemController* v : villageList)
    if (v->longTapCont) v->longTapCont->StopLongTap();
  ClosePanel();
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &BuildingListUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}

// A press is treated as using up the registration, so the flag is cleared first. If the tutorial
// forbids closing, the handler is registered again for the next press; otherwise CloseUI sees the
// cleared flag and skips the removal.
void BuildingListUIController::BackButtonEvent() {
  backRegistered_ = false;
  if (TouchRestricted()) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &BuildingListUIController::BackButtonEvent));
    backRegistered_ = true;
    return;
  }
  CloseUI();
}

// Switches the view first and fills the rows after. The band test comes last, so it works with the
// scroll position already back at the top.
void BuildingListUIController::SpecialTab() {
  isVillage = false;
  SetSprite(specialButtonImage, "button_active");
  SetSprite(villageButtonImage, "button_inactive");
  Show(specialOn, true);
  Show(villageOn, false);
  if (specialScrollView) {
    // Stops any leftover glide, which could otherwise carry the list away from the top again.
    specialScrollView->StopMovement();
    specialScrollView->ScrollToTop();
    specialScrollView->gameObject()->SetActive(true);
  }
  if (villageScrollView) villageScrollView->gameObject()->SetActive(false);
  PyramidSetting();
  for (ListBuildingItemController* b : specialList) b->Setting();
  SpecialScrollView();
}

void BuildingListUIController::VillageTab() {
  isVillage = true;
  SetSprite(specialButtonImage, "button_inactive");
  SetSprite(villageButtonImage, "button_active");
  Show(specialOn, false);
  Show(villageOn, true);
  if (villageScrollView) {
    villageScrollView->StopMovement();
    villageScrollView->ScrollToTop();
    villageScrollView->gameObject()->SetActive(true);
  }
  if (specialScrollView) specialScrollView->gameObject()->SetActive(false);
  for (ListVillageItemController* v : villageList) v->Setting();
  VillageScrollView();
}

// Shows the rows whose pivot lies between the two markers, ends included, and hides the rest. Does
// nothing if the view or a marker is missing, leaving the rows as they are. With markers at 400
// and -400, for example, a row at 400 is shown and one at 410 is hidden.
void BuildingListUIController::Band(eng::ScrollRect* view, const std::vector<eng::GameObject*>& rows,
                                    eng::GameObject* top, eng::GameObject* bottom) {
  if (!view || !top || !bottom) return;
  // Compared where they are drawn: a row's place depends on the content's scroll offset.
  // The height of an element's pivot in the scroll view's own frame.
  eng::GameObject* frame = view->gameObject();
  // Climbs from the element to the scroll view, putting each parent's frame in front of the
  // product so that the innermost transform applies first. The climb ends early at a parent
  // without a RectTransform.
  auto y = [frame](eng::GameObject* g) {
    glm::mat4 m(1.0f);
    for (eng::GameObject* at = g; at && at != frame; at = at->parent()) {
      auto* rt = at->GetComponent<eng::RectTransform>();
      if (!rt) break;
      m = rt->LocalFrame() * m;
    }
    return (m * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)).y;
  };
  const float a = y(top), b = y(bottom);
  // Sorting the two heights makes the test independent of which marker is the higher one.
  const float lo = std::min(a, b), hi = std::max(a, b);
  for (eng::GameObject* row : rows) Show(row, InBand(y(row), lo, hi));
}

void BuildingListUIController::SpecialScrollView() {
  Band(specialScrollView, specialObject, special_top, special_bottom);
}
void BuildingListUIController::VillageScrollView() {
  Band(villageScrollView, villageObject, village_top, village_bottom);
}

// Fills the pyramid row and stores its prices for PyramidPriceCheck, RedDots and OnPyramidUpgrade.
// Level 0 reads as Lv.1 and the top level 7 as Lv.8.
void BuildingListUIController::PyramidSetting() {
  if (!EgyptState::Instance) return;
  const int level = Level();
  SetText(pyramid_levelText, " Lv." + std::to_string(level + 1));
  eng::GameObject* upgrade = pyramid_upgradeButton ? pyramid_upgradeButton->gameObject() : nullptr;
  eng::GameObject* max = pyramid_maxLevelButton ? pyramid_maxLevelButton->gameObject() : nullptr;
  if (level < 7) {
    // Shows the gain of the next level, not its total: at level 2 this is the production of level
    // 3 less that of level 2.
    SetKey(pyramid_productText, "Mark_plussec",
           Ulimf::UlimfToString(Functions::SolarPowerProduction(level + 1) - Functions::SolarPowerProduction(level)));
    Show(upgrade, true);
    Show(max, false);
    // The pyramid's own prices are preferred; without a controller they are worked out for the
    // next level.
    if (PyramidController* pc = PyramidController::Instance) {
      pyramidGoldPrice = pc->goldPrice;
      pyramidSolarPrice = pc->solarPrice;
    } else {
      pyramidGoldPrice = Functions::GetPyramidUpgradeGoldPrice(level + 1);
      pyramidSolarPrice = Functions::GetPyramidUpgradeSolarPowerPrice(level + 1);
    }
    if (pyramid_goldPriceText && pyramid_solarPriceText) {
      TextElement g, s;
      EgyptUpgradeController::GetDoubleCostText(g, s, ToastType::Pyramid_Upgrade, level + 1, 0);
      SetText(pyramid_goldPriceText, g.text);
      SetText(pyramid_solarPriceText, s.text);
    }
    // Must follow the price assignments above, since it colours the row by them.
    PyramidPriceCheck();
  } else {
    SetKey(pyramid_productText, "Time_persec", Ulimf::UlimfToString(Functions::SolarPowerProduction(7)));
    Show(upgrade, false);
    Show(max, true);
  }
}

// Repaints the row from the stored prices without changing its texts. The build look needs both
// currencies and isBuildingHave; with enough money but no isBuildingHave the button stays inactive
// and the texts white.
void BuildingListUIController::PyramidPriceCheck() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool g = p.CurrentGold() >= pyramidGoldPrice, s = p.CurrentSolar() >= pyramidSolarPrice;
  const bool have = PyramidController::Instance && PyramidController::Instance->isBuildingHave;
  if (g && s) {
    const glm::vec4 c = have ? Colour(Constants_::buildTextColor) : kWhite;
    SetSprite(pyramid_upgradeImage, have ? "button_build" : "button_inactive");
    Paint(pyramid_goldPriceText, c);
    Paint(pyramid_solarPriceText, c);
    Paint(pyramid_upgradeText, c);
  } else {
    const glm::vec4 shortColour = Colour(Constants_::notEnoughMoneyColor);
    SetSprite(pyramid_upgradeImage, "button_inactive");
    Paint(pyramid_upgradeText, kWhite);
    // Only the price that falls short is coloured: with enough gold but too little solar, gold
    // stays white and solar gets the warning colour.
    Paint(pyramid_goldPriceText, g ? kWhite : shortColour);
    Paint(pyramid_solarPriceText, s ? kWhite : shortColour);
  }
}

// Takes no payment; it only decides whether the pyramid window may open. The isBuildingHave test
// comes first, so its alert wins over the shortage alert when both apply.
void BuildingListUIController::OnPyramidUpgrade() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool have = PyramidController::Instance && PyramidController::Instance->isBuildingHave;
  const bool g = p.CurrentGold() >= pyramidGoldPrice, s = p.CurrentSolar() >= pyramidSolarPrice;
  AlertTextUIController* alert = AlertTextUIController::Instance;
  if (!have) {
    if (alert) alert->GetAlert(AlertType::Unusable);
  } else if (!g || !s) {
    AlertTextUIController::AlertShortage(pyramidGoldPrice, pyramidSolarPrice);
  } else {
    if (PyramidUpgradeUIController::Instance) PyramidUpgradeUIController::Instance->OpenUI();
    CloseUI();
  }
}

// Opens the same window without a price test, as the top level has nothing left to buy.
void BuildingListUIController::OnPyramidMaxLevel() {
  CloseUI();
  if (PyramidUpgradeUIController::Instance) PyramidUpgradeUIController::Instance->OpenUI();
}

// Lights a tab's dot when at least one step there can be paid in both currencies. Locked rows and
// finished rows at their top level are passed over.
void BuildingListUIController::RedDots() {
  const PlayerStat& p = UserData::GetPlayerData();
  isVillageRedDot = false;
  for (ListVillageItemController* v : villageList) {
    const Building_Direction d = v->Direction();
    if (d == Building_Direction::Lock) continue;
    if (d == Building_Direction::Build_Complete &&
        v->Level() >= (EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1))
      continue;
    if (p.CurrentGold() >= v->goldPrice && p.CurrentSolar() >= v->solarPrice) isVillageRedDot = true;
  }
  // This assignment starts the flag afresh with the pyramid's result; the loop below can only
  // raise it. At level 7 the pyramid no longer counts.
  isSpecialRedDot = Level() < 7 && p.CurrentGold() >= pyramidGoldPrice && p.CurrentSolar() >= pyramidSolarPrice;
  for (ListBuildingItemController* b : specialList) {
    const Building_Direction d = b->Direction();
    if (d == Building_Direction::Lock) continue;
    if (d == Building_Direction::Build_Complete &&
        b->Level() >= (EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1))
      continue;
    if (p.CurrentGold() >= b->goldPrice && p.CurrentSolar() >= b->solarPrice) isSpecialRedDot = true;
  }
  Show(villageRedDot, isVillageRedDot);
  Show(specialBuildingRedDot, isSpecialRedDot);
}

// Follows the purse each frame while the window is shown. Only the open tab is repainted, as the
// other one is filled again when its tab is opened, but RedDots covers both.
void BuildingListUIController::Update() {
  if (!isShown) return;
  const int vmax = EgyptState::Instance ? EgyptState::Instance->lv_village_max() : 1;
  const int bmax = EgyptState::Instance ? EgyptState::Instance->lv_building_max() : 1;
  if (isVillage) {
    for (ListVillageItemController* v : villageList) {
      if (!v->gameObject()->activeSelf()) continue;
      const Building_Direction d = v->Direction();
      if (d == Building_Direction::Build_Complete && v->Level() < vmax) v->UpgradeCostCheck();
      if (d == Building_Direction::Buildable) v->BuildCostCheck();
    }
  } else {
    for (ListBuildingItemController* b : specialList) {
      // Rows hidden by the band are skipped; they are repainted in the first frame after they come
      // back into view.
      if (!b->gameObject()->activeSelf()) continue;
      const Building_Direction d = b->Direction();
      if (d == Building_Direction::Build_Complete && b->Level() < bmax) b->UpgradeCostCheck();
      if (d == Building_Direction::Buildable) b->BuildCostCheck();
    }
    if (Level() < 7) PyramidPriceCheck();
  }
  RedDots();
}
