#include "game/EgyptManager.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/CISceneManager.h"
#include "player/GameServicesManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "quests/QuestXml.h"
#include "shop/AdvertManager.h"
#include "ui/AppTrackingAuthorization.h"
#include "ui/AudioManager.h"
#include "ui/InterfaceShell.h"
#include "ui/LocalPushManager.h"
#include "ui/PopupFunction.h"

EgyptManager::EgyptManager() = default;
EgyptManager::~EgyptManager() = default;

bool EgyptManager::QuestTableLoaded() { return !QuestXml::Instance || QuestXml::Instance->isLoaded; }

void EgyptManager::Start() {
  UserData::LoadData();
  AppTrackingAuthorization::RequestAppTrackingAuthorization(
      [](int status) { eng::Log::Info("Tracking authorization status: " + std::to_string(status)); });

  // The balance table outlives scenes with this manager. A broken table is reported and the title
  // scene then simply never moves on, which keeps the player's record untouched.
  if (!EgyptState::Instance) balance_ = std::make_unique<EgyptState>();
  std::string error;
  if (!EgyptState::Instance->Parsing(eng::Resources::DataRoot(), &error))
    eng::Log::Error("balance table not loaded: " + error);
  CISceneManager::CheckAvailable();
  if (QuestXml::Instance) QuestXml::Instance->Parsing();
  CISceneManager::CheckAvailable();

  // The popup functions and the back-button stack (with the pointer routing they rely on).
  InterfaceShell::Install();
  GameServicesManager::Initialized();
  LocalPushManager::SharedInstance().InitializePushNotification();
  // The time service starts its first read now, so server time is known as early as possible.
  TimeServer::Instance();
  eng::Log::Info("EgyptManager Initilaized");
  for (const char* clip : kBgmClips) AudioManager::GetSharedInstance()->AddBgmAudioClip(clip, true);
  AdvertManager::GetSharedInstance();
}

void EgyptManager::ReviewRequestDelay(float delay) { StartCoroutine(ReviewRequestAfter(delay)); }

eng::Routine EgyptManager::ReviewRequestAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  PopupFunction::Review();
}
