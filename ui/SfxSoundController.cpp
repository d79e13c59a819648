/*
 * Hands the sound's name to the shared AudioManager at volume 0.8.
 */
#include "ui/SfxSoundController.h"

#include "ui/AudioManager.h"

void SfxSoundController::OneShotSimpleSound(std::string_view soundName) {
  AudioManager::GetSharedInstance()->PlaySimpleSound(soundName, 0.8f, false);
}
