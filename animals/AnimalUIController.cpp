/*
 * Runs the animal collection panel. Create builds the layout once, OnEngineCreate records the
 * single instance, and Awake binds buttons, labels and one row per animal type, then leaves the
 * panel inactive. OpenUI fills the panel from the player record and registers the back button;
 * CloseUI undoes that registration. Draw taps go through GemGacha or AdsGacha to GachaController,
 * which changes the record, and Setting then redraws the buttons and rows from it. The panel keeps
 * no copy of the game data, so a change to the record shows only after a refresh.
 */
#include "animals/AnimalUIController.h"

#include <algorithm>

#include "animals/AnimalInfoUIController.h"
#include "animals/GachaController.h"
#include "animals/GachaPercentageUIController.h"
#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "shop/AdsController.h"
#include "ui/AlertTextUIController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"
#include "ui/PopupFunction.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "AnimalList";

// The fallback price of 0 cannot give a free draw: without EgyptState, HasCandidate is false, so
// GemGacha returns before it compares gems with the price.
int Cost() { return EgyptState::Instance ? EgyptState::Instance->gacha_cost0() : 0; }

// The hours timer: "H:MM:SS".
std::string HoursTimer(TimeSpan t) {
  // A cooldown that has run out gives a negative span, which is clamped here to show 0:00:00. For
  // example, 3725 seconds gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "1:02:05".
  // Hours are not wrapped at 24.
  const int64_t s = std::max<int64_t>(0, static_cast<int64_t>(t.TotalSeconds()));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}

}  // namespace

// Binds one row to its objects and its animal type. A null row is tolerated in the direct lookups
// here, and later code checks each pointer before use.
void AnimalUIController::AnimalList::Build(eng::GameObject* row, AnimalType t) {
  type = t;
  unlockAnimal = Part(row, kLayout, "Found");
  lockAnimal = Part(row, kLayout, "NotFound");
  animalButton = At<eng::Button>(row, kLayout, "Found/Image");
  lockAnimalButton = At<eng::Button>(row, kLayout, "NotFound/Image");
  expGauge = At<eng::Image>(row, kLayout, "Found/Image/Image_Bar");
  expText = At<eng::Text>(row, kLayout, "Found/Image/Text (TMP)_Count");
  levelText = At<eng::Text>(row, kLayout, "Found/Image/Text (TMP)_Level");
  newMark = row ? row->FindChild("Found/Image/New") : nullptr;
  if (eng::GameObject* pic = row ? row->FindChild("Found/Image/Picture") : nullptr)
    if (auto* img = pic->GetComponent<eng::Image>()) img->sprite = AnimalInfoUIController::AnimalSprite(t);
  // The listener captures the address of this row. That holds because rows live in the
  // controller's fixed animalList array; copying or moving a row after Build would leave the
  // listener pointing at the old one.
  if (animalButton)
    animalButton->onClick.AddListener([this] {
      if (onAnimalSelect) onAnimalSelect();
      if (AnimalUIController::Instance) AnimalUIController::Instance->SelectAnimal(type);
    });
}

// Shows exactly one of the two halves of the row. A type with no record counts as not owned, and
// the early return also keeps s from being dereferenced when it is null.
void AnimalUIController::AnimalList::Setting() {
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  const bool owned = s && s->isUnlock;
  Show(unlockAnimal, owned);
  Show(lockAnimal, !owned);
  if (!owned) return;
  float fill = 0.0f;
  // ExpText returns the label and writes the gauge fraction through the pointer, so this call has
  // to come before fillAmount is set.
  if (expText) expText->SetText(AnimalInfoUIController::ExpText(type, &fill));
  if (expGauge) expGauge->fillAmount = fill;
  if (levelText) levelText->SetText("LV." + std::to_string(s->level));
  Show(newMark, s->isNew);
}

// Returns the live panel if there is one, so repeated calls do not build the layout twice. The
// result is read from Instance, which OnEngineCreate sets, and a layout without the panel object
// is logged and gives null.
AnimalUIController* AnimalUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("AnimalList");
  eng::GameObject* panel = root ? root->FindChild("AnimalListUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the AnimalList layout has no AnimalListUI");
    return nullptr;
  }
  panel->AddComponent<AnimalUIController>();
  return Instance;
}

// Refuses a second panel while another one is alive, but lets a new one replace an instance that
// is no longer alive.
bool AnimalUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

// The back button callback refers to this object, so it must be removed if the panel is destroyed
// while open. Instance is cleared only when it is this object, so a refused duplicate cannot wipe
// the real one.
void AnimalUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void AnimalUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  gachaButtons = Part(root, kLayout, "GachaButtons");
  gachaButton = At<eng::Button>(root, kLayout, "GachaButtons/GachaButton");
  gemGacha = Part(root, kLayout, "GachaButtons/GachaButton/GemLabel");
  freeGacha = Part(root, kLayout, "GachaButtons/GachaButton/FreeLabel");
  gachaCostText = At<eng::Text>(root, kLayout, "GachaButtons/GachaButton/GemLabel/CostText");
  adsGachaButton = At<eng::Button>(root, kLayout, "GachaButtons/AdsGachaButton");
  adsTimerButton = At<eng::Button>(root, kLayout, "GachaButtons/AdsTimerButton");
  adsTimerText = At<eng::Text>(root, kLayout, "GachaButtons/AdsTimerButton/TimerText");
  adsTicketText = Part(root, kLayout, "GachaButtons/AdsGachaButton/Ticket");
  adsTicketCount = At<eng::Text>(root, kLayout, "GachaButtons/AdsGachaButton/Ticket/Count");
  oddsButton = At<eng::Button>(root, kLayout, "OddsButton");
  allAnimalText = Part(root, kLayout, "AllAnimalText");
  // The row number is the AnimalType value: Row0 belongs to type 0, and so on. SelectAnimal
  // indexes animalList by type and relies on this, so layout rows and enum order must change
  // together.
  for (int i = 0; i < GachaController::kAnimalCount; ++i) {
    eng::GameObject* row = Part(root, kLayout, "Animals/Row" + std::to_string(i));
    animals[static_cast<std::size_t>(i)] = row;
    animalList[static_cast<std::size_t>(i)].Build(row, static_cast<AnimalType>(i));
  }
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(true); });
  if (gachaButton) gachaButton->onClick.AddListener([this] { GemGacha(); });
  if (adsGachaButton) adsGachaButton->onClick.AddListener([this] { AdsGacha(); });
  if (adsTimerButton)
    adsTimerButton->onClick.AddListener([] {
      if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
    });
  if (oddsButton)
    oddsButton->onClick.AddListener([] {
      if (GachaPercentageUIController::Instance) GachaPercentageUIController::Instance->OpenUI();
    });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

// Refreshes the whole panel at every opening, since the record may have changed while it was
// closed.
void AnimalUIController::OpenUI() {
  SetOnPanel(true);
  Setting();
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.isAnimalListExplain && p.isAdsGacha) {
    // The guide character's "fieldguide0_script" and the tutorial's pointer come with the guide.
    p.isAnimalListExplain = true;
  }
  // The flag keeps registrations and removals paired: opening twice registers once, and closing
  // twice removes once.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void AnimalUIController::CloseUI(bool isTicket) {
  ClosePanel();
  if (isTicket) eng::Log::Debug("animal list closed: the ticket offer comes with the shop");
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}

// Redraws everything from the player record. Once all animals are at the top level the draw
// buttons give way to a text, and their details are skipped, but the rows are still refreshed.
void AnimalUIController::Setting() {
  const PlayerStat& p = UserData::GetPlayerData();
  const bool all = p.isAllAnimal;
  Show(gachaButtons, !all);
  Show(allAnimalText, all);
  if (!all) {
    const bool free = p.isFreeGacha;
    Show(freeGacha, free);
    Show(gemGacha, !free);
    if (gachaCostText) gachaCostText->SetText(std::to_string(Cost()));
    // The condition reads as (free or enough gems) ? active : inactive. With a price of 50, 49
    // gems give the inactive sprite and 50 the active one. Only the picture changes here: a tap
    // still reaches GemGacha, which handles the shortage.
    if (gachaButton)
      if (auto* img = gachaButton->gameObject()->GetComponent<eng::Image>())
        img->sprite = free || p.CurrentGem() >= Cost() ? activeSprite : deactiveSprite;
    Show(adsGachaButton, p.isAdsGacha);
    Show(adsTimerButton, !p.isAdsGacha);
    AdsTicketSetting();
  }
  for (AnimalList& row : animalList) row.Setting();
}

// Swaps the timer for the advert button without redrawing the rows. It does not touch isAdsGacha;
// GachaController::CheckAdsTime sets that flag.
void AnimalUIController::GetAdsTimeEnd() {
  Show(adsGachaButton, true);
  Show(adsTimerButton, false);
  AdsTicketSetting();
}

void AnimalUIController::AdsTicketSetting() {
  const int tickets = UserData::GetPlayerData().adsTicketNum;
  Show(adsTicketText, tickets > 0);
  if (adsTicketCount) adsTicketCount->SetText(std::to_string(tickets));
}

// The countdown matters only while the advert draw is cooling down and some animal can still grow,
// hence the early return. RemainAdsTime is not a pure read: it may pull a stored draw time back to
// now.
void AnimalUIController::Update() {
  const PlayerStat& p = UserData::GetPlayerData();
  if (p.isAdsGacha || p.isAllAnimal || !adsTimerText) return;
  const int left = static_cast<int>(GachaController::RemainAdsTime().TotalSeconds());
  if (left == shownTimerSecond_) return;  // a new text once a second, not every frame
  shownTimerSecond_ = left;
  adsTimerText->SetText(HoursTimer(TimeSpan::FromSeconds(left)));
}

// Checks for a drawable animal first, so a player with nothing left to draw is not sent to the gem
// popup. When gems are short the list closes after the popup call and nothing is spent; otherwise
// GachaController does the paying and the draw.
void AnimalUIController::GemGacha() {
  PlayerStat& p = UserData::GetPlayerData();
  if (!GachaController::HasCandidate()) return;
  if (!p.isFreeGacha && p.CurrentGem() < Cost()) {
    PopupFunction::LackOfGem();
    CloseUI(false);
    return;
  }
  GachaController::GemOrFreeGacha();
  Setting();
}

void AnimalUIController::AdsGacha() {
  const PlayerStat& p = UserData::GetPlayerData();
  if (!p.isAdsGacha || !GachaController::HasCandidate()) return;
  // The reward may run after this panel is gone, so it captures nothing and looks up Instance
  // again. AdsGachaReward repeats the candidate check, and the refresh happens only if an animal
  // was really drawn.
  auto reward = [] {
    if (!GachaController::AdsGachaReward()) return;
    if (AnimalUIController::Instance) AnimalUIController::Instance->Setting();
  };
  AdsController::GetAds(reward, reward, reward);
}

// Opening an owned animal clears its "new" mark. The flag is cleared before the row is refreshed,
// otherwise the mark would stay visible; locked or unknown types are ignored.
void AnimalUIController::SelectAnimal(AnimalType type) {
  AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  if (!s || !s->isUnlock) return;
  s->isNew = false;
  animalList[static_cast<std::size_t>(type)].Setting();
  if (AnimalInfoUIController::Instance) AnimalInfoUIController::Instance->OpenUI(type);
}
