#include "game/EgyptManager.h"

#include <string>

#include "core/EgyptState.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/CISceneManager.h"
#include "player/TimeServer.h"
#include "player/UserData.h"
#include "ui/AudioManager.h"
#include "ui/InterfaceShell.h"
#include "ui/PopupFunction.h"

EgyptManager::Hooks EgyptManager::hooks;

EgyptManager::EgyptManager() = default;
EgyptManager::~EgyptManager() = default;

bool EgyptManager::QuestTableLoaded() { return !hooks.questXmlIsLoaded || hooks.questXmlIsLoaded(); }

void EgyptManager::Start() {
  UserData::LoadData();
  if (hooks.requestTrackingAuthorization) hooks.requestTrackingAuthorization();

  // The balance table outlives scenes with this manager. A broken table is reported and the title
  // scene then simply never moves on, which keeps the player's record untouched.
  if (!EgyptState::Instance) balance_ = std::make_unique<EgyptState>();
  std::string error;
  if (!EgyptState::Instance->Parsing(eng::Resources::DataRoot(), &error))
    eng::Log::Error("balance table not loaded: " + error);
  CISceneManager::CheckAvailable();
  if (hooks.questXmlParsing) hooks.questXmlParsing();
  CISceneManager::CheckAvailable();

  // The popup functions and the back-button stack (with the pointer routing they rely on).
  InterfaceShell::Install();
  if (hooks.gameServicesInitialized) hooks.gameServicesInitialized();
  if (hooks.localPushInitialize) hooks.localPushInitialize();
  // The time service starts its first read now, so server time is known as early as possible.
  TimeServer::Instance();
  eng::Log::Info("EgyptManager Initilaized");
  for (const char* clip : kBgmClips) AudioManager::GetSharedInstance()->AddBgmAudioClip(clip, true);
  if (hooks.createAdvertService) hooks.createAdvertService();
}

void EgyptManager::ReviewRequestDelay(float delay) { StartCoroutine(ReviewRequestAfter(delay)); }

eng::Routine EgyptManager::ReviewRequestAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  PopupFunction::Review();
}
