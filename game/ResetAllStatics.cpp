#include "game/ResetAllStatics.h"

#include "engine/StaticReset.h"
#include "game/CISceneManager.h"
#include "player/GameServicesManager.h"
#include "player/RecordStatics.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"

void ResetAllStatics() {
  CISceneManager::hooks = {};
  GameServicesManager::isSignIn = false;
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  ResetRecordStatics();
  eng::ResetStatics();
}
