#include "game/ResetAllStatics.h"

#include "engine/StaticReset.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/RecordStatics.h"
#include "ui/AchievementUIController.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"
#include "ui/SettingUIController.h"
#include "ui/TermsUIController.h"
#include "world/VillageBuildUIController.h"

void ResetAllStatics() {
  GameServicesManager::ResetStatics();
  PlatformCloudSave::ResetStatics();
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  PopupUIController::Instance = nullptr;  // panels keep their Instance by hand
  TermsUIController::Instance = nullptr;
  SettingUIController::Instance = nullptr;
  AchievementUIController::Instance = nullptr;
  VillageBuildUIController::Instance = nullptr;
  ResetRecordStatics();
  eng::ResetStatics();
}
