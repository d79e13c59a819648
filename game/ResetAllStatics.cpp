/*
 * Puts process-wide state back class by class, then hands over to the record layer and the engine.
 */
#include "game/ResetAllStatics.h"

#include "engine/StaticReset.h"
#include "player/GameServicesManager.h"
#include "player/RecordStatics.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"
#include "ui/TermsUIController.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/VillageBuildUIController.h"

void ResetAllStatics() {
  GameServicesManager::isSignIn = false;
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  // These assignments only drop the pointers and destroy no panel; code that tests Instance for
  // null then sees no panel.
  PopupUIController::Instance = nullptr;  // panels keep their Instance by hand
  TermsUIController::Instance = nullptr;
  VillageBuildUIController::Instance = nullptr;
  SpecialBuildUIController::Instance = nullptr;
  PyramidUpgradeUIController::Instance = nullptr;
  BuildingListUIController::Instance = nullptr;
  ResetRecordStatics();
  eng::ResetStatics();
}
