#pragma once
// The collection screen, the field guide (layout UI/AnimalList): the eight animals with level and
// experience, the gem / free draw, the advert draw with its cooldown, and the odds button.
#include <array>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class AnimalUIController final : public PanelController {
 public:
  // One row of the guide, built from its object's "Found" and "NotFound" children.
  class AnimalList {
   public:
    eng::GameObject* unlockAnimal = nullptr;
    eng::GameObject* lockAnimal = nullptr;
    eng::Button* animalButton = nullptr;
    eng::Button* lockAnimalButton = nullptr;
    eng::Image* expGauge = nullptr;
    eng::Text* expText = nullptr;
    eng::Text* levelText = nullptr;
    eng::GameObject* newMark = nullptr;
    AnimalType type = AnimalType::None;
    std::function<void()> onAnimalSelect, onLockAnimalSelect;

    void Build(eng::GameObject* row, AnimalType type);
    void Setting();
  };

  static inline AnimalUIController* Instance = nullptr;
  static AnimalUIController* Create();

  eng::Button* closeButton = nullptr;
  const char* activeSprite = "UI/Icons/button_active";
  const char* deactiveSprite = "UI/Icons/button_inactive";
  eng::GameObject* gemGacha = nullptr;
  eng::GameObject* freeGacha = nullptr;
  eng::GameObject* allAnimalText = nullptr;
  eng::GameObject* gachaButtons = nullptr;
  eng::Button* gachaButton = nullptr;
  eng::Button* adsGachaButton = nullptr;
  eng::Button* adsTimerButton = nullptr;
  eng::Button* oddsButton = nullptr;
  eng::Text* gachaCostText = nullptr;
  eng::Text* adsTimerText = nullptr;
  std::array<eng::GameObject*, static_cast<std::size_t>(AnimalType::Count)> animals{};
  eng::Text* adsTicketCount = nullptr;
  eng::GameObject* adsTicketText = nullptr;
  std::array<AnimalList, static_cast<std::size_t>(AnimalType::Count)> animalList{};

  void OpenUI();
  void CloseUI(bool isTicket);
  void Setting();
  void GetAdsTimeEnd();
  void AdsTicketSetting();
  // The buttons' actions.
  void GemGacha();
  void AdsGacha();
  void SelectAnimal(AnimalType type);
  void BackButtonEvent() { CloseUI(true); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool backRegistered_ = false;
  int shownTimerSecond_ = -1;
};
