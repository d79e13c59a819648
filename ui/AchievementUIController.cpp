/*
 * Builds the achievement panel on demand and keeps its five rows in step with the player's
 * progress. Get makes the layout and adds this component, Awake looks up the widgets and leaves
 * the object inactive, and OpenUI shows and refreshes it. While it is open, a change event from
 * GameServicesManager refreshes it again. backRegistered_ records whether the panel's handler is
 * on the back button stack, so that each way of closing leaves the two in agreement.
 */
#include "ui/AchievementUIController.h"

#include "engine/GameObject.h"
#include "engine/GameServices.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/GameServicesManager.h"
#include "ui/AndroidBackButtonManager.h"

AchievementUIController* AchievementUIController::Get() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Achievement");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("AchievementUI");
  if (!panel) {
    eng::Log::Error("the Achievement layout has no AchievementUI");
    return nullptr;
  }
  // OnEngineCreate sets Instance while the component is being added, which is why Instance can be
  // returned next.
  panel->AddComponent<AchievementUIController>();
  return Instance;
}

bool AchievementUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void AchievementUIController::OnDestroy() {
  // The callback holds a raw pointer to this object, so an entry left on the stack would be run on
  // a destroyed panel.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AchievementUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void AchievementUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* r = popupAnchor ? popupAnchor : gameObject();
  if (eng::GameObject* g = r->FindChild("CloseButton")) closeButton = g->GetComponent<eng::Button>();
  if (eng::GameObject* g = r->FindChild("ProfileText")) profileText = g->GetComponent<eng::Text>();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row i shows entry i of kAchievements, so "List/Row0" to "List/Row4" must follow that table's
    // order.
    const std::string row = "List/Row" + std::to_string(i);
    rows[i].earned = r->FindChild(row + "/Earned");
    rows[i].locked = r->FindChild(row + "/Locked");
    if (!rows[i].earned || !rows[i].locked) eng::Log::Error("the Achievement layout has no " + row + " medals");
  }
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  changedSub_ = GameServicesManager::changed.Subscribe([this] {
    // Changes that arrive while the panel is closed can be ignored, because OpenUI refreshes
    // anyway.
    if (isOpen()) Refresh();
  });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void AchievementUIController::Refresh() {
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto which = GameServicesManager::kAchievements[i].which;
    // Earned in the record is what the player did; the profile learns it at the next sign-in.
    const bool earned = GameServicesManager::IsEarned(which) || GameServicesManager::IsReported(which);
    if (rows[i].earned) rows[i].earned->SetActive(earned);
    if (rows[i].locked) rows[i].locked->SetActive(!earned);
  }
  if (profileText) {
    eng::GameServices* s = eng::GetGameServices();
    const std::string name = s ? s->PlayerName() : std::string();
    if (profileText->text() != name) profileText->SetText(name);
  }
}

void AchievementUIController::OpenUI() {
  eng::Log::Info("achievements panel open");
  SetOnPanel(true);
  Refresh();
  // The stack accepts duplicates and a removal takes off one entry, so a second OpenUI without
  // this test would leave a stale handler behind.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &AchievementUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void AchievementUIController::CloseUI() {
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AchievementUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  ClosePanel();
}

void AchievementUIController::BackButtonEvent() {
  // With other entries beneath, the manager has already popped this handler before running it, so
  // only the flag is reset.
  backRegistered_ = false;
  ClosePanel();
}
