#pragma once
// Short floating alerts ("Not enough gold!"): up to as many at once as there are alert objects,
// each shown for a second in its own slot; more are dropped.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Ulimf.h"
#include "engine/SingletonBehaviour.h"
#include "ui/AlertType.h"

namespace eng {
class GameObject;
}
class LocalizationTextSetting;

class AlertTextUIController final : public eng::SingletonBehaviour<AlertTextUIController> {
 public:
  struct AlertInfo {
    eng::GameObject* object = nullptr;
    LocalizationTextSetting* text = nullptr;
  };

  std::vector<eng::GameObject*> alerts;
  std::vector<AlertInfo> alertInfo;
  // Anchored positions of the first three alerts: bottom, middle, top.
  glm::vec2 bottomPos{0.0f}, middlePos{0.0f}, topPos{0.0f};

  // Builds the alerts from the layout "UI/Alerts" (with this controller on its root).
  static AlertTextUIController* Create();

  void GetAlert(AlertType type);
  static std::string KeyOf(AlertType type);
  // Says what the player lacks for a price: both currencies, the gold or the solar power (nothing
  // when neither is short, or when the alerts do not exist).
  static void AlertShortage(const Ulimf& goldPrice, const Ulimf& solarPrice);
  // How long an alert stays (seconds).
  static constexpr float kShowSeconds = 1.0f;

  void Awake() override;

 private:
  eng::Routine Show(AlertInfo info, std::string key);
};
