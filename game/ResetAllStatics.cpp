#include "game/ResetAllStatics.h"

#include "animals/AnimalInfoUIController.h"
#include "animals/AnimalUIController.h"
#include "animals/GachaController.h"
#include "animals/GachaPercentageUIController.h"
#include "animals/GachaUIController.h"
#include "engine/StaticReset.h"
#include "player/GameServicesManager.h"
#include "player/RecordStatics.h"
#include "ui/AudioManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"
#include "ui/TermsUIController.h"
#include "world/VillageBuildUIController.h"

void ResetAllStatics() {
  GameServicesManager::isSignIn = false;
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  PopupUIController::Instance = nullptr;  // panels keep their Instance by hand
  TermsUIController::Instance = nullptr;
  VillageBuildUIController::Instance = nullptr;
  AnimalUIController::Instance = nullptr;
  AnimalInfoUIController::Instance = nullptr;
  GachaUIController::Instance = nullptr;
  GachaPercentageUIController::Instance = nullptr;
  GachaController::resultType = AnimalType::None;
  ResetRecordStatics();
  eng::ResetStatics();
}
