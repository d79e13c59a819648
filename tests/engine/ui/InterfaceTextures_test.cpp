// The interface's textures against a real offscreen GL ES context: a text's pixels leave the text
// once its texture holds them and come back when needed; a picture not drawn for a while is let
// go and read again when it is drawn again; the next scene's interface takes the textures over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {

// A small offscreen window with the shipped data, quiet log and no sound card.
eng::AppConfig SmallOffscreen(int width, int height) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  eng::Log::SetConsole(false);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = width;
  config.height = height;
  config.msaaSamples = 0;
  return config;
}

// An overlay canvas at the root of the scene.
eng::GameObject* MakeCanvas() {
  auto* canvas = eng::GameObject::Create("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  return canvas;
}

// A picture of the shipped data on `canvas`.
eng::GameObject* MakePicture(eng::GameObject* canvas, const char* name, const char* sprite, glm::vec2 size) {
  auto* go = eng::GameObject::Create(name, canvas);
  go->AddComponent<eng::RectTransform>()->sizeDelta = size;
  go->AddComponent<eng::Image>()->sprite = sprite;
  return go;
}

struct Drawn {
  bool ok = false;
  std::vector<uint8_t> rgba;
  bool pixelsKept = true;  // whether the text still held its raster's pixels after the frame
  int rasterWidth = 0;
};

// One frame of a canvas with one text, or two frames with the text changed in between; with
// `forget`, the interface renderer forgets its textures before a second frame (as when its
// graphics context goes), so the text has to give its pixels again.
Drawn Draw(const std::string& words, const std::string& changedTo = {}, bool forget = false) {
  const eng::AppConfig config = SmallOffscreen(320, 120);
  Drawn d;
  eng::Application app(config);
  if (!app.Init()) return d;
  eng::EventSystem::Ensure();
  eng::GameObject* canvas = MakeCanvas();
  auto* go = eng::GameObject::Create("Label", canvas);
  go->AddComponent<eng::RectTransform>()->sizeDelta = {300.0f, 100.0f};
  auto* text = go->AddComponent<eng::Text>();
  text->fontSize = 40.0f;
  text->SetText(words);
  app.Step();
  if (!changedTo.empty()) {
    text->SetText(changedTo);
    app.Step();
  }
  if (forget) {
    eng::EventSystem::Ensure()->renderer()->OnGraphicsLost();
    app.RequestRedraw();
    app.Step();
  }
  d.pixelsKept = !text->Raster(text->rasterScale()).rgba.empty();
  d.rasterWidth = text->Raster(text->rasterScale()).width;
  int w = 0, h = 0;
  d.ok = app.ReadLastFrame(d.rgba, w, h);
  app.Shutdown();
  return d;
}

TEST(TextTexture, PixelsLeaveTheTextOnceDrawnAndComeBackWhenNeeded) {
  const Drawn gold = Draw("Gold");
  if (!gold.ok) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  EXPECT_FALSE(gold.pixelsKept) << "the text kept its pixels after the upload";
  EXPECT_GT(gold.rasterWidth, 0) << "the raster's size went with its pixels";
  const Drawn empty = Draw(" ");
  EXPECT_NE(gold.rgba, empty.rgba) << "the text is not in the picture";
  // The same text drawn again after its texture was lost: the same picture.
  const Drawn again = Draw("Gold", {}, true);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.rgba, gold.rgba);
  EXPECT_FALSE(again.pixelsKept);
  // A changed text is drawn anew, and the same as that text drawn at once.
  const Drawn changed = Draw("Gems", "Gold");
  EXPECT_EQ(changed.rgba, gold.rgba);
  EXPECT_NE(Draw("Gems").rgba, gold.rgba);
}

// A picture leaves the GPU some seconds after it was last drawn (the title card's, once the
// card is gone), and shows the same when it is drawn again.
TEST(PictureTexture, APictureNotDrawnForAWhileIsLetGoAndReadAgain) {
  const eng::AppConfig config = SmallOffscreen(160, 120);
  eng::Application app(config);
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  eng::UIRenderer* ui = eng::EventSystem::Ensure()->renderer();
  ASSERT_NE(ui, nullptr);
  eng::GameObject* go = MakePicture(MakeCanvas(), "Icon", "UI/Icons/gold", {100.0f, 100.0f});
  auto frame = [&](double seconds) {
    std::vector<uint8_t> rgba;
    for (double t = 0; t < seconds; t += 0.5) {
      app.RequestRedraw();
      app.Step(0.5);
    }
    int w = 0, h = 0;
    EXPECT_TRUE(app.ReadLastFrame(rgba, w, h));
    return rgba;
  };
  const std::vector<uint8_t> shown = frame(0.5);
  EXPECT_EQ(ui->pictureTextureCount(), 1);
  // Still drawn: kept however long.
  frame(2 * eng::UIRenderer::kPictureKeepSeconds);
  EXPECT_EQ(ui->pictureTextureCount(), 1);
  go->SetActive(false);
  const std::vector<uint8_t> hidden = frame(eng::UIRenderer::kPictureKeepSeconds - 2.0);
  EXPECT_EQ(ui->pictureTextureCount(), 1) << "let go too soon";
  frame(4.0);
  EXPECT_EQ(ui->pictureTextureCount(), 0) << "not let go";
  go->SetActive(true);
  EXPECT_EQ(frame(0.5), shown);
  EXPECT_NE(shown, hidden);
  EXPECT_EQ(ui->pictureTextureCount(), 1);
  app.Shutdown();
}

// The title card's large picture goes as soon as the interface has drawn a few frames without it,
// a small icon hidden as long only after its ten seconds; a scene being built (no frames) keeps
// both.
TEST(PictureTexture, ALargePictureGoesSoonAfterItIsHidden) {
  const eng::AppConfig config = SmallOffscreen(160, 120);
  eng::Application app(config);
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  eng::UIRenderer* ui = eng::EventSystem::Ensure()->renderer();
  ASSERT_NE(ui, nullptr);
  eng::GameObject* canvas = MakeCanvas();
  eng::GameObject* horizon = MakePicture(canvas, "Horizon", "UI/Title/horizon", {100.0f, 40.0f});
  eng::GameObject* icon = MakePicture(canvas, "Icon", "UI/Icons/gold", {100.0f, 40.0f});
  auto frames = [&](int n, double step) {
    for (int i = 0; i < n; ++i) {
      app.RequestRedraw();
      app.Step(step);
    }
  };
  frames(2, 0.05);
  ASSERT_EQ(ui->pictureTextureCount(), 2);
  horizon->SetActive(false);
  icon->SetActive(false);
  app.Step(2.0);  // one long frame, as when a scene is built: too few frames to let go
  EXPECT_EQ(ui->pictureTextureCount(), 2);
  frames(3 * eng::UIRenderer::kLargeKeepFrames, 0.05);
  EXPECT_EQ(ui->pictureTextureCount(), 1) << "the large picture is still held, or the icon went too";
  horizon->SetActive(true);
  frames(1, 0.05);
  EXPECT_EQ(ui->pictureTextureCount(), 2) << "the large picture was not read again";
  app.Shutdown();
}

// A scene change hands the interface renderer, with its textures, to the next scene's event
// system: a picture both scenes show (the title card) is neither read again nor left behind.
TEST(PictureTexture, TheNextSceneTakesTheInterfaceAndItsPicturesOver) {
  const eng::AppConfig config = SmallOffscreen(160, 120);
  eng::Application app(config);
  if (!app.Init()) GTEST_SKIP() << "no OpenGL ES context could be created with SDL's offscreen driver";
  auto build = [](eng::Scene&) {
    eng::EventSystem::Ensure();
    MakePicture(MakeCanvas(), "Card", "UI/Icons/gold", {100.0f, 100.0f});
  };
  eng::SceneRegistry::Register("Title", build);
  eng::SceneRegistry::Register("Game", build);
  auto frame = [&] {
    app.RequestRedraw();
    app.Step(0.1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(app.ReadLastFrame(rgba, w, h));
    return rgba;
  };
  eng::SceneManager::LoadScene("Title");
  const std::vector<uint8_t> title = frame();
  eng::UIRenderer* ui = eng::EventSystem::Instance->renderer();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->pictureTextureCount(), 1);
  eng::SceneManager::LoadScene("Game");
  EXPECT_EQ(eng::EventSystem::Instance->renderer(), ui) << "the game scene made a renderer of its own";
  EXPECT_EQ(ui->pictureTextureCount(), 1);
  EXPECT_EQ(frame(), title);
  EXPECT_EQ(ui->pictureTextureCount(), 1);
  app.Shutdown();
}

}  // namespace
