#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "game/CameraMoveController.h"
#include "game/GameManager.h"
#include "game/GameScenes.h"
#include "game/SceneLoadManager.h"
#include "game/TitleCameraMover.h"
#include "game/TouchManager.h"
#include "game/WorldSceneComponents.h"
#include "player/UserData.h"
#include "ui/IngameAnchorUIController.h"
#include "world/PyramidController.h"

namespace {

// A headless application at 30 frames a second over the shipped game-scene file.
class WorldScene : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::AppConfig cfg;
    cfg.frameStep = 1.0 / 30.0;
    app_ = std::make_unique<eng::Application>(cfg);
    ASSERT_TRUE(app_->Init());
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  }
  std::unique_ptr<eng::Application> app_;
};

TEST_F(WorldScene, TheTitleViewGlidesToTheMapAndThenTheMapIsThePlayers) {
  std::string error;
  ASSERT_TRUE(BuildWorldScene({}, &error)) << error;
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig");
  ASSERT_NE(rig, nullptr);
  glm::vec3 title = eng::GameObject::Find("CameraRoot/titleCamPos", true)->transform().localPosition();
  glm::vec3 ingame = eng::GameObject::Find("CameraRoot/ingameCamPos", true)->transform().localPosition();
  EXPECT_EQ(rig->transform().localPosition(), title);
  ASSERT_NE(TouchManager::Instance, nullptr);
  // Without a game manager the map is the player's as soon as the glide (a camera sequence) ends.
  EXPECT_TRUE(TouchManager::IsGameStart());
  EXPECT_TRUE(TouchManager::IsCameraSequence());
  EXPECT_TRUE(TitleCameraMover::Instance->isDirect());
  for (int i = 0; i < 100; ++i) app_->Step();
  EXPECT_FALSE(TitleCameraMover::Instance->isDirect());
  EXPECT_FALSE(TouchManager::IsCameraSequence());
  EXPECT_LT(glm::distance(rig->transform().localPosition(), ingame), 0.01f);
  EXPECT_NEAR(rig->transform().localEulerAngles().x, 48.0f, 0.1f);
  // Now a drag moves the rig.
  TouchManager::FrameInput in;
  in.mouseDown = true;
  in.mousePosition = {640, 360};
  TouchManager::Instance->Route(in);
  for (int i = 0; i < 5; ++i) app_->Step();  // a touch must be older than 0.08 s to drag
  in.mouseDown = false;
  in.mouseHeld = true;
  in.mousePosition = {540, 360};
  TouchManager::Instance->Route(in);
  for (int i = 0; i < 10; ++i) app_->Step();
  EXPECT_GT(rig->transform().localPosition().x, ingame.x + 1.0f);
}

TEST_F(WorldScene, PyramidUpgradeFliesThereSwitchesTheModelAndComesBack) {
  WorldSceneOptions opt;
  opt.startTitleHandOver = false;
  ASSERT_TRUE(BuildWorldScene(opt));
  TitleCameraMover* mover = TitleCameraMover::Instance;
  ASSERT_NE(mover, nullptr);
  auto* anchors = eng::GameObject::Create("Anchors")->AddComponent<IngameAnchorUIController>();
  auto* model = eng::GameObject::Create("PyramidModel")->AddComponent<PyramidController>();
  anchors->ShowAll(true);
  UserData::GetPlayerData().currentPyramidLevel = Pyramid_Level::Pyramid_Level_3;
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig");
  glm::vec3 ingame = eng::GameObject::Find("CameraRoot/ingameCamPos", true)->transform().localPosition();
  glm::vec3 pyramid = eng::GameObject::Find("CameraRoot/pyramidZoomPos", true)->transform().localPosition();
  rig->transform().SetLocalPosition(ingame);
  mover->GetPyramidUpgradeDirect();
  EXPECT_TRUE(mover->isDirect());
  EXPECT_FALSE(anchors->isShowAll);
  EXPECT_EQ(model->modelLevel, Pyramid_Level::None);
  for (int i = 0; i < 60; ++i) app_->Step();  // 2 s: there
  EXPECT_LT(glm::distance(rig->transform().localPosition(), pyramid), 0.01f);
  EXPECT_EQ(model->modelLevel, Pyramid_Level::Pyramid_Level_3);  // the new model at the effect's climax
  EXPECT_FALSE(anchors->isShowAll);
  for (int i = 0; i < 210; ++i) app_->Step();  // 9 s in all: back
  EXPECT_FALSE(mover->isDirect());
  EXPECT_LT(glm::distance(rig->transform().localPosition(), ingame), 0.05f);
  EXPECT_TRUE(anchors->isShowAll);
}

TEST_F(WorldScene, TheGameManagerStartsTheGlideAndOwnsTheStart) {
  WorldSceneOptions opt;
  opt.startTitleHandOver = false;
  ASSERT_TRUE(BuildWorldScene(opt));
  auto* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_FALSE(TouchManager::IsGameStart());
  for (int i = 0; i < 20; ++i) app_->Step();  // the game-start routine's 0.45 s, the glide still on
  EXPECT_TRUE(gm->isGameStart);
  EXPECT_TRUE(TouchManager::IsGameStart());
  EXPECT_TRUE(TitleCameraMover::Instance->isDirect());    // touches still wait for the glide
  EXPECT_TRUE(TitleCameraMover::Instance->IsIconShow());  // a first start marks the icons shown at once
  for (int i = 0; i < 75; ++i) app_->Step();              // the rest of the 2.5 s glide
  EXPECT_FALSE(TitleCameraMover::Instance->isDirect());
  glm::vec3 ingame = eng::GameObject::Find("CameraRoot/ingameCamPos", true)->transform().localPosition();
  EXPECT_LT(glm::distance(eng::GameObject::Find("CameraRoot/CameraRig")->transform().localPosition(), ingame), 0.01f);
}

// The game scene as the binary builds it: through the registered builder, in one awake batch.
// Real input (the engine's injected mouse) must reach the camera rig once the game has started.
TEST_F(WorldScene, InTheRegisteredGameSceneADragMovesTheRigAndTheWheelZooms) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::ManualDevice device;
  eng::SetDevice(&device);
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sandreach-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
  eng::SetSettings(settings.get());
  UserData::Initialize();
  UserData::GetPlayerData().isTutorialClear = true;  // past the tutorial: the guide's box would take the drag
  GameScenes::Register();
  eng::SceneManager::LoadScene(SceneLoadManager::kGameScene);
  app_->Step();  // the scene is built at the end of this frame
  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(TouchManager::Instance, nullptr);
  ASSERT_NE(CameraMoveController::Instance, nullptr);
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true);
  ASSERT_EQ(rig, CameraMoveController::Instance->gameObject());
  eng::Transform* camera = CameraMoveController::Instance->cameraTransform;
  ASSERT_NE(camera, nullptr);
  for (int i = 0; i < 90; ++i) app_->Step();  // 3 s: the game has started and the glide is over
  ASSERT_TRUE(GameManager::Instance->isGameStart);
  ASSERT_FALSE(TouchManager::IsCameraSequence());
  const glm::vec3 before = rig->transform().localPosition();
  const float zoomBefore = camera->localPosition().z;

  eng::Input::InjectMouseMove({640, 360});
  eng::Input::InjectMouseButton(0, true);
  for (int i = 0; i < 4; ++i) app_->Step();  // a touch must be older than 0.08 s to drag
  eng::Input::InjectMouseMove({540, 360});
  for (int i = 0; i < 10; ++i) app_->Step();
  eng::Input::InjectMouseButton(0, false);
  for (int i = 0; i < 30; ++i) app_->Step();
  const glm::vec3 dragged = rig->transform().localPosition();
  EXPECT_GT(dragged.x, before.x + 1.0f);  // a drag to the left moves the view right
  EXPECT_LE(dragged.x, CameraMoveController::cameraLimitMax_ZoomIn_X);

  for (int i = 0; i < 3; ++i) {
    eng::Input::InjectMouseWheel({0, 1});
    app_->Step();
  }
  for (int i = 0; i < 60; ++i) app_->Step();
  EXPECT_GT(camera->localPosition().z, zoomBefore + 1.0f);  // turned away from the user: closer
  EXPECT_LE(camera->localPosition().z, CameraMoveController::zoomMax + 0.01f);

  app_.reset();
  eng::SetSettings(nullptr);
  settings.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
