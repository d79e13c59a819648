/*
 * Shows the chance of each animal for gem and advert draws. Create builds the layout and Awake
 * finds two labels per animal, then hides the panel. OpenUI asks GachaController::Odds for both
 * sets and formats them before showing the panel, and pairs its back button registration with
 * CloseUI.
 */
#include "animals/GachaPercentageUIController.h"

#include <cmath>
#include <cstdio>

#include "animals/GachaController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "ui/AndroidBackButtonManager.h"

namespace {
// A missing object is logged with its path and gives null, so a layout error leaves a label blank
// instead of stopping the panel; users of the result check for null.
template <class T>
T* At(eng::GameObject* root, const std::string& path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) eng::Log::Error("the GachaOdds layout has no " + path);
  return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

// Takes a chance from 0 to 1. For example, 0.125 gives "12.5%" and 0.25 gives "25%". A figure
// within 0.05 of a whole number drops the decimal, so 24.96 prints as "25%" rather than "25.0%".
std::string GachaPercentageUIController::PercentText(double chance) {
  const double pct = chance * 100.0;
  char buf[32];
  // One decimal unless the figure is whole.
  if (std::fabs(pct - std::round(pct)) < 0.05)
    std::snprintf(buf, sizeof buf, "%.0f%%", pct);
  else
    std::snprintf(buf, sizeof buf, "%.1f%%", pct);
  return buf;
}

GachaPercentageUIController* GachaPercentageUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("GachaOdds");
  eng::GameObject* panel = root ? root->FindChild("GachaOddsUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the GachaOdds layout has no GachaOddsUI");
    return nullptr;
  }
  panel->AddComponent<GachaPercentageUIController>();
  return Instance;
}

// Only one live panel may hold Instance; Create relies on this being set when the component is
// added.
bool GachaPercentageUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void GachaPercentageUIController::OnDestroy() {
  // Removes the callback if the panel is destroyed while open, since it refers to this object.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &GachaPercentageUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void GachaPercentageUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, "CloseButton");
  // Row numbers equal AnimalType values, the same index Odds uses, so the labels and the chances
  // line up without a lookup.
  for (int i = 0; i < GachaController::kAnimalCount; ++i) {
    const std::string row = "List/Row" + std::to_string(i);
    animalPercentText[static_cast<std::size_t>(i)] = At<eng::Text>(root, row + "/GemText");
    adsPercentText[static_cast<std::size_t>(i)] = At<eng::Text>(root, row + "/AdsText");
  }
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

// Computed afresh on each opening, because draws change which animals are missing or at the top
// level. Each figure is rounded alone, so a column may not add up to exactly 100: three chances of
// 1/3 show as 33.3% each.
void GachaPercentageUIController::Setting() {
  const auto gem = GachaController::Odds(false);
  const auto ads = GachaController::Odds(true);
  for (std::size_t i = 0; i < gem.size(); ++i) {
    if (animalPercentText[i]) animalPercentText[i]->SetText(PercentText(gem[i]));
    if (adsPercentText[i]) adsPercentText[i]->SetText(PercentText(ads[i]));
  }
}

void GachaPercentageUIController::OpenUI() {
  Setting();
  SetOnPanel(true);
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &GachaPercentageUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void GachaPercentageUIController::CloseUI() {
  ClosePanel();
  // The flag makes a second close harmless to the back button registrations, as nothing is removed
  // twice.
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &GachaPercentageUIController::BackButtonEvent));
    backRegistered_ = false;
  }
}
