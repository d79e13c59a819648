/*
 * Renders localized interface text through an offscreen application and checks the pixels that
 * come back. Both tests start the application at 1280 by 720, get a localization manager, build a
 * scene, then switch language, step frames and read the last frame, in that order. The first shows
 * the review dialog over a painted backdrop, the second wraps shipped paragraphs in boxes of its
 * own. Both look for missing glyphs, count dark pixels as proof of drawn letters, and write PNG
 * pictures to be viewed by eye.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupFunction.h"
#include "ui/PopupUIController.h"

namespace {

using Lang = LocalizationParsingManager::LanguageType;

// A desert evening behind the dialog, so the frame reads like the game.
void Backdrop() {
  auto* root = eng::GameObject::Create("BackdropCanvas");
  root->AddComponent<eng::RectTransform>();
  // The negative order puts this canvas behind the dialog, which is drawn over the same frame.
  root->AddComponent<eng::Canvas>()->sortingOrder = -10;
  // Anchors are fractions of the parent, and size is added to the span between them. Anchors {0,
  // 0} and {1, 1} with size zero fill the parent; two equal anchors make a point, so size is then
  // the whole extent.
  auto shape = [root](const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size, glm::vec4 bottom,
                      glm::vec4 top) {
    auto* go = eng::GameObject::Create(name, root);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = amin;
    rt->anchorMax = amax;
    rt->sizeDelta = size;
    auto* img = go->AddComponent<eng::Image>();
    img->color = bottom;
    img->useGradient = true;
    img->gradientTop = top;
    img->raycastTarget = false;
    return go;
  };
  using eng::Graphic;
  shape("Sky", {0, 0}, {1, 1}, {0, 0}, Graphic::Rgba(250, 196, 126), Graphic::Rgba(86, 148, 216));
  // Two pyramids on the horizon: diamonds whose lower halves the sand covers.
  for (auto [x, size] : {std::pair{0.86f, 300.0f}, std::pair{0.69f, 170.0f}})
    shape("Pyramid", {x, 0.38f}, {x, 0.38f}, {size, size}, Graphic::Rgba(196, 136, 68), Graphic::Rgba(252, 218, 156))
        ->transform()
        .SetLocalEulerAngles({0, 0, 45});
  // Created after the pyramids so that it is drawn over them. Its top edge at 0.38 runs through
  // their centres: a 300 square turned by 45 degrees is about 424 high, so about 212 stays visible
  // above the sand.
  shape("Sand", {0, 0}, {1, 0.38f}, {0, 0}, Graphic::Rgba(190, 140, 76), Graphic::Rgba(236, 196, 124));
  // The purse along the top, with the generated icons (sprites drawn from packaged pictures).
  const char* icons[] = {"UI/Icons/gold", "UI/Icons/solar", "UI/Icons/gem"};
  const char* amounts[] = {"12.48B", "3.07A", "1,250"};
  for (int i = 0; i < 3; ++i) {
    auto* plate =
        shape("Counter", {0, 1}, {0, 1}, {230, 54}, Graphic::Rgba(42, 22, 10, 200), Graphic::Rgba(74, 40, 18, 200));
    // Measured from the top left corner, the plates sit at x 150, 400 and 650; at a width of 230
    // that leaves gaps of 20.
    plate->GetComponent<eng::RectTransform>()->SetAnchoredPosition({150.0f + 250.0f * i, -40.0f});
    auto* pimg = plate->GetComponent<eng::Image>();
    // Half the plate height of 54, so the ends become semicircles.
    pimg->cornerRadius = 27;
    pimg->borderWidth = 2;
    pimg->borderColor = Graphic::Rgba(242, 196, 106);
    auto* icon = eng::GameObject::Create("Icon", plate);
    auto* irt = icon->AddComponent<eng::RectTransform>();
    irt->anchorMin = irt->anchorMax = {0, 0.5f};
    irt->sizeDelta = {64, 64};
    irt->SetAnchoredPosition({22, 0});
    auto* iimg = icon->AddComponent<eng::Image>();
    iimg->sprite = icons[i];
    iimg->preserveAspect = true;
    auto* label = eng::GameObject::Create("Amount", plate);
    label->AddComponent<eng::RectTransform>()->Stretch({60, 4, 16, 4});
    auto* t = label->AddComponent<eng::Text>();
    t->SetText(amounts[i]);
    t->fontSize = 30;
    t->hAlign = eng::Text::HAlign::Right;
    t->outlineWidth = 2;
    t->outlineColor = Graphic::Rgba(42, 18, 5);
    t->color = Graphic::Rgba(255, 241, 200);
  }
}

// Every text of the dialog can be shown by its font, and the letters left ink on the frame.
void CheckCoverage(PopupUIController* p, const std::vector<uint8_t>& rgba, int w, int h, const char* lang) {
  for (auto* t : p->gameObject()->GetComponentsInChildren<eng::Text>()) {
    // A hidden text puts nothing on the frame, so its glyphs are not judged.
    if (!t->gameObject()->activeInHierarchy()) continue;
    EXPECT_TRUE(t->MissingGlyphs().empty()) << lang << ": " << t->gameObject()->name() << " lacks glyphs";
  }
  // The message area holds dark letter pixels on the parchment.
  auto* msg = p->messageText->text();
  // Corners 0 and 2 serve as the lower left and upper right of the text's rectangle, in frame
  // pixels.
  auto quad = eng::EventSystem::ScreenQuad(*msg);
  int dark = 0;
  for (int y = static_cast<int>(quad[0].y); y < static_cast<int>(quad[2].y); ++y)
    for (int x = static_cast<int>(quad[0].x); x < static_cast<int>(quad[2].x); ++x) {
      // The rectangle may reach past the frame; skipping those pixels keeps the index below inside
      // the buffer.
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      // Screen y grows upwards while the buffer starts with the top row, hence the flip: with h at
      // 720, y 0 reads row 719.
      const uint8_t* px = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
      // Red and green together tell the brown ink from the bright parchment; blue is not needed.
      if (px[0] < 120 && px[1] < 90) ++dark;
    }
  EXPECT_GT(dark, 400) << lang << ": no message text drawn";
}

TEST(PopupRenderTest, DialogInKoreanJapaneseThaiAndRussian) {
  // Declared before the environment, so it is destroyed after it.
  uitest::StoredSettings stored;
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 1280;
  config.height = 720;
  uitest::Env env("Korean", config);
  // A machine without a usable graphics context skips the test instead of failing it.
  if (!env.app->Init()) GTEST_SKIP() << "no OpenGL ES context with SDL's offscreen driver";
  auto* renderer = eng::EventSystem::Ensure()->renderer();
  ASSERT_NE(renderer, nullptr);
  auto* loc = env.MakeManager();
  Backdrop();

  const Lang langs[] = {Lang::Korean, Lang::Japanese, Lang::Thai, Lang::Russian};
  const char* names[] = {"ko", "ja", "th", "ru"};
  // As large as one frame: it takes four pictures of 640 by 360, two across and two down.
  std::vector<uint8_t> sheet(1280 * 720 * 4, 0);
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 4; ++i) {
    loc->ChangeLanguage(langs[i]);
    PopupFunction::Review();
    for (int f = 0; f < 7; ++f) env.app->Step(0.05);  // past the 0.25 s opening
    auto* p = PopupUIController::Instance;
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isOpen());
    // Stops here if hardly anything was drawn, since the pixel checks below would then only report
    // a follow-up error.
    ASSERT_GT(renderer->drawCallsLastFrame(), 10) << "the interface shader did not build";
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(env.app->ReadLastFrame(rgba, w, h));
    // The copying below uses 1280 as its row length, so another width would mix up the rows.
    ASSERT_EQ(w, 1280);
    CheckCoverage(p, rgba, w, h, names[i]);
    frames.push_back(rgba);
    // Half size into one quarter of the sheet.
    int ox = (i % 2) * 640, oy = (i / 2) * 360;
    // Each target pixel is the mean of a 2 by 2 block. For i = 3 the offsets are 640 and 360, and
    // x 5, y 3 averages columns 10 and 11 of rows 6 and 7.
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x)
        for (int c = 0; c < 4; ++c) {
          // An int, because four channel values can add up to 1020, more than a byte holds.
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += rgba[((y * 2 + dy) * 1280 + x * 2 + dx) * 4 + c];
          sheet[((oy + y) * 1280 + ox + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
        }
    // Closes the dialog and gives it 0.3 s, so the next language starts from a closed one.
    p->OnCancel();
    for (int f = 0; f < 6; ++f) env.app->Step(0.05);
  }
  // Different scripts, different pictures.
  EXPECT_TRUE(frames[0] != frames[1]);
  // The backdrop is the same in these frames, so the difference is expected to come from the
  // dialog's text.
  EXPECT_TRUE(frames[2] != frames[3]);

  // The variable lets the caller choose where the pictures go; without it they land in a temporary
  // directory.
  const char* dir = std::getenv("SANDREACH_SCREENSHOT_DIR");
  std::filesystem::path out = dir ? std::filesystem::path(dir) : uitest::TempDir("shots");
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(
        eng::Screenshot::WritePng((out / (std::string("popup_") + names[i] + ".png")).string(), frames[i], 1280, 720));
  EXPECT_TRUE(eng::Screenshot::WritePng((out / "popup_ko_ja_th_ru.png").string(), sheet, 1280, 720));
  env.app->Shutdown();
}

// Paragraphs of the shipped texts wrapped in boxes of three widths, Japanese above and Thai
// below, for a look at the line breaks (paragraphs_ja_th.png beside the other frames).
TEST(PopupRenderTest, WrappedParagraphsInJapaneseAndThai) {
  uitest::StoredSettings stored;
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 1280;
  config.height = 720;
  uitest::Env env("Japanese", config);
  if (!env.app->Init()) GTEST_SKIP() << "no OpenGL ES context with SDL's offscreen driver";
  ASSERT_NE(eng::EventSystem::Ensure()->renderer(), nullptr);
  auto* loc = env.MakeManager();
  auto* root = eng::GameObject::Create("ParagraphCanvas");
  root->AddComponent<eng::RectTransform>();
  auto* canvas = root->AddComponent<eng::Canvas>();
  // The reference size equals the frame size, so one canvas unit is one pixel and the positions
  // below can be read as pixels.
  canvas->referenceResolution = {1280, 720};
  using eng::Graphic;
  const char* keys[] = {"Pop_Quit_txt", "Pop_Rating_Text", "build_special1_info"};
  const float widths[] = {300, 380, 470};
  // Filled row by row: indexes 0 to 2 are the upper boxes, 3 to 5 the lower ones. The checks below
  // rely on this order.
  std::vector<LocalizationTextSetting*> texts;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 3; ++i) {
      auto* box = eng::GameObject::Create("Box", root);
      auto* rt = box->AddComponent<eng::RectTransform>();
      rt->sizeDelta = {widths[i] + 24, 320};
      // Centre of the box, counted from the middle of the canvas. The column offsets are the
      // earlier box widths plus gaps of 20: 324 + 20 = 344, then 344 + 404 = 748. The centres come
      // out at -458, -74 and 375.
      float x = -640.0f + 20.0f + (i == 0 ? 0.0f : i == 1 ? 344.0f : 748.0f) + (widths[i] + 24) / 2;
      // A box 320 high centred at 175 covers 15 to 335, so it stays within its own half of 360.
      rt->SetAnchoredPosition({x, row == 0 ? 175.0f : -175.0f});
      auto* img = box->AddComponent<eng::Image>();
      img->color = Graphic::Rgba(247, 230, 192);
      img->cornerRadius = 18;
      img->borderWidth = 2;
      img->borderColor = Graphic::Rgba(214, 177, 121);
      auto* label = eng::GameObject::Create("Text", box);
      label->AddComponent<eng::RectTransform>()->Stretch({12, 12, 12, 12});
      auto* t = label->AddComponent<eng::Text>();
      t->fontSize = 28;
      // The size stays at 28, so the box width alone decides where lines break.
      t->bestFit = false;
      t->hAlign = eng::Text::HAlign::Left;
      t->vAlign = eng::Text::VAlign::Top;
      t->lineSpacing = 1.15f;
      t->color = Graphic::Rgba(78, 44, 16);
      auto* s = label->AddComponent<LocalizationTextSetting>();
      texts.push_back(s);
    }
  std::vector<uint8_t> sheet(1280 * 720 * 4, 0);
  const Lang langs[] = {Lang::Japanese, Lang::Thai};
  for (int row = 0; row < 2; ++row) {
    loc->ChangeLanguage(langs[row]);
    // All six texts change on both passes, so both halves show the current language; the copy
    // below keeps just the half that belongs to it.
    for (int i = 0; i < 6; ++i) texts[i]->ChangeKey(keys[i % 3]);
    for (int f = 0; f < 2; ++f) env.app->Step(0.05);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(env.app->ReadLastFrame(rgba, w, h));
    // This language's half of the frame (rows top to bottom) into the sheet.
    for (int y = row * 360; y < (row + 1) * 360; ++y)
      std::copy_n(&rgba[static_cast<size_t>(y) * 1280 * 4], 1280 * 4, &sheet[static_cast<size_t>(y) * 1280 * 4]);
    int dark = 0;
    // Only this language's half is counted, so letters in the other half cannot make up for
    // missing ones.
    for (int y = row * 360; y < (row + 1) * 360; ++y)
      for (int x = 0; x < 1280; ++x) {
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
        if (px[0] < 120 && px[1] < 90) ++dark;
      }
    EXPECT_GT(dark, 3000) << "no letters drawn";
    for (int i = row * 3; i < row * 3 + 3; ++i) {
      eng::Text* t = texts[i]->text();
      EXPECT_TRUE(t->MissingGlyphs().empty()) << keys[i % 3];
      // A text on a single line would pass the glyph check yet show nothing about line breaks.
      EXPECT_GE(t->Raster(1.0f).lines, 2) << keys[i % 3] << " fits one line; the boxes are meant to wrap it";
    }
  }
  const char* dir = std::getenv("SANDREACH_SCREENSHOT_DIR");
  std::filesystem::path out = dir ? std::filesystem::path(dir) : uitest::TempDir("shots");
  // By now both passes have filled their halves, so the sheet holds Japanese above Thai.
  EXPECT_TRUE(eng::Screenshot::WritePng((out / "paragraphs_ja_th.png").string(), sheet, 1280, 720));
  env.app->Shutdown();
}

}  // namespace
