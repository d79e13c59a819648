/*
 * Fills one shared panel from an animal's saved record and the balance table. Create builds the
 * layout on first use and afterwards returns the living panel; Awake finds the widgets and leaves
 * the panel hidden. OpenUI fills it and registers the back button, and CloseUI removes that
 * registration before running the follow-up. backRegistered_ keeps registration and removal
 * paired, whether the panel is closed or destroyed while open.
 */
#include "animals/AnimalInfoUIController.h"

#include <algorithm>
#include <cstdio>

#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/LocalizationTextSetting.h"

namespace {

// Logs a missing object, but an object that lacks the component gives null without a message.
// Callers therefore check each widget before using it.
template <class T>
T* At(eng::GameObject* root, const char* path) {
  eng::GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) eng::Log::Error(std::string("the AnimalInfo layout has no ") + path);
  return g ? g->GetComponent<T>() : nullptr;
}

// Indexed by the number of the AnimalType, so the order must match the enum and there must be an
// entry for each value below Count.
const char* kNames[] = {"Cat", "Cow", "Dog_GreatDane", "Wolf", "Horse", "Giraffe", "Elephant", "Crocodile"};

// The short float form: no trailing zeros ("1.5", "20", "0.25").
std::string ShortFloat(float v) {
  char buf[32];
  // Seven significant digits hide the rounding of a float widened to double: 0.1f prints as "0.1",
  // not "0.1000000015".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

}  // namespace

// Number and name both go into the path, so type 4 gives "UI/Icons/animal_4_Horse". A type out of
// range gets the general list picture.
std::string AnimalInfoUIController::AnimalSprite(AnimalType type) {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(AnimalType::Count)) return "UI/Icons/animal_list";
  return "UI/Icons/animal_" + std::to_string(t) + "_" + kNames[t];
}

// fill may be null, and it is left untouched when the record or table is absent, so a caller gives
// it a starting value. At level 3 with needs of 10, 20 and 40, an experience of 10 gives "10/40"
// and a fill of 0.25.
std::string AnimalInfoUIController::ExpText(AnimalType type, float* fill) {
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  const EgyptState* t = EgyptState::Instance;
  if (!s || !t) return "";
  if (s->level >= t->lv_animal_max()) {
    if (fill) *fill = 1.0f;
    return "MAX";
  }
  const std::vector<int>& exp = t->animal_exp();
  const int need =
      exp.empty() ? 1 : exp[static_cast<std::size_t>(std::clamp(s->level - 1, 0, static_cast<int>(exp.size()) - 1))];
  // A need of zero would divide by zero, so the gauge stays empty then.
  if (fill) *fill = need > 0 ? static_cast<float>(s->currentExp) / static_cast<float>(need) : 0.0f;
  return std::to_string(s->currentExp) + "/" + std::to_string(need);
}

std::string AnimalInfoUIController::SkillValueText(AnimalType type) {
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  const EgyptState* t = EgyptState::Instance;
  return s && t ? ShortFloat(t->AnimalSkill(type, std::clamp(s->level, 1, t->lv_animal_max()))) : "0";
}

AnimalInfoUIController* AnimalInfoUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("AnimalInfo");
  eng::GameObject* panel = root ? root->FindChild("AnimalInfoUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the AnimalInfo layout has no AnimalInfoUI");
    return nullptr;
  }
  // Adding the component sets Instance through OnEngineCreate, which is why Instance can be
  // returned below.
  panel->AddComponent<AnimalInfoUIController>();
  return Instance;
}

// While another panel is alive a second one is refused and Instance stays as it is; a dead one is
// replaced.
bool AnimalInfoUIController::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void AnimalInfoUIController::OnDestroy() {
  // The callback points at this object, so a panel destroyed while open has to take it off the
  // manager.
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalInfoUIController::BackButtonEvent));
  if (Instance == this) Instance = nullptr;
}

void AnimalInfoUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, "CloseButton");
  nameText = At<eng::Text>(root, "Header/NameText");
  levelText = At<eng::Text>(root, "LevelText");
  scriptText = At<eng::Text>(root, "ScriptText");
  expGauge = At<eng::Image>(root, "Gauge/Bar");
  expText = At<eng::Text>(root, "Gauge/Text");
  animalImage = At<eng::Image>(root, "Portrait/Image");
  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

void AnimalInfoUIController::OpenUI(AnimalType animal, std::function<void()> onDirect) {
  type = animal;
  // Replaced only when a new one is given: opening the panel again without a follow-up keeps the
  // one still waiting.
  if (onDirect) onNewDirect = std::move(onDirect);
  SetOnPanel(true);
  const std::string n = std::to_string(static_cast<int>(animal));
  if (nameText)
    if (auto* loc = nameText->gameObject()->GetComponent<LocalizationTextSetting>())
      loc->ChangeKey("animal" + n + "_name");
  if (scriptText)
    if (auto* loc = scriptText->gameObject()->GetComponent<LocalizationTextSetting>()) {
      // The key changes first because the star to be replaced is in the newly chosen text.
      loc->ChangeKey("animal" + n + "_txt");
      static const std::string kStar = "*";
      loc->ReplaceLocalizationText(kStar, SkillValueText(animal));
    }
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(animal);
  if (levelText) levelText->SetText("LV." + std::to_string(s ? s->level : 1));
  if (animalImage) animalImage->sprite = AnimalSprite(animal);
  float fill = 0.0f;
  const std::string exp = ExpText(animal, &fill);
  if (expText) expText->SetText(exp);
  if (expGauge) expGauge->fillAmount = fill;
  // Opening a panel that is already open must not register the callback twice.
  if (!backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalInfoUIController::BackButtonEvent));
    backRegistered_ = true;
  }
}

void AnimalInfoUIController::CloseUI() {
  ClosePanel();
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &AnimalInfoUIController::BackButtonEvent));
    backRegistered_ = false;
  }
  // Taken out before it runs, so it runs once even if it opens the panel again.
  std::function<void()> direct = std::move(onNewDirect);
  onNewDirect = nullptr;
  if (direct) direct();
}
