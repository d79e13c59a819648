#pragma once
// The draw's result panel (layout UI/GachaResult): after a beat the card with the animal pops up
// in god rays, the experience gauge fills, and a new animal or a level-up is announced on the
// animal's info panel. A tap on the panel skips to the end; "draw again" draws in place.
#include <string>

#include "core/GameTypes.h"
#include "engine/Routine.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class GachaUIController final : public PanelController {
 public:
  static inline GachaUIController* Instance = nullptr;
  static GachaUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::Button* gachaButton = nullptr;
  eng::Button* skipableSpace = nullptr;
  eng::Text* gachaCostText = nullptr;
  eng::Text* nameText = nullptr;
  eng::Image* animalImage = nullptr;
  eng::Image* expGauge = nullptr;
  eng::Text* expText = nullptr;
  eng::GameObject* particleGodRay = nullptr;
  eng::GameObject* resultCard = nullptr;
  eng::GameObject* sparkles = nullptr;
  const char* activeSprite = "UI/Icons/button_active";
  const char* deactiveSprite = "UI/Icons/button_inactive";
  int gachaType = -1;
  bool isGaugeDirect = false;
  bool isDirect = false;
  bool isLevelUp = false;
  int resultLevel = 1;
  bool isSkipable = false;
  int resultExp = 0;
  float gaugeFill = 0.0f;

  void OpenUI(AnimalType type, int exp, int level);
  void CloseUI();
  void Skip();
  void GachaAgain();
  // One frame of the gauge (Update calls it while a result is shown).
  void GaugeStep();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  eng::Routine Reveal();
  eng::Routine AfterSkip();
  void ShowCard(bool animate);
  void NewAnimalStep();
  void LevelUpStep();
  void EndStep();
  bool IsNewResult() const;
  void SetGaugeText(const std::string& text);
  eng::RoutineHandle reveal_{};
  bool backRegistered_ = false;
};
