#include "game/ResetAllStatics.h"

#include "animals/AnimalInfoUIController.h"
#include "animals/AnimalUIController.h"
#include "animals/GachaController.h"
#include "animals/GachaPercentageUIController.h"
#include "animals/GachaUIController.h"
#include "engine/StaticReset.h"
#include "player/AttendanceRewardUIController.h"
#include "player/AttendanceUIController.h"
#include "player/DormantUIController.h"
#include "player/GameServicesManager.h"
#include "player/PlatformCloudSave.h"
#include "player/RecordStatics.h"
#include "shop/AdvertManager.h"
#include "shop/PackageStore.h"
#include "shop/PremiumPackageUIController.h"
#include "shop/ShopUIController.h"
#include "shop/SubscribeUIController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/AchievementUIController.h"
#include "ui/AudioManager.h"
#include "ui/CaptureUIController.h"
#include "ui/LocalPushManager.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PigeonUIController.h"
#include "ui/PopupUIController.h"
#include "ui/PrayUIController.h"
#include "ui/SettingUIController.h"
#include "ui/ShipRewardUIController.h"
#include "ui/TermsUIController.h"
#include "ui/TimeFestaUIController.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/VillageBuildUIController.h"

void ResetAllStatics() {
  GameServicesManager::ResetStatics();
  PlatformCloudSave::ResetStatics();
  AudioManager::bgmAudioSourceList.clear();
  LocalizationParsingManager::ResetTable();
  LocalPushManager::Reset();
  PopupUIController::Instance = nullptr;  // panels keep their Instance by hand
  TermsUIController::Instance = nullptr;
  CaptureUIController::Instance = nullptr;
  SettingUIController::Instance = nullptr;
  AchievementUIController::Instance = nullptr;
  VillageBuildUIController::Instance = nullptr;
  TimeFestaUIController::Instance = nullptr;
  PrayUIController::Instance = nullptr;
  ShipRewardUIController::Instance = nullptr;
  PigeonUIController::Instance = nullptr;
  DormantUIController::Instance = nullptr;
  AttendanceUIController::Instance = nullptr;
  AttendanceRewardUIController::Instance = nullptr;
  ShopUIController::Instance = nullptr;
  TicketPackageUIController::Instance = nullptr;
  TicketPackageUIController::ResetStatics();
  PremiumPackageUIController::Instance = nullptr;
  SubscribeUIController::Instance = nullptr;
  PackageStore::ResetStatics();
  AdvertManager::ResetStatics();
  SpecialBuildUIController::Instance = nullptr;
  PyramidUpgradeUIController::Instance = nullptr;
  BuildingListUIController::Instance = nullptr;
  AnimalUIController::Instance = nullptr;
  AnimalInfoUIController::Instance = nullptr;
  GachaUIController::Instance = nullptr;
  GachaPercentageUIController::Instance = nullptr;
  GachaController::resultType = AnimalType::None;
  ResetRecordStatics();
  eng::ResetStatics();
}
