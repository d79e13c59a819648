#pragma once
// The four icons of timed rewards beside the map: offline gold, the festival, auto-tap and the
// pigeons. All start hidden; the parts that own them show and hide them with a pop.
#include "engine/SingletonBehaviour.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

class WorldUIController : public eng::SingletonBehaviour<WorldUIController> {
 public:
  static constexpr float kPopTime = 0.3f;

  void DormantGoldIcon(bool show);
  void LuxorBuffIcon(bool show);
  void AutoTapIcon(bool show);
  void PigeonIcon(bool show);

  eng::Button* dormantGoldButton = nullptr;
  eng::Button* luxorBuffButton = nullptr;
  eng::Button* autoTapButton = nullptr;
  eng::Button* pigeonButton = nullptr;

  bool isDormantGoldIcon = false;
  bool isLuxorBuffIcon = false;
  bool isAutoTapIcon = false;
  bool isPigeonIcon = false;

  void Awake() override;

 private:
  void Pop(eng::Button* button, bool show);
};
