#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Screenshot.h"
#include "engine/Weak.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/CICanvasController.h"
#include "ui/LoadingOverlayView.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct Frame {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // x from the left, y from the top.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  bool blank() const {
    for (size_t i = 4; i < rgba.size(); i += 4)
      if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) return false;
    return true;
  }
  // Pixels inside the box that look like the gold of the game's name.
  int gold(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = at(x, y);
        if (p[0] > 220 && p[1] > 170 && p[2] < 140) ++n;
      }
    return n;
  }
  // Pixels inside the box as light as the overlay's letters.
  int light(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = at(x, y);
        if (p[0] > 220 && p[1] > 190) ++n;
      }
    return n;
  }
};

struct Offscreen {
  uitest::StoredSettings stored;
  std::unique_ptr<uitest::Env> env;
  bool ok = false;
  Offscreen() {
    eng::AppConfig config;
    config.video = eng::AppConfig::Video::Offscreen;
    config.width = kW;
    config.height = kH;
    env = std::make_unique<uitest::Env>("English", config);
    ok = env->app->Init() && eng::EventSystem::Ensure()->renderer();
  }
  ~Offscreen() {
    if (ok) env->app->Shutdown();
  }
  void Run(double seconds, double step = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += step) env->app->Step(step);
  }
  Frame Grab() {
    Frame f;
    EXPECT_TRUE(env->app->ReadLastFrame(f.rgba, f.w, f.h));
    return f;
  }
};

std::filesystem::path ShotDir() {
  const char* dir = std::getenv("SANDREACH_SCREENSHOT_DIR");
  return dir ? std::filesystem::path(dir) : uitest::TempDir("shots");
}

TEST(CICanvasControllerTest, TitleCardShowsFadesOutAndStaysSingle) {
  Offscreen o;
  if (!o.ok) GTEST_SKIP() << "no OpenGL ES context with SDL's offscreen driver";

  auto* first = eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>();
  ASSERT_EQ(CICanvasController::Instance, first);
  ASSERT_NE(first->canvas(), nullptr) << "the title layout did not build";
  ASSERT_NE(first->loadingText(), nullptr);
  o.Run(0.05);
  EXPECT_FALSE(first->isShown()) << "the card waits for the title scene";
  EXPECT_TRUE(o.Grab().blank());

  // A second copy (the first scene loaded again) is turned away and builds nothing.
  const size_t canvases = eng::Canvas::All().size();
  eng::Weak<eng::GameObject> second(eng::GameObject::Create("CICanvasController"));
  second->AddComponent<CICanvasController>();
  EXPECT_EQ(CICanvasController::Instance, first);
  o.Run(0.05);
  EXPECT_FALSE(second) << "the second copy's object was not destroyed";
  EXPECT_EQ(eng::Canvas::All().size(), canvases);

  first->SetOnOffUI(true);
  o.Run(0.1);
  ASSERT_TRUE(first->isShown());
  ASSERT_GT(eng::EventSystem::Ensure()->renderer()->drawCallsLastFrame(), 5);
  Frame card = o.Grab();
  ASSERT_EQ(card.w, kW);
  ASSERT_FALSE(card.blank());
  // Dusk: a dark sky at the top, warm light at the horizon, gold letters in the upper middle,
  // and a dark dune at the bottom corner.
  const uint8_t* top = card.at(40, 10);
  const uint8_t* glow = card.at(kW / 2 - 40, 440);
  const uint8_t* dune = card.at(20, kH - 10);
  EXPECT_LT(top[0] + top[1] + top[2], 200);
  EXPECT_GT(glow[0], 230);
  EXPECT_GT(glow[1], 170);
  EXPECT_LT(dune[0] + dune[1] + dune[2], 150);
  EXPECT_GT(card.gold(kW / 2 - 420, 80, kW / 2 + 420, 260), 4000) << "the name is not drawn in gold";
  std::set<uint32_t> colours;
  for (size_t i = 0; i < card.rgba.size(); i += 4 * 97)
    colours.insert(card.rgba[i] << 16 | card.rgba[i + 1] << 8 | card.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "a flat frame, not a picture";
  EXPECT_TRUE(eng::Screenshot::WritePng((ShotDir() / "title.png").string(), card.rgba, card.w, card.h));

  // The loading line gains a dot every half second: one, two, none.
  const std::string expected[] = {"LOADING", "LOADING.", "LOADING..", "LOADING"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(first->loadingText()->text(), expected[i]) << "step " << i;
    o.Run(0.55, 0.05);
  }

  // Hiding fades out: still on screen part way, then switched off and nothing drawn.
  first->SetOnOffUI(false);
  EXPECT_FALSE(first->group()->blocksRaycasts) << "touches wait for the fade";
  o.Run(0.15);
  EXPECT_TRUE(first->isShown());
  EXPECT_GT(first->group()->alpha, 0.05f);
  EXPECT_LT(first->group()->alpha, 0.95f);
  o.Run(0.25);
  EXPECT_FALSE(first->isShown());
  EXPECT_FALSE(first->canvas()->enabled());
  o.Run(0.05);
  EXPECT_TRUE(o.Grab().blank());

  // Shown again (a start over from the title): at once, fully, from plain "LOADING".
  first->SetOnOffUI(true);
  EXPECT_EQ(first->group()->alpha, 1.0f);
  EXPECT_EQ(first->loadingText()->text(), "LOADING");
  // Hiding then showing within the fade cancels it: the card stays.
  first->SetOnOffUI(false);
  o.Run(0.1);
  first->SetOnOffUI(true);
  o.Run(0.5);
  EXPECT_TRUE(first->canvas()->enabled());
  EXPECT_EQ(first->group()->alpha, 1.0f);
}

TEST(CICanvasControllerTest, LoadingOverlayDimsTheScreen) {
  Offscreen o;
  if (!o.ok) GTEST_SKIP() << "no OpenGL ES context with SDL's offscreen driver";

  auto* title = eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>();
  title->SetOnOffUI(true);
  LoadingOverlayView view = LoadingOverlayView::Create();
  ASSERT_NE(view.root, nullptr);
  auto* canvas = view.root->GetComponent<eng::Canvas>();
  EXPECT_FALSE(canvas->enabled()) << "the overlay starts hidden";
  o.Run(0.1);
  Frame under = o.Grab();

  view.SetCanvasEnabled(true);
  view.SetLoadingText("LOADING..");
  o.Run(0.1);
  EXPECT_EQ(view.root->FindChild("Plate/LoadingText")->GetComponent<eng::Text>()->text(), "LOADING..");
  Frame over = o.Grab();
  // Dimmer everywhere outside the plate, lighter letters on the plate.
  for (auto [x, y] :
       {std::pair{40, 10}, std::pair{kW / 2 - 40, 440}, std::pair{20, kH - 10}, std::pair{kW - 30, 300}}) {
    int before = under.at(x, y)[0] + under.at(x, y)[1] + under.at(x, y)[2];
    int after = over.at(x, y)[0] + over.at(x, y)[1] + over.at(x, y)[2];
    EXPECT_LT(after, before * 0.7) << x << "," << y;
  }
  EXPECT_GT(over.light(kW / 2 - 160, kH / 2 - 40, kW / 2 + 160, kH / 2 + 40), 300) << "no loading text";
  EXPECT_TRUE(eng::Screenshot::WritePng((uitest::TempDir("shots") / "loading_overlay.png").string(), over.rgba, over.w,
                                        over.h));

  view.SetCanvasEnabled(false);
  o.Run(0.1);
  EXPECT_EQ(o.Grab().rgba, under.rgba);

  // The view outlives the overlay harmlessly.
  eng::GameObject::Destroy(view.root);
  o.Run(0.05);
  view.SetCanvasEnabled(true);
  view.SetLoadingText("LOADING");
}

}  // namespace
