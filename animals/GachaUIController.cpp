/*
 * Plays out the result of an animal draw on one shared panel. OpenUI or GachaAgain stores the
 * type, experience and level and starts Reveal, which waits, shows the card, announces a new
 * animal or a level-up and finishes in EndStep. Skip replaces that routine with AfterSkip, which
 * takes the same closing steps after shorter waits. Update calls GaugeStep, which moves the gauge
 * only while isDirect is set and gachaType is not negative. CloseUI resets both, so a result has
 * to be stored before either routine starts.
 */
#include "animals/GachaUIController.h"

#include <cmath>

#include "animals/AnimalContainer.h"
#include "animals/AnimalInfoUIController.h"
#include "animals/AnimalUIController.h"
#include "animals/GachaController.h"
#include "core/EgyptState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "player/UserData.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"
#include "ui/PopupFunction.h"
#include "ui/ToastPopupUIController.h"

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "GachaResult";

int MaxLevel() { return EgyptState::Instance ? EgyptState::Instance->lv_animal_max() : 1; }
int Need(int level) {
  // Either way the reference binds to a temporary vector, which lives until the function returns.
  const std::vector<int>& exp = EgyptState::Instance ? EgyptState::Instance->animal_exp() : std::vector<int>{};
  if (exp.empty()) return 1;
  // Level 1 reads entry 0, and levels outside the table use its nearest end: with three entries,
  // level 5 gives index 4, clamped to 2.
  return exp[static_cast<std::size_t>(std::clamp(level - 1, 0, static_cast<int>(exp.size()) - 1))];
}
int Cost() { return EgyptState::Instance ? EgyptState::Instance->gacha_cost0() : 0; }
// The shown count: the fill times the need, to the nearest integer (halves to even).
int Shown(float fill, int need) { return static_cast<int>(std::nearbyint(fill * static_cast<float>(need))); }

// A named function, so that registering and removing the back button callback refer to the same
// address.
void NoBack() {}

}  // namespace

GachaUIController* GachaUIController::Create() {
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("GachaResult");
  eng::GameObject* panel = root ? root->FindChild("GachaResultUI") : nullptr;
  if (!panel) {
    eng::Log::Error("the GachaResult layout has no GachaResultUI");
    return nullptr;
  }
  panel->AddComponent<GachaUIController>();
  // Instance is set by OnEngineCreate, not here, so a refused component leaves the earlier panel
  // in place.
  return Instance;
}

bool GachaUIController::OnEngineCreate() {
  // A second panel is refused while the first is alive; a dead one is simply replaced.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void GachaUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(BackButtonCallback::Of(&NoBack));
  // A refused duplicate must not clear the pointer to the living panel.
  if (Instance == this) Instance = nullptr;
}

void GachaUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = popupAnchor ? popupAnchor : gameObject();
  closeButton = At<eng::Button>(root, kLayout, "CloseButton");
  gachaButton = At<eng::Button>(root, kLayout, "GachaButton");
  gachaCostText = At<eng::Text>(root, kLayout, "GachaButton/CostText");
  // Looked up from the panel object itself, not from the popup anchor as the other parts are.
  skipableSpace = At<eng::Button>(gameObject(), kLayout, "SkipSpace");
  resultCard = Part(root, kLayout, "Card");
  nameText = At<eng::Text>(root, kLayout, "Card/NameRibbon/NameText");
  animalImage = At<eng::Image>(root, kLayout, "Card/Portrait/Image");
  expGauge = At<eng::Image>(root, kLayout, "Card/Gauge/Bar");
  expText = At<eng::Text>(root, kLayout, "Card/Gauge/Text");
  particleGodRay = Part(root, kLayout, "GodRay");
  sparkles = Part(root, kLayout, "Sparkles");
  // The rays fan out around the card, 15 degrees apart.
  if (particleGodRay)
    for (std::size_t i = 0; i < particleGodRay->childCount(); ++i) {
      eng::GameObject* ray = particleGodRay->GetChild(i);
      // Angles count from child 1: that ray stands at 0 degrees, child 4 at 45. Children with
      // other names keep their rotation.
      if (ray->name().rfind("Ray", 0) == 0)
        ray->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 15.0f * static_cast<float>(i - 1)));
    }
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_button", 0.8f);
      CloseUI();
    });
  if (gachaButton) gachaButton->onClick.AddListener([this] { GachaAgain(); });
  if (skipableSpace) skipableSpace->onClick.AddListener([this] { Skip(); });
  if (popupAnchor) popupAnchor->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject()->SetActive(false);
}

void GachaUIController::OpenUI(AnimalType type, int exp, int level) {
  SetOnPanel(true);
  // Both flags go down before the new result is stored, so GaugeStep stays idle until Reveal has
  // shown the card.
  isGaugeDirect = false;
  isDirect = false;
  gachaType = static_cast<int>(type);
  resultExp = exp;
  resultLevel = level;
  // A reveal still running from an earlier result would otherwise go on changing the same card and
  // buttons.
  StopCoroutine(reveal_);
  reveal_ = StartCoroutine(Reveal());
  if (!backRegistered_) {
    // The back button does nothing while the result is shown.
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(BackButtonCallback::Of(&NoBack));
    backRegistered_ = true;
  }
}

void GachaUIController::CloseUI() {
  // Stops a pending Reveal or AfterSkip, which could otherwise announce a result after the panel
  // has closed.
  StopAllCoroutines();
  ClosePanel();
  gachaType = -1;
  isDirect = isGaugeDirect = isSkipable = false;
  if (AnimalUIController::Instance && AnimalUIController::Instance->isOpen()) AnimalUIController::Instance->Setting();
  if (backRegistered_) {
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(BackButtonCallback::Of(&NoBack));
    backRegistered_ = false;
  }
}

// Level 1 with 1 experience marks a first copy. Experience 0 at a level other than 1 marks a
// level-up, and anything else is a plain gain: (exp 2, level 3) only fills the gauge.
bool GachaUIController::IsNewResult() const { return resultLevel == 1 && resultExp == 1; }

void GachaUIController::SetGaugeText(const std::string& text) {
  if (expText) expText->SetText(text);
}

void GachaUIController::ShowCard(bool animate) {
  Show(particleGodRay, true);
  Show(sparkles, true);
  Show(resultCard, true);
  if (resultCard) {
    // The old tween has to go before the scale is set, or it would keep writing over the new
    // value.
    eng::Tweens::Kill(resultCard);
    if (animate) {
      resultCard->transform().SetLocalScale(glm::vec3(0.0f));
      // Runs in real time, like the waits in Reveal, so the pop does not depend on the game's time
      // scale.
      eng::Tweens::Scale(resultCard, 1.0f, 0.4f)->SetEase(eng::Ease::OutBack).SetRealtime(true);
    } else {
      resultCard->transform().SetLocalScale(glm::vec3(1.0f));
    }
  }
  if (particleGodRay) {
    eng::Tweens::Kill(particleGodRay);
    particleGodRay->transform().SetLocalScale(glm::vec3(animate ? 0.2f : 1.0f));
    if (animate) eng::Tweens::Scale(particleGodRay, 1.0f, 0.6f)->SetEase(eng::Ease::OutBack).SetRealtime(true);
  }
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_animal_get", 0.8f);
  const auto type = static_cast<AnimalType>(gachaType);
  if (nameText)
    if (auto* loc = nameText->gameObject()->GetComponent<LocalizationTextSetting>())
      loc->ChangeKey("animal" + std::to_string(gachaType) + "_name");
  if (animalImage) animalImage->sprite = AnimalInfoUIController::AnimalSprite(type);
}

eng::Routine GachaUIController::Reveal() {
  isLevelUp = false;
  isSkipable = true;
  Show(gachaButton, false);
  Show(closeButton, false);
  Show(particleGodRay, false);
  Show(sparkles, false);
  Show(resultCard, false);
  gaugeFill = 0.0f;
  if (expGauge) expGauge->fillAmount = 0.0f;
  // Stands in for the count until the card appears, so the result is not given away early.
  SetGaugeText("?/?");
  co_await eng::WaitForSecondsRealtime(1.0f);
  ShowCard(true);
  // From here GaugeStep may run. isLevelUp is settled before the next wait, so no frame sees the
  // wrong gauge case.
  isGaugeDirect = isDirect = true;
  const bool isNew = resultExp == 1 && resultLevel == 1;
  const bool levelled = resultExp == 0 && resultLevel != 1;
  if (isNew || levelled) {
    isLevelUp = levelled;
    co_await eng::WaitForSecondsRealtime(0.8f);
    // Cleared before the announcement, so that a late tap cannot start AfterSkip and announce the
    // result twice.
    isSkipable = false;
    if (isNew)
      NewAnimalStep();
    else
      LevelUpStep();
  } else {
    isSkipable = false;
  }
  co_await eng::WaitForSecondsRealtime(0.2f);
  EndStep();
}

void GachaUIController::GaugeStep() {
  if (!isDirect || gachaType < 0) return;
  const auto type = static_cast<AnimalType>(gachaType);
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  if (!s) return;
  float target = 0.0f;
  int need = 1;
  // The top level is tested first, so it wins over the level-up case and the gauge stays full
  // instead of emptying.
  if (resultLevel >= MaxLevel()) {
    target = 1.0f;
    need = Need(resultLevel - 1);
    // Each call covers a tenth of what is left: 0, 0.1, 0.19 and so on. The fill never quite
    // arrives, but the rounded count does: with a need of 10, a fill of 0.96 shows 10 and the text
    // turns to MAX.
    gaugeFill += (target - gaugeFill) * 0.1f;
    const int shown = Shown(gaugeFill, need);
    SetGaugeText(shown == need ? std::string("MAX") : std::to_string(shown) + "/" + std::to_string(need));
  } else if (isLevelUp && isGaugeDirect) {
    // The bar first completes the level just left, so reaching level 3 uses the need of level 2.
    need = Need(resultLevel - 1);
    gaugeFill += (1.0f - gaugeFill) * 0.1f;
    SetGaugeText(std::to_string(Shown(gaugeFill, need)) + "/" + std::to_string(need));
    // Easing only approaches 1, so 0.99 counts as full, after about 44 calls from empty. Dropping
    // isGaugeDirect while isLevelUp stays set then matches no case, and the bar rests at zero for
    // the new level.
    if (gaugeFill >= 0.99f) {
      gaugeFill = 0.0f;
      isGaugeDirect = false;
      SetGaugeText("0/" + std::to_string(Need(resultLevel)));
    }
  } else if (!isLevelUp) {
    need = Need(s->level);
    // With 3 experience of 4 needed the bar heads for 0.75. A need of zero leaves it empty instead
    // of dividing by it.
    target = need > 0 ? static_cast<float>(s->currentExp) / static_cast<float>(need) : 0.0f;
    gaugeFill += (target - gaugeFill) * 0.1f;
    SetGaugeText(std::to_string(Shown(gaugeFill, need)) + "/" + std::to_string(Need(resultLevel)));
  }
  if (expGauge) expGauge->fillAmount = gaugeFill;
}

void GachaUIController::Update() {
  GaugeStep();
  // The rays turn slowly and the sparkles twinkle while the card is shown.
  if (particleGodRay && particleGodRay->activeSelf()) {
    glm::vec3 e = particleGodRay->transform().localEulerAngles();
    // 12 degrees a second, a full turn in 30 seconds, unaffected by the time scale.
    e.z += 12.0f * eng::Time::unscaledDeltaTime;
    particleGodRay->transform().SetLocalEulerAngles(e);
  }
  if (sparkles && sparkles->activeSelf()) {
    const float t = static_cast<float>(eng::Time::unscaledTime);
    for (std::size_t i = 0; i < sparkles->childCount(); ++i) {
      // The scale swings between 0.2 and 1.0, and the 1.7 radian offset per child keeps neighbours
      // out of step.
      const float s = 0.6f + 0.4f * std::sin(t * 3.0f + 1.7f * static_cast<float>(i));
      sparkles->GetChild(i)->transform().SetLocalScale(glm::vec3(s));
    }
  }
}

void GachaUIController::Skip() {
  if (!isSkipable) return;
  StopCoroutine(reveal_);
  // With isDirect down, GaugeStep no longer touches the gauge, so the final values written below
  // stay. Clearing isSkipable makes further taps do nothing.
  isSkipable = isGaugeDirect = isDirect = false;
  const auto type = static_cast<AnimalType>(gachaType);
  const AnimalState* s = UserData::GetPlayerData().animalState.Find(type);
  const int need = Need(resultLevel);
  if (s && resultExp != 0) {
    // The gauge jumps to its end: 2 experience of 5 gives a fill of 0.4 and the text 2/5.
    gaugeFill = need > 0 ? static_cast<float>(s->currentExp) / static_cast<float>(need) : 0.0f;
    SetGaugeText(std::to_string(s->currentExp) + "/" + std::to_string(need));
  } else if (resultLevel >= MaxLevel()) {
    gaugeFill = 1.0f;
    SetGaugeText("MAX");
  } else {
    gaugeFill = 0.0f;
    SetGaugeText("0/" + std::to_string(need));
  }
  if (expGauge) expGauge->fillAmount = gaugeFill;
  ShowCard(false);
  reveal_ = StartCoroutine(AfterSkip());
}

// The branches match Reveal's, but the announcement comes after 0.3 seconds instead of 0.8.
eng::Routine GachaUIController::AfterSkip() {
  const bool isNew = IsNewResult();
  const bool levelled = resultExp == 0 && resultLevel != 1;
  if (isNew || levelled) {
    isLevelUp = levelled;
    co_await eng::WaitForSecondsRealtime(0.3f);
    if (isNew)
      NewAnimalStep();
    else
      LevelUpStep();
  }
  co_await eng::WaitForSecondsRealtime(0.2f);
  EndStep();
}

void GachaUIController::NewAnimalStep() {
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_animal_lvup", 0.8f);
  const auto type = static_cast<AnimalType>(gachaType);
  AnimalInfoUIController* info = AnimalInfoUIController::Instance;
  // The type is captured by value because CloseUI sets gachaType to -1. The panels are looked up
  // again when the callback runs, so it holds no pointer to one that may be gone by then.
  auto follow = [type] {
    if (AnimalContainer* c = AnimalContainer::Instance) {
      c->GetNewAnimal(type);
      c->GetAnimal(type);
    }
    if (AnimalUIController::Instance) AnimalUIController::Instance->CloseUI(false);
    if (GachaUIController::Instance) GachaUIController::Instance->CloseUI();
  };
  if (info)
    info->OpenUI(type, follow);
  else
    follow();
}

void GachaUIController::LevelUpStep() {
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/ui_animal_lvup", 0.8f);
  const auto type = static_cast<AnimalType>(gachaType);
  AnimalInfoUIController* info = AnimalInfoUIController::Instance;
  // Once isAllAnimal is set EndStep shows no buttons, so the callback given to the info panel is
  // what closes this one.
  if (UserData::GetPlayerData().isAllAnimal) {
    if (info)
      info->OpenUI(type, [] {
        if (GachaUIController::Instance) GachaUIController::Instance->CloseUI();
      });
  } else {
    if (info) info->OpenUI(type);
    if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->GetNextUpgrade();
  }
}

void GachaUIController::EndStep() {
  // A new animal closes the panel through its own follow-up, so no buttons are offered.
  if (IsNewResult() || UserData::GetPlayerData().isAllAnimal) return;
  Show(closeButton, true);
  Show(gachaButton, true);
  if (gachaCostText) gachaCostText->SetText(std::to_string(Cost()));
  if (gachaButton)
    if (auto* img = gachaButton->gameObject()->GetComponent<eng::Image>())
      img->sprite = UserData::GetPlayerData().CurrentGem() < Cost() ? deactiveSprite : activeSprite;
}

void GachaUIController::GachaAgain() {
  PlayerStat& p = UserData::GetPlayerData();
  if (p.CurrentGem() < Cost()) {
    PopupFunction::LackOfGem([] {
      if (GachaUIController::Instance) GachaUIController::Instance->CloseUI();
      if (AnimalUIController::Instance) AnimalUIController::Instance->CloseUI(false);
      eng::Log::Debug("shop: open on the gem tab");
    });
    return;
  }
  // A draw that fails leaves the current result on screen.
  if (!GachaController::GemOrFreeGacha(true)) return;
  // Read after the draw, so that experience and level include its outcome.
  const AnimalState* s = p.animalState.Find(GachaController::ResultType());
  StopAllCoroutines();
  gachaType = static_cast<int>(GachaController::ResultType());
  // Without a record the pair becomes experience 0, level 1, which counts neither as new nor as a
  // level-up.
  resultExp = s ? s->currentExp : 0;
  resultLevel = s ? s->level : 1;
  isGaugeDirect = isDirect = false;
  reveal_ = StartCoroutine(Reveal());
}
