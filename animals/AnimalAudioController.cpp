/*
 * Plays a named clip once at the animal's current position; an empty name plays nothing.
 */
#include "animals/AnimalAudioController.h"

#include "engine/GameObject.h"
#include "ui/AudioManager.h"

void AnimalAudioController::Play(const std::string& clip) {
  if (!clip.empty()) AudioManager::GetSharedInstance()->PlaySimple3DSound(clip, transform().position(), kVolume);
}
