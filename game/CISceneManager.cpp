/*
 * Holds the title scene until three conditions are met: the balance table, the quest table and the
 * agreement to the terms. Start runs a coroutine that settles the agreement from the device
 * language and the saved setting, or opens the terms window and leaves it to AgreeTerms. Each path
 * ends in CheckAvailableChangeScene, which starts the delayed scene change.
 */
#include "game/CISceneManager.h"

#include "core/EgyptState.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "game/EgyptManager.h"
#include "game/SceneLoadManager.h"
#include "ui/CICanvasController.h"
#include "ui/TermsUIController.h"

void CISceneManager::Start() { StartCoroutine(StartRoutine()); }

eng::Routine CISceneManager::StartRoutine() {
  if (CICanvasController::Instance) CICanvasController::Instance->SetOnOffUI(true);
  // isAgree starts false, so tables that finish loading during this wait cannot change the scene
  // yet.
  co_await eng::WaitForSeconds(kFirstWaitSeconds);
  eng::Settings& settings = eng::GetSettings();
  if (eng::GetDevice().SystemLanguage() != "Korean") {
    isAgree = true;
    // Written only when not yet set, which spares a save at later starts.
    if (settings.GetInt(kTermsAgreeKey, 0) == 0) {
      settings.SetInt(kTermsAgreeKey, 1);
      settings.Save();
    }
  } else if (settings.GetInt(kTermsAgreeKey, 0) != 0) {
    isAgree = true;
  } else {
    isAgree = false;
    // The window is built only when asked for, and goes with the title scene.
    if (TermsUIController* terms = TermsUIController::Create()) terms->OpenUI([this] { AgreeTerms(); });
  }
  CheckAvailableChangeScene();
}

void CISceneManager::AgreeTerms() {
  eng::Settings& settings = eng::GetSettings();
  settings.SetInt(kTermsAgreeKey, 1);
  settings.Save();
  isAgree = true;
  CheckAvailableChangeScene();
}

void CISceneManager::CheckAvailableChangeScene() {
  const bool balance = EgyptState::Instance && EgyptState::Instance->isLoaded();
  if (!balance || !EgyptManager::QuestTableLoaded() || !isAgree) return;
  // Several callers may find everything ready; the scene is changed once.
  if (changing_) return;
  // Set before the delay begins, so calls made during those 0.3 seconds return early.
  changing_ = true;
  StartCoroutine(ChangeSceneAfter(kChangeDelaySeconds));
}

void CISceneManager::CheckAvailable() {
  if (Instance) Instance->CheckAvailableChangeScene();
}

eng::Routine CISceneManager::ChangeSceneAfter(float delay) {
  co_await eng::WaitForSeconds(delay);
  SceneLoadManager::ChangeGameScene();
}
