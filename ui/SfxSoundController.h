#pragma once
// For scene objects and animations that name their own sound: plays it as a flat one-shot at
// the usual effect volume.
#include <string_view>

#include "engine/Behaviour.h"

class SfxSoundController : public eng::Behaviour {
 public:
  void OneShotSimpleSound(std::string_view soundName);
};
