/*
 * Builds the pigeon window once, fills its rows from the slots of HomingPigeonController and hands
 * taps back to that game state. Create attaches the component, Awake finds the parts and wires the
 * buttons, and OpenUI refreshes the rows. While the window runs, Update rewrites just the
 * countdown texts; a change of buttons or reward takes a call of PigeonListSetting. A tap goes to
 * the game state first, then the row is redrawn from it, then the player data is saved.
 */
#include "ui/PigeonUIController.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/HomingPigeonController.h"
#include "player/HomingPigeon.h"
#include "player/UserData.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/PanelParts.h"
#include "ui/UIFxController.h"

using namespace panel_parts;

namespace {
constexpr const char* kLayout = "Pigeon";
}

// The result is read from Instance, which OnEngineCreate sets while the component is added. It is
// null when the layout cannot be built or has no "PigeonUI" part.
PigeonUIController* PigeonUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build(kLayout);
  eng::GameObject* panel = root ? Part(root, kLayout, "PigeonUI") : nullptr;
  if (!panel) return nullptr;
  panel->AddComponent<PigeonUIController>();
  return Instance;
}

// A living window keeps its place: a second component gets false and leaves Instance as it is. A
// dead one is replaced.
bool PigeonUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

// The back-button entry calls into this object, so it must leave the stack before the object goes.
void PigeonUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PigeonUIController::BackButtonEvent));
  // The check keeps a refused duplicate from wiping the pointer to the living window.
  if (Instance == this) Instance = nullptr;
}

void PigeonUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  list.clear();
  pigeonList.clear();
  for (int i = 0; i < HomingPigeonController::kSlots; ++i) {
    eng::GameObject* slot = Part(root, kLayout, "List/Slot" + std::to_string(i));
    if (!slot) continue;
    list.push_back(slot);
    pigeonList.emplace_back(slot, i);
    // This reference is good for this pass only, since the next emplace_back may move the
    // elements. The handlers therefore capture the slot number and not the view.
    const PigeonList& view = pigeonList.back();
    if (view.sendButton) view.sendButton->onClick.AddListener([this, i] { SendButton(i); });
    if (view.receiveButton) view.receiveButton->onClick.AddListener([this, i] { ReceiveButton(i); });
  }
  // Zero scale, zero alpha and inactive: the window is built hidden and waits for OpenUI.
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void PigeonUIController::OpenUI() {
  SetOnPanel(true);
  for (int i = 0; i < static_cast<int>(pigeonList.size()); ++i) PigeonListSetting(i);
  PlayerStat& p = UserData::GetPlayerData();
  if (!p.isPigeonExplain) {
    // The guide's word on the pigeons ("pigeon_info") is spoken once the guide is in the game.
    eng::Log::Debug("guide: pigeon_info");
    p.isPigeonExplain = true;
  }
  // Opening a window that is already open must not put a second entry on the stack.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &PigeonUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void PigeonUIController::CloseUI() {
  ClosePanel();
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &PigeonUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}

// With the flag cleared first, CloseUI does not try to remove an entry that is already gone.
void PigeonUIController::BackButtonEvent() {
  backRegistered_ = false;  // the press took this entry off the stack
  CloseUI();
}

// Redraws one row from its slot's state. An index outside the list, or a slot without state,
// leaves the row as it was.
void PigeonUIController::PigeonListSetting(int index) {
  if (index < 0 || index >= static_cast<int>(pigeonList.size())) return;
  PigeonList& v = pigeonList[static_cast<size_t>(index)];
  const HomingPigeon* h = HomingPigeonController::Slot(v.pigeonIndex);
  if (!h) return;
  Show(v.lockObject, !h->isUnlock);
  Show(v.unlockObject, h->isUnlock);
  // A locked row needs only its lock text; village, reward and buttons lie in the half just
  // hidden.
  if (!h->isUnlock) {
    // The pyramid level that opens the slot: 4 for the fourth, 5 for the fifth.
    SetKey(v.lockText, "pigeon_lock", std::to_string(v.pigeonIndex + 1));
    return;
  }
  // The village's enum number is part of the key: value 2 gives "build_town2_name".
  SetKey(v.nameText, "build_town" + std::to_string(static_cast<int>(h->villageType)) + "_name");
  // The direction picks one of the three: None shows send, Send shows the countdown, Reward shows
  // receive.
  Show(v.sendButton, h->pigeonDir == HomingPigeonDir::None);
  Show(v.receiveButton, h->pigeonDir == HomingPigeonDir::Reward);
  Show(v.cooltime, h->pigeonDir == HomingPigeonDir::Send);
  if (h->pigeonDir == HomingPigeonDir::Send) SetValue(v.cooltimeText, HomingPigeonController::FlightText(index));
  // Gems win: the gold amount is shown only when rewardGem is 0. ReceiveButton chooses its effect
  // by the same test, so the two agree.
  if (h->rewardGem != 0) {
    if (v.rewardImage) v.rewardImage->sprite = gemSprite;
    SetValue(v.amountText, std::to_string(h->rewardGem));
  } else {
    if (v.rewardImage) v.rewardImage->sprite = goldSprite;
    SetValue(v.amountText, Ulimf::UlimfToString(h->rewardGold));
  }
}

// Rows that are locked or not flying are skipped, so their countdown text is left alone.
void PigeonUIController::Update() {
  for (PigeonList& v : pigeonList) {
    const HomingPigeon* h = HomingPigeonController::Slot(v.pigeonIndex);
    if (h && h->isUnlock && h->pigeonDir == HomingPigeonDir::Send)
      SetValue(v.cooltimeText, HomingPigeonController::FlightText(v.pigeonIndex));
  }
}

// The row is redrawn from the slot whether or not the send took place, so it shows the actual
// state.
void PigeonUIController::SendButton(int index) {
  if (HomingPigeonController* c = HomingPigeonController::Instance) c->GetSend(index);
  PigeonListSetting(index);
  UserData::SaveData(false, false);
}

void PigeonUIController::ReceiveButton(int index) {
  HomingPigeon* h = HomingPigeonController::Slot(index);
  if (!h || h->pigeonDir != HomingPigeonDir::Reward) return;  // a second tap pays nothing
  // The effect starts before the reward is paid and the slot moves on, because it reads the amount
  // and kind from the slot: 5 gems fly as "x5". Without a UIFxController the reward is still paid.
  if (UIFxController* fx = UIFxController::Instance) {
    const PigeonList& v = pigeonList[static_cast<size_t>(index)];
    const glm::vec3 at = v.receiveButton ? v.receiveButton->gameObject()->transform().position() : glm::vec3(0.0f);
    if (h->rewardGem != 0)
      fx->GetRaiseGoodsUIAnchor(at, RewardType::Gem, "x" + std::to_string(h->rewardGem), true);
    else
      fx->GetRaiseGoodsUIAnchor(at, RewardType::Gold, "x" + Ulimf::UlimfToString(h->rewardGold), true);
  }
  h->GetReward();
  if (HomingPigeonController* c = HomingPigeonController::Instance) {
    c->GetNextList(index);
    c->GetNoti();
  }
  // Redrawn after GetNextList so that the row shows what the slot holds now, and saved last so
  // that the payout is included.
  PigeonListSetting(index);
  UserData::SaveData(false, false);
}
