#pragma once
// An animal's info panel (layout UI/AnimalInfo): picture, name, level, experience and what its
// skill does at this level. The gacha also announces a new animal or a level-up on it, with a
// follow-up that runs once when the panel closes.
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class AnimalInfoUIController final : public PanelController {
 public:
  static inline AnimalInfoUIController* Instance = nullptr;
  static AnimalInfoUIController* Create();

  eng::Button* closeButton = nullptr;
  eng::Text* nameText = nullptr;
  eng::Text* levelText = nullptr;
  eng::Text* scriptText = nullptr;
  eng::Image* expGauge = nullptr;
  eng::Text* expText = nullptr;
  eng::Image* animalImage = nullptr;
  std::function<void()> onNewDirect;
  AnimalType type = AnimalType::None;

  // The picture of each animal.
  static std::string AnimalSprite(AnimalType type);
  // The experience text and gauge fill of an animal ("MAX" and full at the maximum level).
  static std::string ExpText(AnimalType type, float* fill);
  // The skill description at the current level ("*" replaced by the value).
  static std::string SkillValueText(AnimalType type);

  void OpenUI(AnimalType type, std::function<void()> onDirect = {});
  void CloseUI();
  void BackButtonEvent() { CloseUI(); }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool backRegistered_ = false;
};
