#pragma once
// The HUD groups that slide out for camera presentations and the capture screen and back in:
// top bar, info bar, bottom-left and bottom-right groups, festival and auto-tap countdowns.
// Their resting offsets are measured at start and every group starts at its hidden position.
#include "engine/SingletonBehaviour.h"
#include "glm/glm.hpp"

namespace eng {
class GameObject;
}

class IngameAnchorUIController : public eng::SingletonBehaviour<IngameAnchorUIController> {
 public:
  static constexpr float kTweenTime = 0.15f;

  void TopUITween(bool show);
  void IngameInfoUITween(bool show);
  void BottomLeftUITween(bool show);
  void BottomRightUITween(bool show);
  void TimeFestaUITween(bool show);
  void AutoTapUITween(bool show);
  // Top, info and both bottom groups; the countdowns only while their buff runs.
  void ShowAll(bool show);

  eng::GameObject* topUI = nullptr;
  eng::GameObject* infoUI = nullptr;
  eng::GameObject* bottomLeftUI = nullptr;
  eng::GameObject* bottomRightUI = nullptr;
  eng::GameObject* timeFestaUI = nullptr;
  eng::GameObject* autoTapUI = nullptr;

  // What was last asked (the game start's tests read these).
  bool isTopUI = false;
  bool isShowAll = false;

  void Awake() override;

 private:
  enum Group { Top, Info, BottomLeft, BottomRight, Festa, Auto, kGroups };
  void Measure();
  void Slide(Group g, bool show);
  eng::GameObject* group(Group g) const;
  float rest_[kGroups] = {};
};
