#pragma once
// Puts the audio listener where its object is: every frame the object's world position and
// right vector become the listener's pose for positional sources.
#include "engine/Behaviour.h"

namespace eng {

class AudioListener : public Behaviour {
 public:
  void OnEnable() override { Sync(); }
  void LateUpdate() override { Sync(); }

 private:
  void Sync();
};

}  // namespace eng
