#pragma once
// The pigeon window (layout UI/Pigeon): one row per slot with its village, its reward and a send
// button, the countdown while the pigeon flies and a receive button once it is back. Locked
// slots say which pyramid level opens them.
#include <memory>
#include <string>
#include <vector>

#include "ui/PanelController.h"
#include "ui/PigeonList.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class PigeonUIController final : public PanelController {
 public:
  static inline PigeonUIController* Instance = nullptr;
  static PigeonUIController* Create();

  eng::Button* closeButton = nullptr;
  std::vector<eng::GameObject*> list;
  std::string goldSprite = "UI/Icons/gold";
  std::string gemSprite = "UI/Icons/gem";
  const std::string& GoldSprite() const { return goldSprite; }
  const std::string& GemSprite() const { return gemSprite; }
  std::vector<PigeonList> pigeonList;

  void OpenUI();
  void CloseUI();
  void PigeonListSetting(int index);
  void SendButton(int index);
  void ReceiveButton(int index);
  void BackButtonEvent();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  bool backRegistered_ = false;
};
