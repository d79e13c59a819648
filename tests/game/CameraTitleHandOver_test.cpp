#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/CameraMoveController.h"
#include "game/GameManager.h"
#include "game/TitleCameraMover.h"
#include "game/TouchManager.h"
#include "game/WorldSceneComponents.h"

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
  EXPECT_FALSE(TouchManager::Instance->hooks.isGameStart());
  EXPECT_TRUE(TitleCameraMover::Instance->isDirect());
  for (int i = 0; i < 100; ++i) app_->Step();
  EXPECT_FALSE(TitleCameraMover::Instance->isDirect());
  EXPECT_TRUE(TouchManager::Instance->hooks.isGameStart());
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
  int switched = 0, hidden = 0, shown = 0;
  mover->hooks.pyramidModelSetting = [&] { ++switched; };
  mover->hooks.showAllAnchors = [&](bool on) { on ? ++shown : ++hidden; };
  eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig");
  glm::vec3 ingame = eng::GameObject::Find("CameraRoot/ingameCamPos", true)->transform().localPosition();
  glm::vec3 pyramid = eng::GameObject::Find("CameraRoot/pyramidZoomPos", true)->transform().localPosition();
  rig->transform().SetLocalPosition(ingame);
  mover->GetPyramidUpgradeDirect();
  EXPECT_TRUE(mover->isDirect());
  EXPECT_EQ(hidden, 1);
  for (int i = 0; i < 60; ++i) app_->Step();  // 2 s: there
  EXPECT_LT(glm::distance(rig->transform().localPosition(), pyramid), 0.01f);
  EXPECT_EQ(switched, 1);
  for (int i = 0; i < 210; ++i) app_->Step();  // 9 s in all: back
  EXPECT_FALSE(mover->isDirect());
  EXPECT_LT(glm::distance(rig->transform().localPosition(), ingame), 0.05f);
  EXPECT_EQ(shown, 1);
}


TEST_F(WorldScene, TheGameManagerStartsTheGlideAndOwnsTheStart) {
  WorldSceneOptions opt;
  opt.startTitleHandOver = false;
  ASSERT_TRUE(BuildWorldScene(opt));
  auto saved = GameManager::hooks;
  ConnectWorldToGameManager();
  auto* gm = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_FALSE(TouchManager::Instance->hooks.isGameStart());
  for (int i = 0; i < 20; ++i) app_->Step();  // the game-start routine's 0.45 s, the glide still on
  EXPECT_TRUE(gm->isGameStart);
  EXPECT_TRUE(TouchManager::Instance->hooks.isGameStart());
  EXPECT_TRUE(TitleCameraMover::Instance->isDirect());  // touches still wait for the glide
  EXPECT_TRUE(TitleCameraMover::Instance->IsIconShow());  // a first start marks the icons shown at once
  for (int i = 0; i < 75; ++i) app_->Step();  // the rest of the 2.5 s glide
  EXPECT_FALSE(TitleCameraMover::Instance->isDirect());
  glm::vec3 ingame = eng::GameObject::Find("CameraRoot/ingameCamPos", true)->transform().localPosition();
  EXPECT_LT(glm::distance(eng::GameObject::Find("CameraRoot/CameraRig")->transform().localPosition(), ingame), 0.01f);
  GameManager::hooks = saved;
}

}  // namespace
