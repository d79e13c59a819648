#include "game/GameScenes.h"

#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Tweens.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/CISceneManager.h"
#include "game/EgyptManager.h"
#include "game/GameManager.h"
#include "game/LoadingUIController.h"
#include "game/SceneLoadManager.h"
#include "game/TouchManager.h"
#include "game/WorldSceneComponents.h"
#include "ui/AlertTextUIController.h"
#include "ui/CICanvasController.h"
#include "ui/LoadingOverlayView.h"
#include "ui/LocalizationParsingManager.h"

namespace GameScenes {

void Register() {
  eng::SceneRegistry::Register(SceneLoadManager::kTitleScene, BuildTitleScene);
  eng::SceneRegistry::Register(SceneLoadManager::kGameScene, BuildGameScene);
}

void EnsurePersistentManagers() {
  // Each of these destroys a second copy of itself, so a reloaded title scene may just ask.
  // The language comes first: its table is loaded before the title scene checks anything.
  if (!LocalizationParsingManager::instance())
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
  if (!EgyptManager::Instance) eng::GameObject::Create("EgyptManager")->AddComponent<EgyptManager>();
  if (!SceneLoadManager::Instance) eng::GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
  if (!CICanvasController::Instance)
    eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>();
  if (!LoadingUIController::Instance) {
    auto* loading = eng::GameObject::Create("LoadingCanvas")->AddComponent<LoadingUIController>();
    LoadingOverlayView view = LoadingOverlayView::Create();
    loading->canvasEnabled = view.canvasEnabled;
    loading->setLoadingText = view.setLoadingText;
  }
  // The title card is shown by the title scene and hidden by the game start.
  auto titleOnOff = [](bool on) {
    if (CICanvasController::Instance) CICanvasController::Instance->SetOnOffUI(on);
  };
  CISceneManager::hooks.titleCanvasOnOff = titleOnOff;
  GameManager::hooks.titleCanvasOnOff = titleOnOff;
}

void BuildTitleScene(eng::Scene&) {
  EnsurePersistentManagers();
  eng::Application* app = eng::Application::Current();
  if (app) app->SetClearColor({0.93f, 0.78f, 0.52f, 1.0f});
  eng::GameObject::Create("CISceneManager")->AddComponent<CISceneManager>();
  // The title's waits prepare the map: the world renderer compiles its shaders on the next frame
  // (it draws nothing without a camera), and the models are read just after.
  if (app && app->hasGraphics() && !eng::WorldRenderer::Installed()) eng::WorldRenderer::Install(*app);
  eng::Tweens::DelayedCall(0.02f, [] { eng::SceneLoader::PreloadModels(WorldSceneOptions{}.scenePath); }, true);
}

void BuildGameScene(eng::Scene&) {
  eng::Application* app = eng::Application::Current();
  if (app && app->hasGraphics() && !eng::WorldRenderer::Installed()) eng::WorldRenderer::Install(*app);

  // The map, the camera rig, touch routing and the day-night cycle come from the scene file; the
  // game start below takes the title glide's place as the moment the map becomes the player's.
  WorldSceneOptions world;
  world.startTitleHandOver = false;
  std::string error;
  if (!BuildWorldScene(world, &error)) eng::Log::Error("game scene: the world could not be built: " + error);
  eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  AlertTextUIController::Create();

  ConnectWorldToGameManager();
  if (TouchManager* touch = TouchManager::Instance) {
    // A finger on a window or a button belongs to the interface, not to the map.
    touch->hooks.isPointerOverUI = [](glm::vec2 p) { return eng::EventSystem::IsPointerOverUI(p); };
    touch->hooks.isSelectedWorldUI = [] {
      eng::EventSystem* events = eng::EventSystem::Instance;
      eng::GameObject* pressed = events ? events->pressedObject() : nullptr;
      eng::Canvas* canvas = pressed ? pressed->GetComponentInParent<eng::Canvas>() : nullptr;
      return canvas && canvas->renderMode == eng::Canvas::RenderMode::WorldSpace;
    };
  }
}

}  // namespace GameScenes
