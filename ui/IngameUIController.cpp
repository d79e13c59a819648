/*
 * Drives the in-game HUD: it binds the layout's objects to fields, keeps the counters current and
 * opens other windows from the buttons. Awake finds the parts and subscribes to the player
 * record's events, and Start then fills the counters once, wires the buttons and sets the first
 * badge states. After that gold, solar, gems and gold per second are redrawn from events, while
 * Update polls solar per second, the free-reward cooldowns and the badges. Counter texts pass
 * through Show, which skips a text that is missing or already right. A part missing from the
 * layout leaves its field null, so users of these fields test them first.
 */
#include "ui/IngameUIController.h"

#include <cstdio>

#include "animals/AnimalUIController.h"
#include "animals/GachaController.h"
#include "core/EgyptState.h"
#include "core/Ulimf.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/GameManager.h"
#include "game/SolarPowerManager.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/ServerClock.h"
#include "player/UserData.h"
#include "quests/MissionPopupUIController.h"
#include "quests/NPCUIController.h"
#include "quests/TutorialManager.h"
#include "shop/ShopUIController.h"
#include "ui/CaptureUIController.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/SafeAreaHelper.h"
#include "ui/SettingUIController.h"
#include "ui/ToastPopupUIController.h"
#include "ui/WorldUIController.h"
#include "world/BuildingListUIController.h"

namespace {

// Looks up one layout object by path and returns it, or its component of type T. A wrong path is
// logged and gives null, so one missing part does not stop the rest of the HUD from being bound.
// The compile-time branch is needed because a GameObject is the found object itself and not a
// component to ask for.
template <class T>
T* Part(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root->FindChild(path);
  if (!g) {
    eng::Log::Error(std::string("the Ingame layout has no ") + path);
    return nullptr;
  }
  if constexpr (std::is_same_v<T, eng::GameObject>)
    return g;
  else
    return g->GetComponent<T>();
}

bool TutorialComplete() { return TutorialManager::IsTutorialComplete(); }

}  // namespace

// Returns null when the layout cannot be built, so callers must check. The safe-area helper goes
// on the SafeArea child rather than the root, and is left out if the layout has no such child.
eng::GameObject* IngameUIController::Create() {
  eng::GameObject* root = eng::UILayout::Build("Ingame");
  if (!root) return nullptr;
  root->AddComponent<IngameUIController>();
  root->AddComponent<IngameAnchorUIController>();
  root->AddComponent<WorldUIController>();
  if (eng::GameObject* safe = root->FindChild("SafeArea")) safe->AddComponent<SafeAreaHelper>();
  return root;
}

// The paths must match the object names in the layout exactly. Parts under TopUI, BottomLeftUI,
// BottomRightUI, TimeFestaUI and AutoTapUI move with their group when IngameAnchorUIController
// slides it; the setting button sits directly under SafeArea and so stays in place.
void IngameUIController::FindParts() {
  eng::GameObject* r = gameObject();
  using G = eng::GameObject;
  goldText = Part<eng::Text>(r, "SafeArea/TopUI/GoldPlate/GoldText");
  solarText = Part<eng::Text>(r, "SafeArea/TopUI/SolarPlate/SolarText");
  gemText = Part<eng::Text>(r, "SafeArea/TopUI/GemPlate/GemText");
  secGoldText = Part<eng::Text>(r, "SafeArea/TopUI/SecGoldBadge/SecGoldText");
  secSolarText = Part<eng::Text>(r, "SafeArea/TopUI/SecSolarBadge/SecSolarText");
  goldButton = Part<eng::Button>(r, "SafeArea/TopUI/GoldPlate");
  solarButton = Part<eng::Button>(r, "SafeArea/TopUI/SolarPlate");
  gemButton = Part<eng::Button>(r, "SafeArea/TopUI/GemPlate");
  settingButton = Part<eng::Button>(r, "SafeArea/SettingButton");
  shopButton = Part<eng::Button>(r, "SafeArea/BottomLeftUI/ShopButton");
  shopNotice = Part<G>(r, "SafeArea/BottomLeftUI/ShopButton/Notice");
  animalListButton = Part<eng::Button>(r, "SafeArea/BottomLeftUI/AnimalButton");
  animalNotice = Part<G>(r, "SafeArea/BottomLeftUI/AnimalButton/Notice");
  achievementButton = Part<eng::Button>(r, "SafeArea/BottomRightUI/AchievementButton");
  captureButton = Part<eng::Button>(r, "SafeArea/BottomRightUI/CaptureButton");
  captureRedDot = Part<G>(r, "SafeArea/BottomRightUI/CaptureButton/RedDot");
  buildingListButton = Part<eng::Button>(r, "SafeArea/BottomRightUI/BuildingButton");
  buildingNotice = Part<G>(r, "SafeArea/BottomRightUI/BuildingButton/Notice");
  missionButton = Part<eng::Button>(r, "SafeArea/BottomRightUI/QuestButton");
  questClearSign = Part<G>(r, "SafeArea/BottomRightUI/QuestButton/QuestBadge");
  questClearText = Part<eng::Text>(r, "SafeArea/BottomRightUI/QuestButton/QuestBadge/Text");
  timeFestaGroup = Part<G>(r, "SafeArea/TimeFestaUI");
  timeFestaText = Part<eng::Text>(r, "SafeArea/TimeFestaUI/Text");
  autoTapGroup = Part<G>(r, "SafeArea/AutoTapUI");
  autoTapText = Part<eng::Text>(r, "SafeArea/AutoTapUI/Text");
}

void IngameUIController::Awake() {
  // Made in code (a test) the HUD has no layout: the counters then keep nothing.
  if (gameObject()->FindChild("SafeArea")) FindParts();
  // These events only report later changes, which is why Start also draws every counter once. The
  // handlers capture this, so the subscriptions are kept as members of the same object.
  goldSub_ = UserData::events.currentGoldChanged.Subscribe([this] { RenewalGoldText(); });
  solarSub_ = UserData::events.currentSolarChanged.Subscribe([this] { RenewalSolarText(); });
  secGoldSub_ = UserData::events.secGoldChanged.Subscribe([this] { RenewalSecGoldText(); });
  gemSub_ = UserData::events.currentGemChanged.Subscribe([this] { RenewalGemText(); });
}

void IngameUIController::Start() {
  RenewAll();
  ShowQuestClearSign(false);
  WireButtons();
  // Despite its name the argument means "show": true once the tutorial is complete, which makes
  // the capture and achievement buttons visible.
  TutorialDeactiveButtons(TutorialComplete());
  const PlayerStat& p = UserData::GetPlayerData();
  const bool complete = TutorialComplete();
  if (shopNotice) shopNotice->SetActive(complete && p.isAdsGem);
  // The free summon badge also needs an animal left to win, so it stays off once the player owns
  // them all.
  if (animalNotice) animalNotice->SetActive(complete && p.isAdsGacha && !p.isAllAnimal);
}

void IngameUIController::RenewAll() {
  RenewalGoldText();
  RenewalSolarText();
  RenewalSecGoldText();
  RenewalSolarProductText();
  RenewalGemText();
}

void IngameUIController::NotationChanged() {
  // A new notation changes neither the amount nor the festival factor, so without this reset
  // RenewalSolarProductText would return early and leave the old spelling on screen.
  shownSolarValid_ = false;
  RenewAll();
}

void IngameUIController::WireButtons() {
  // Shared by four buttons, which differ only in the section they open: 0 for the shop button, 2
  // for the gold and solar plates, 1 for the gem plate. A tap does nothing before the tutorial is
  // complete or while a touch gate is set.
  auto shop = [](int section) {
    if (!TutorialComplete() || TutorialManager::Touchable() != 0) return;
    if (ShopUIController::Instance) ShopUIController::Instance->OpenUI(section);
  };
  if (shopButton) shopButton->onClick.AddListener([shop] { shop(0); });
  if (goldButton) goldButton->onClick.AddListener([shop] { shop(2); });
  if (solarButton) solarButton->onClick.AddListener([shop] { shop(2); });
  if (gemButton) gemButton->onClick.AddListener([shop] { shop(1); });
  // The animal list, the mission board, the settings, the building list, the capture screen and
  // the achievements are windows of their own.
  if (animalListButton)
    animalListButton->onClick.AddListener([] {
      if (!TutorialComplete() || TutorialManager::Touchable() != 0) return;
      if (AnimalUIController::Instance) AnimalUIController::Instance->OpenUI();
    });
  if (missionButton)
    missionButton->onClick.AddListener([] {
      // Unlike the shop, this button must work during the tutorial: it accepts a tap when no gate
      // is set or when the gate names the quest button itself. It stays shut while an NPC is
      // shown.
      const int32_t gate = TutorialManager::Touchable();
      if (gate != 0 && gate != static_cast<int32_t>(Tutorial_Touchable::QuestButton)) return;
      if (NPCUIController::IsNpcShow()) return;
      if (MissionPopupUIController::Instance) MissionPopupUIController::Instance->OpenUI();
    });
  if (settingButton)
    settingButton->onClick.AddListener([] {
      if (SettingUIController* settings = SettingUIController::Get()) settings->OpenUI();
    });
  if (buildingListButton)
    buildingListButton->onClick.AddListener([] {
      if (TutorialManager::Touchable() != 0 || !BuildingListUIController::Instance) return;
      // The village tab when the toast proposes nothing or a village, the monuments otherwise.
      const ToastPopupUIController* toast = ToastPopupUIController::Instance;
      bool special = true;
      if (toast && toast->GetCurrentToastInfo()) {
        const ToastType t = toast->GetCurrentToastInfo()->toastType;
        special = !(t == ToastType::None || t == ToastType::Village_Build || t == ToastType::Village_Upgrade);
      }
      BuildingListUIController::Instance->OpenUI(special);
    });
  if (captureButton)
    captureButton->onClick.AddListener([] {
      if (!TutorialComplete() || TutorialManager::Touchable() != 0) return;
      if (CaptureUIController* c = CaptureUIController::Create()) c->OpenUI();
    });
  if (achievementButton)
    achievementButton->onClick.AddListener([] {
      if (!TutorialComplete() || TutorialManager::Touchable() != 0) return;
      if (GameServicesManager::GetIsSignIn()) {
        GameServicesManager::ShowAchievementsUI();
        return;
      }
      // Signed out: the button signs in first, then shows the list.
      GameServicesManager::SignIn([](bool ok) {
        UserData::SetSignIn(ok);
        if (!ok) return;
        PlatformCloudSave::GetInstance().GetIsGameData(UserData::kCloudFileName, {}, {});
        GameServicesManager::ShowAchievementsUI();
      });
    });
}

// Comparing first avoids shaping the same glyphs again, and textChanges counts only real changes.
void IngameUIController::Show(eng::Text* text, const std::string& value) {
  if (!text || text->text() == value) return;
  text->SetText(value);
  ++textChanges;
}

// Multiplier for the per-second figures: opet_mgn while the festival buff runs, and 1 without the
// buff or while the balance table is not there.
float IngameUIController::FestivalFactor() {
  if (!UserData::GetPlayerData().isLuxorBuff) return 1.0f;
  const EgyptState* s = EgyptState::Instance;
  return s ? static_cast<float>(s->opet_mgn()) : 1.0f;
}

void IngameUIController::RenewalGoldText() {
  Show(goldText, Ulimf::UlimfToString(UserData::GetPlayerData().CurrentGold()));
}

void IngameUIController::RenewalSolarText() {
  Show(solarText, Ulimf::UlimfToString(UserData::GetPlayerData().CurrentSolar()));
}

void IngameUIController::RenewalSecGoldText() {
  const Ulimf& sec = UserData::GetPlayerData().SecGold();
  const float f = FestivalFactor();
  Show(secGoldText, PerSecondText(Ulimf::UlimfToString(f == 1.0f ? sec : sec * Decimal(static_cast<int>(f)))));
}

void IngameUIController::RenewalSolarProductText() {
  Ulimf sec = SolarPowerManager::Instance ? SolarPowerManager::Instance->solarAmount : Ulimf();
  // The remembered amount is the one before the festival factor, so like is compared with like: at
  // 50 per second and factor 2 it keeps 50, shows the text for 100, and returns here next frame.
  // The valid flag starts false, so the first call formats even when the amount is still zero.
  const float f = FestivalFactor();
  // Asked every frame: the text is formatted again only when what it shows changed.
  if (shownSolarValid_ && f == shownSolarFactor_ && sec == shownSolarAmount_) return;
  shownSolarValid_ = true;
  shownSolarFactor_ = f;
  shownSolarAmount_ = sec;
  if (f != 1.0f) sec = sec * Decimal(static_cast<int>(f));
  Show(secSolarText, PerSecondText(Ulimf::UlimfToString(sec)));
}

void IngameUIController::RenewalGemText() { Show(gemText, std::to_string(UserData::GetPlayerData().CurrentGem())); }

// A count of zero or less only hides the badge; the old number stays in the hidden text until a
// positive count replaces it.
void IngameUIController::QuestClearText(int count) {
  ShowQuestClearSign(count > 0);
  if (count > 0) Show(questClearText, std::to_string(count));
}

void IngameUIController::ShowQuestClearSign(bool show) {
  if (questClearSign) questClearSign->SetActive(show);
}

void IngameUIController::GetCaptureRedDot(bool on) {
  if (captureRedDot) captureRedDot->SetActive(on);
}

std::string IngameUIController::RemainTimeText(int sec) {
  if (sec < 0) sec = 0;
  char buf[32];
  // For example 3599 gives "59:59", 3600 gives "01:00:00" and 3725 gives "01:02:05". Hours are not
  // wrapped into days, and even the largest int fits the buffer.
  if (sec < 3600)
    std::snprintf(buf, sizeof buf, "%02d:%02d", sec / 60, sec % 60);
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", sec / 3600, sec / 60 % 60, sec % 60);
  return buf;
}

void IngameUIController::SetTimeFestaRemainTime(int sec) { Show(timeFestaText, RemainTimeText(sec)); }
void IngameUIController::SetAutoTapRemainTime(int sec) { Show(autoTapText, RemainTimeText(sec)); }

void IngameUIController::TutorialDeactiveButtons(bool show) {
  if (captureButton) captureButton->gameObject()->SetActive(show);
  if (achievementButton) achievementButton->gameObject()->SetActive(show);
}

void IngameUIController::FreeRewardTimers() {
  PlayerStat& p = UserData::GetPlayerData();
  const EgyptState* s = EgyptState::Instance;
  if (!s) return;
  const DateTime now(eng::GetDevice().LocalNowTicks());
  if (!p.isAdsGem) {
    // The free gems run on server time (the device's while none is known); a stored time in the
    // future (a clock set back) is brought to now, so it cannot hold the offer back longer.
    const DateTime server = ServerClock::Now();
    if (p.lastAdsGemTime > server) p.lastAdsGemTime = server;
    // With a gem_freetime of 30 and the gems taken 12 minutes ago, 18 minutes remain. The offer
    // returns only once the result drops below zero, and setting isAdsGem then skips this block,
    // so an open shop is told once per cooldown.
    remainFreeGemTime = TimeSpan::FromMinutes(s->gem_freetime()) - (server - p.lastAdsGemTime);
    if (remainFreeGemTime < TimeSpan()) {
      p.isAdsGem = true;
      if (ShopUIController::Instance && ShopUIController::Instance->isShowing())
        ShopUIController::Instance->GetFreeGemAds();
    }
  }
  if (!p.isAdsGacha && !p.isAllAnimal) {
    // The advert summon's cooldown runs on server time (the summon keeps the rule).
    remainFreeGachaTime = GachaController::RemainAdsTime();
    // CheckAdsTime stands first in the condition, so it is asked on each pass whether or not the
    // animal list is open.
    if (GachaController::CheckAdsTime() && AnimalUIController::Instance && AnimalUIController::Instance->isOpen())
      AnimalUIController::Instance->GetAdsTimeEnd();
  }
}

void IngameUIController::Update() {
  // The solar production has no event of its own: its value is compared each frame (and the
  // text formatted and re-shaped only when it changes).
  RenewalSolarProductText();
  // The solar figure above is refreshed even during the tutorial; cooldowns and badges wait until
  // the tutorial is complete and the game has started.
  if (!TutorialComplete() || !GameManager::Instance || !GameManager::Instance->isGameStart) return;
  FreeRewardTimers();
  const PlayerStat& p = UserData::GetPlayerData();
  // The badges are compared with their current state, so SetActive runs only on a change and not
  // every frame.
  if (shopNotice && shopNotice->activeSelf() != p.isAdsGem) shopNotice->SetActive(p.isAdsGem);
  const bool gacha = p.isAdsGacha && !p.isAllAnimal;
  if (animalNotice && animalNotice->activeSelf() != gacha) animalNotice->SetActive(gacha);
  // The building notice while the toast has a proposal.
  const bool proposal = ToastPopupUIController::Instance && ToastPopupUIController::Instance->GetIsToastPopupFold();
  if (buildingNotice && buildingNotice->activeSelf() != proposal) buildingNotice->SetActive(proposal);
}
