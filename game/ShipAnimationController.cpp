/*
 * Places the ship along one of two keyframed clips. ShipFloating and ShipDepartFloating turn the
 * seconds left into a clip time and Apply writes the pose; between such calls Update moves the
 * same time on by the frame's delta. The end of the arrival clip is reported once to nileCont,
 * while the end of the departure clip hides the ship.
 */
#include "game/ShipAnimationController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/NileRewardController.h"
#include "ui/AudioManager.h"

namespace {

constexpr int kShipMusic = 2;

// std::clamp requires the upper bound not to be below the lower, so a negative length is raised to
// 0.
float Clamp(float t, float length) { return std::clamp(t, 0.0f, std::max(length, 0.0f)); }

}  // namespace

void ShipAnimationController::Apply() {
  if (!_anim.clip) return;
  const eng::TransformClip& c = *_anim.clip;
  gameObject()->transform().SetLocalPosition(c.PositionAt(_anim.time));
  if (std::optional<float> heading = c.HeadingAt(_anim.time))
    gameObject()->transform().SetLocalEulerAngles(glm::vec3(0.0f, *heading, 0.0f));
}

void ShipAnimationController::ShipFloating(float remainTime) {
  const float length = arrivedClip.length;
  // With a 10 s clip, 4 s left gives time 6; 25 s left gives -15, held at 0, so the ship waits at
  // the clip's start.
  arrivedTime_ = Clamp(length - remainTime, length);
  // Short of the end the arrival event is armed again; at the end the flag is left alone, so
  // repeated calls with no time left do not report twice.
  if (arrivedTime_ < length) eventDone_ = false;
  ShipAppear();
  AudioManager* audio = AudioManager::GetSharedInstance();
  if (audio && audio->GetPlayingBgmIndex() != kShipMusic && GameManager::Instance && GameManager::Instance->isGameStart)
    audio->PlayBGM(kShipMusic, 1.0f);
}

void ShipAnimationController::ShipAppear() {
  gameObject()->SetActive(true);
  _anim.clip = &arrivedClip;
  _anim.time = arrivedTime_;
  _anim.playing = true;
  Apply();
}

void ShipAnimationController::ShipDepartFloating(float remainTime) {
  if (remainTime <= 0.0f) return;  // gone already
  const float length = departClip.length;
  departTime_ = Clamp(length - remainTime, length);
  // After a restart the ship is hidden: the departure picks up where the clock says it is.
  if (!isDepartPlaying()) {
    gameObject()->SetActive(true);
    _anim.clip = &departClip;
    _anim.playing = true;
  }
  _anim.time = departTime_;
  Apply();
}

void ShipAnimationController::ShipArrived() {
  if (nileCont) nileCont->GetRandomReward();
}

void ShipAnimationController::ShipDepart() {
  gameObject()->SetActive(true);
  eventDone_ = false;  // the next arrival tells again
  departTime_ = 0.0f;
  _anim.clip = &departClip;
  _anim.time = 0.0f;
  _anim.playing = true;
  Apply();
}

void ShipAnimationController::ShipDisappear() {
  _anim.playing = false;
  gameObject()->SetActive(false);
}

void ShipAnimationController::Update() {
  if (!_anim.playing || !_anim.clip) return;
  const float length = _anim.clip->length;
  _anim.time = std::min(_anim.time + eng::Time::deltaTime, length);
  if (_anim.clip == &arrivedClip) arrivedTime_ = _anim.time;
  Apply();
  if (_anim.time < length) return;
  if (_anim.clip == &arrivedClip) {
    // In port: the ship stays at the clip's end; the event runs once per arrival.
    if (!eventDone_) {
      eventDone_ = true;
      ShipArrived();
    }
  } else {
    ShipDisappear();
  }
}
