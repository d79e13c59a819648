#include "game/GameScenes.h"

#include <string>

#include "animals/AnimalInfoUIController.h"
#include "animals/AnimalRewardUIContainer.h"
#include "animals/AnimalUIController.h"
#include "animals/GachaPercentageUIController.h"
#include "animals/GachaUIController.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Tweens.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"
#include "game/AutoTapManager.h"
#include "game/CISceneManager.h"
#include "game/EgyptManager.h"
#include "game/GameManager.h"
#include "game/HomingPigeonController.h"
#include "game/LoadingUIController.h"
#include "game/SceneLoadManager.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "game/TimeFestaManager.h"
#include "game/WorldSceneComponents.h"
#include "player/AttendanceManager.h"
#include "player/AttendanceRewardUIController.h"
#include "player/AttendanceUIController.h"
#include "player/DormantManager.h"
#include "player/DormantUIController.h"
#include "player/UserData.h"
#include "quests/MissionPopupUIController.h"
#include "quests/NPCUIController.h"
#include "quests/QuestController.h"
#include "quests/QuestXml.h"
#include "quests/TutorialManager.h"
#include "quests/TutorialUIController.h"
#include "shop/PremiumPackageUIController.h"
#include "shop/ShopUIController.h"
#include "shop/SubscribeUIController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/AlertTextUIController.h"
#include "ui/CICanvasController.h"
#include "ui/FxManager.h"
#include "ui/IngameUIController.h"
#include "ui/LoadingOverlayView.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PigeonUIController.h"
#include "ui/PrayUIController.h"
#include "ui/SaveProblemNotice.h"
#include "ui/ShipRewardUIController.h"
#include "ui/TimeFestaUIController.h"
#include "ui/ToastPopupUIController.h"
#include "ui/UIFxController.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/VillageBuildUIController.h"
#include "world/VillageController.h"

namespace GameScenes {

void Register() {
  eng::SceneRegistry::Register(SceneLoadManager::kTitleScene, BuildTitleScene);
  eng::SceneRegistry::Register(SceneLoadManager::kGameScene, BuildGameScene);
}

void EnsurePersistentManagers() {
  // Each of these destroys a second copy of itself, so a reloaded title scene may just ask.
  // The save notice listens before the settings file is first read; the language comes next:
  // its table is loaded before the title scene checks anything.
  if (!SaveProblemNotice::Instance) eng::GameObject::Create("SaveProblemNotice")->AddComponent<SaveProblemNotice>();
  if (!LocalizationParsingManager::instance())
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
  // The quest table's holder before its reader, both before the manager that reads it at launch.
  if (!QuestController::Instance) eng::GameObject::Create("QuestController")->AddComponent<QuestController>();
  if (!QuestXml::Instance) eng::GameObject::Create("QuestXml")->AddComponent<QuestXml>();
  if (!EgyptManager::Instance) eng::GameObject::Create("EgyptManager")->AddComponent<EgyptManager>();
  if (!SceneLoadManager::Instance) eng::GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
  if (!CICanvasController::Instance) eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>();
  if (!LoadingUIController::Instance) {
    auto* loading = eng::GameObject::Create("LoadingCanvas")->AddComponent<LoadingUIController>();
    loading->overlay = LoadingOverlayView::Create();
  }
  if (!DormantManager::Instance) eng::GameObject::Create("DormantManager")->AddComponent<DormantManager>();
}

void BuildTitleScene(eng::Scene&) {
  EnsurePersistentManagers();
  eng::Application* app = eng::Application::Current();
  if (app) app->SetClearColor({0.93f, 0.78f, 0.52f, 1.0f});
  eng::GameObject::Create("CISceneManager")->AddComponent<CISceneManager>();
  // The title's waits prepare the map: the world renderer compiles its shaders on the next frame
  // (it draws nothing without a camera), and the models are read just after.
  if (app && app->hasGraphics() && !eng::WorldRenderer::Installed()) eng::WorldRenderer::Install(*app);
  eng::Tweens::DelayedCall(
      0.02f,
      [] {
        // With the models of the stages the record's villages show, which the villages make at
        // the start (the other stages wait until they are shown).
        eng::SceneLoader::PreloadModels(
            WorldSceneOptions{}.scenePath, [](const std::string& type, const nlohmann::json& settings) {
              std::vector<std::string> models;
              if (type != "VillageController" || !UserData::playerData) return models;
              const auto& villages = UserData::playerData->villageState;
              const VillageState* village = villages.Find(static_cast<VillageType>(settings.value("type", -1)));
              const auto stages = settings.find("villageObject");
              if (!village || village->state != Building_Direction::Build_Complete || stages == settings.end() ||
                  !stages->is_array())
                return models;
              const auto stage = static_cast<std::size_t>(VillageController::DesignStage(village->level));
              if (stage < stages->size() && (*stages)[stage].is_string()) models.push_back((*stages)[stage]);
              return models;
            });
      },
      true);
}

void BuildGameScene(eng::Scene&) {
  eng::Application* app = eng::Application::Current();
  if (app && app->hasGraphics() && !eng::WorldRenderer::Installed()) eng::WorldRenderer::Install(*app);

  // The map, the camera rig, touch routing and the day-night cycle come from the scene file; the
  // game manager's start starts the title glide and makes the map the player's.
  WorldSceneOptions world;
  world.startTitleHandOver = false;
  std::string error;
  if (!BuildWorldScene(world, &error)) eng::Log::Error("game scene: the world could not be built: " + error);
  eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  eng::GameObject::Create("SolarPowerManager")->AddComponent<SolarPowerManager>();
  VillageBuildUIController::Create();
  SpecialBuildUIController::Create();
  PyramidUpgradeUIController::Create();
  BuildingListUIController::Create();
  ToastPopupUIController::Create();
  AlertTextUIController::Create();
  // The shop and its offers.
  ShopUIController::Create();
  TicketPackageUIController::Create();
  PremiumPackageUIController::Create();
  SubscribeUIController::Create();
  // The HUD, the reward effects and tapping.
  eng::GameObject* hud = IngameUIController::Create();
  UIFxController::Create();
  eng::GameObject::Create("FxManager")->AddComponent<FxManager>();
  eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>();
  eng::GameObject::Create("AutoTapManager")->AddComponent<AutoTapManager>();
  // The timed rewards: the festival, the pigeons (their marker sits on the map's pigeon icon),
  // the Nile ship (from the scene file) and their windows.
  eng::GameObject::Create("TimeFestaManager")->AddComponent<TimeFestaManager>();
  auto* pigeons = eng::GameObject::Create("HomingPigeonController")->AddComponent<HomingPigeonController>();
  if (hud) pigeons->noti = hud->FindChild("SafeArea/WorldIcons/PigeonButton/Noti");
  TimeFestaUIController::Create();
  PrayUIController::Create();
  ShipRewardUIController::Create();
  PigeonUIController::Create();
  // The offline reward's window and the attendance board with its reward window (over the board).
  DormantUIController::Create();
  eng::GameObject::Create("AttendanceManager")->AddComponent<AttendanceManager>();
  AttendanceUIController::Create();
  AttendanceRewardUIController::Create();
  // The animals' reward bubbles and their windows: the field guide, the summon result, the
  // odds and the info panel (opened over the others, so built last).
  eng::GameObject::Create("AnimalRewardUIContainer")->AddComponent<AnimalRewardUIContainer>();
  AnimalUIController::Create();
  GachaUIController::Create();
  GachaPercentageUIController::Create();
  AnimalInfoUIController::Create();
  // The mission board, and the tutorial with its pointer and the guide's box over everything.
  MissionPopupUIController::Create();
  TutorialUIController::Create();
  NPCUIController::Create();
  eng::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
}

}  // namespace GameScenes
