#pragma once
// The ship's two moves on the Nile: the arrival (whose end tells the Nile controller that the
// ship is in port) and the departure. Both are keyframed clips from the scene file; the Nile
// controller sets their position from the remaining time, so the ship follows the clock across
// restarts.
#include <optional>

#include "engine/Behaviour.h"
#include "engine/render/TransformClip.h"

class NileRewardController;

class ShipAnimationController : public eng::Behaviour {
 public:
  // The clip being played (the stand-in for an animation component on the same object).
  struct Animation {
    const eng::TransformClip* clip = nullptr;
    float time = 0.0f;
    bool playing = false;
  };

  Animation _anim;
  eng::TransformClip arrivedClip;
  eng::TransformClip departClip;
  NileRewardController* nileCont = nullptr;

  void ShipAppear();
  void ShipFloating(float remainTime);
  void ShipDepartFloating(float remainTime);
  // The arrival clip's end event.
  void ShipArrived();
  void ShipDepart();
  void ShipDisappear();
  float ShipArrivedAnimLength() const { return arrivedClip.length; }
  float ShipDepartAnimLength() const { return departClip.length; }

  bool isArrivedPlaying() const { return _anim.playing && _anim.clip == &arrivedClip; }
  bool isDepartPlaying() const { return _anim.playing && _anim.clip == &departClip; }

  void Update() override;

 private:
  void Apply();
  // The arrival clip's time once set; it is applied when the arrival clip is selected.
  float arrivedTime_ = 0.0f;
  float departTime_ = 0.0f;
  bool eventDone_ = false;
};
