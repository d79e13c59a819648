#include "game/ResetAllStatics.h"

#include "engine/StaticReset.h"
#include "player/GameServicesManager.h"
#include "player/RecordStatics.h"
#include "shop/AdvertManager.h"
#include "shop/PackageStore.h"
#include "shop/PremiumPackageUIController.h"
#include "shop/ShopUIController.h"
#include "shop/SubscribeUIController.h"
#include "shop/TicketPackageUIController.h"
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
  ShopUIController::Instance = nullptr;
  TicketPackageUIController::Instance = nullptr;
  TicketPackageUIController::ResetStatics();
  PremiumPackageUIController::Instance = nullptr;
  SubscribeUIController::Instance = nullptr;
  PackageStore::ResetStatics();
  AdvertManager::ResetStatics();
  ResetRecordStatics();
  eng::ResetStatics();
}
