#include "game/ResetAllStatics.h"

#include "engine/StaticReset.h"
#include "game/CISceneManager.h"
#include "player/GameServicesManager.h"
#include "player/RecordStatics.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"

void ResetAllStatics() {
  CISceneManager::hooks = {};
  GameServicesManager::isSignIn = false;
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  PopupUIController::Instance = nullptr;  // a panel: it keeps its Instance by hand
  ResetRecordStatics();
  eng::ResetStatics();
}
