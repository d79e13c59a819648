#pragma once
// The clips an animal's animation calls at its moments (a call, steps, a gallop, chewing,
// snoring), each played once on the animal itself when the species has it.
#include <string>

#include "engine/Behaviour.h"

class AnimalAudioController final : public eng::Behaviour {
 public:
  static constexpr float kVolume = 0.095f;
  std::string animalSound, walkingSound, runSound, eatingSound, sleepingSound;

  void AnimalSound() { Play(animalSound); }
  void Walking() { Play(walkingSound); }
  void Running() { Play(runSound); }
  void Eating() { Play(eatingSound); }
  void Sleeping() { Play(sleepingSound); }

 private:
  void Play(const std::string& clip);
};
