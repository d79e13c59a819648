#pragma once
// The odds panel (layout UI/GachaOdds): each animal's chance for a gem draw and for an advert
// draw, computed from the record and the balance table by the same rule the draw uses.
#include <array>

#include "core/GameTypes.h"
#include "ui/PanelController.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class GachaPercentageUIController final : public PanelController {
 public:
  static inline GachaPercentageUIController* Instance = nullptr;
  static GachaPercentageUIController* Create();

  eng::Button* closeButton = nullptr;
  std::array<eng::Text*, static_cast<std::size_t>(AnimalType::Count)> animalPercentText{};
  std::array<eng::Text*, static_cast<std::size_t>(AnimalType::Count)> adsPercentText{};

  // A chance as the panel writes it: "12.5%", "0%", "100%".
  static std::string PercentText(double chance);

  void OpenUI();
  void CloseUI();
  // Writes the current odds into the texts (on every opening: they change as animals are won).
  void Setting();
  void BackButtonEvent() { CloseUI(); }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool backRegistered_ = false;
};
