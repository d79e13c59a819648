#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/CameraMoveController.h"
#include "game/TitleCameraMover.h"
#include "game/TouchManager.h"
#include "game/WorldSceneComponents.h"

namespace {

TEST(CameraTitleHandOver, TheTitleViewGlidesToTheMapAndThenTheMapIsThePlayers) {
  eng::AppConfig cfg;
  cfg.frameStep = 1.0 / 30.0;
  eng::Application app(cfg);
  ASSERT_TRUE(app.Init());
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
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
  for (int i = 0; i < 100; ++i) app.Step();
  EXPECT_FALSE(TitleCameraMover::Instance->isDirect());
  EXPECT_TRUE(TouchManager::Instance->hooks.isGameStart());
  EXPECT_LT(glm::distance(rig->transform().localPosition(), ingame), 0.01f);
  EXPECT_NEAR(rig->transform().localEulerAngles().x, 48.0f, 0.1f);
  // Now a drag moves the rig.
  TouchManager::FrameInput in;
  in.mouseDown = true;
  in.mousePosition = {640, 360};
  TouchManager::Instance->Route(in);
  for (int i = 0; i < 5; ++i) app.Step();  // a touch must be older than 0.08 s to drag
  in.mouseDown = false;
  in.mouseHeld = true;
  in.mousePosition = {540, 360};
  TouchManager::Instance->Route(in);
  for (int i = 0; i < 10; ++i) app.Step();
  EXPECT_GT(rig->transform().localPosition().x, ingame.x + 1.0f);
}

}  // namespace
