#pragma once
// The tutorial overlay (layout UI/Tutorial) with the pointer: on an interface target it stands
// on the element's middle; on a world target (the pyramid, Abydos, the pigeon house) it follows
// the object's place on screen every frame, so camera moves keep it on its object.
#include <glm/glm.hpp>

#include "engine/SingletonBehaviour.h"
#include "quests/TutorialManager.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class TutorialUIController : public eng::SingletonBehaviour<TutorialUIController> {
 public:
  static TutorialUIController* Create();

  eng::GameObject* overlay = nullptr;
  eng::GameObject* pointer = nullptr;
  Tutorial_Touchable pointedAt = Tutorial_Touchable::None;
  glm::vec2 pointerCanvasPos{0.0f};  // where the pointer stands, canvas units from the lower left

  void TutorialManagerTurnOnOff(bool on);
  void PointPos(Tutorial_Touchable target);
  void HidePoint();
  // The interface element of a target (null for world targets and hidden ones).
  static eng::GameObject* UITarget(Tutorial_Touchable target);
  // The world object of a target (null for interface targets).
  static eng::GameObject* WorldTarget(Tutorial_Touchable target);
  // Where a world object stands on screen, in window pixels from the top-left (as scripts tap).
  static bool ScreenPoint(eng::GameObject* world, glm::vec2* out);

  void Awake() override;

 private:
  glm::vec2 CanvasSize() const;
  eng::RectTransform* pointerRect_ = nullptr;
};
