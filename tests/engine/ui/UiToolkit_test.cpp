/*
 * Drives the interface toolkit through a headless application and compares what comes out with
 * figures worked out by hand. The tests that need a scene start from a World, which fixes the
 * screen size and the event system, then build canvases and boxes in it and feed injected mouse
 * input through whole frames. Results are read back as screen quads, raycast hits, listener counts
 * or scroll offsets. Screen size, world camera, text key hook and data root are static state, so a
 * test that changes one puts it back or the next World sets it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UILayout.h"

namespace {

using eng::GameObject;

// Screen positions in these tests are pixels with y pointing up from the bottom left corner. At
// the default 1280 x 720 a screen space canvas has scale 1, so canvas units and pixels can be
// mixed freely there, but not at other sizes.
struct World {
  eng::Application app;
  World(int w = 1280, int h = 720) {
    eng::Log::SetConsole(false);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::Screen::Set(w, h, w, h);
    eng::EventSystem::Ensure();
  }
  GameObject* Canvas(int order = 0) {
    auto* go = GameObject::Create("Canvas" + std::to_string(order));
    go->AddComponent<eng::RectTransform>();
    go->AddComponent<eng::Canvas>()->sortingOrder = order;
    return go;
  }
  // The anchors are left at their defaults, which put a box at pos {0, 0} in the middle of its
  // parent. The Image is needed even where nothing is drawn: Center and ScreenQuad work on a
  // Graphic, and it is the Graphic that a raycast hits.
  GameObject* Box(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size, bool button = false) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    go->AddComponent<eng::Image>();
    if (button) go->AddComponent<eng::Button>();
    return go;
  }
  // Press, move and release get a frame apiece, so the event system sees the pointer held at one
  // place and then at another before it is let go. The same helper therefore makes a click when
  // both points lie close together and a drag when they lie far apart. The button is up again on
  // return.
  void Click(glm::vec2 down, glm::vec2 up) {
    eng::Input::InjectMouseMove(down);
    eng::Input::InjectMouseButton(0, true);
    app.Step();
    eng::Input::InjectMouseMove(up);
    app.Step();
    eng::Input::InjectMouseButton(0, false);
    app.Step();
  }
};

// Averages two opposite corners, q[0] at the bottom left and q[2] at the top right. The Graphic is
// dereferenced unchecked, so the object must have one, as those made by Box do.
glm::vec2 Center(GameObject* g) {
  auto q = eng::EventSystem::ScreenQuad(*g->GetComponent<eng::Graphic>());
  return (q[0] + q[2]) * 0.5f;
}

TEST(UiToolkitTest, CanvasScalesToAnyScreenAndAnchorsHoldToCorners) {
  struct Case {
    int w, h;
    // The scale is the geometric mean of the width and height ratios to 1280 x 720. Doubling both
    // gives sqrt(2 * 2) = 2. The upright phone gives sqrt(0.84375 * 3.25), about 1.656, which lies
    // between its two ratios.
    float scale;
  } cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {1080, 2340, std::sqrt(1080.0f / 1280.0f * 2340.0f / 720.0f)}};
  for (const Case& c : cases) {
    World world(c.w, c.h);
    GameObject* canvas = world.Canvas();
    EXPECT_NEAR(canvas->GetComponent<eng::Canvas>()->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    GameObject* corner = world.Box(canvas, "TopRight", {-60, -60}, {100, 100});
    auto* rt = corner->GetComponent<eng::RectTransform>();
    // With both anchors on the top right corner, the offset of -60 is measured from there and
    // grows with the scale: the centre is at x = 1220 on the 1280 screen and at 2560 - 120 = 2440
    // on the doubled one.
    rt->anchorMin = rt->anchorMax = {1, 1};
    glm::vec2 centre = Center(corner);
    EXPECT_NEAR(centre.x, c.w - 60 * c.scale, 0.01f);
    EXPECT_NEAR(centre.y, c.h - 60 * c.scale, 0.01f);
    // A stretched child with margins follows the parent's size.
    GameObject* bar = world.Box(canvas, "Bar", {0, 0}, {0, 0});
    // The margins go left, bottom, right, top, in canvas units. They are all different so that a
    // swapped pair would show up in the four checks below.
    bar->GetComponent<eng::RectTransform>()->Stretch({10, 20, 30, 40});
    auto q = eng::EventSystem::ScreenQuad(*bar->GetComponent<eng::Graphic>());
    EXPECT_NEAR(q[0].x, 10 * c.scale, 0.01f);
    EXPECT_NEAR(q[0].y, 20 * c.scale, 0.01f);
    EXPECT_NEAR(q[2].x, c.w - 30 * c.scale, 0.01f);
    EXPECT_NEAR(q[2].y, c.h - 40 * c.scale, 0.01f);
  }
  // A notch of 88 pixels on the left of a 2340 x 1080 phone held sideways.
  eng::Screen::Set(2340, 1080, 2340, 1080);
  // The rectangle is x, y, width, height, with 44 pixels also kept free on the right. The anchors
  // come back as minimum and maximum fractions of the screen, so z is the right edge, 2296 / 2340,
  // and not the width.
  eng::Screen::safeArea = {88, 0, 2340 - 88 - 44, 1080};
  glm::vec4 a = eng::Canvas::SafeAreaAnchors();
  EXPECT_NEAR(a.x, 88.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(a.z, (2340.0f - 44.0f) / 2340.0f, 1e-6f);
  EXPECT_FLOAT_EQ(a.y, 0.0f);
  EXPECT_FLOAT_EQ(a.w, 1.0f);
  eng::Screen::Set(1280, 720, 1280, 720);
}

TEST(UiToolkitTest, PointerRoutingClicksAndOverInterface) {
  World world;
  GameObject* canvas = world.Canvas();
  GameObject* btnGo = world.Box(canvas, "Ok", {0, 0}, {200, 80}, true);
  auto* btn = btnGo->GetComponent<eng::Button>();
  int clicks = 0, downs = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  btn->onPointerDown.AddListener([&] { ++downs; });
  glm::vec2 centre{640, 360};

  EXPECT_TRUE(eng::EventSystem::IsPointerOverUI(centre));
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI({50, 50}));
  // The button covers x 540 to 740 and y 320 to 400, so a release at (660, 365) is still on it and
  // the small slide counts as a click.
  world.Click(centre, centre + glm::vec2(20, 5));
  EXPECT_EQ(clicks, 1);
  int exits = 0;
  btn->onPointerExit.AddListener([&] { ++exits; });
  world.Click(centre, {50, 50});  // slid off and released elsewhere: no click
  EXPECT_EQ(clicks, 1);
  // Both presses began on the button, so the press that ended elsewhere counts here although it
  // gave no click.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(exits, 1);

  btn->interactable = false;
  world.Click(centre, centre);
  EXPECT_EQ(clicks, 1);
  btn->interactable = true;

  // A higher canvas on top takes the touch; a canvas group that lets touches through does not.
  GameObject* over = world.Canvas(5);
  GameObject* cover = world.Box(over, "Cover", {0, 0}, {400, 400});
  // The cover has no Button, yet its Image on the canvas with sorting order 5 still stops the
  // click from reaching the one below. Clicks stays at 1 until blocksRaycasts is turned off.
  world.Click(centre, centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(eng::EventSystem::Raycast(centre), cover);
  cover->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  world.Click(centre, centre);
  EXPECT_EQ(clicks, 2);
  cover->SetActive(false);

  // A hidden (inactive) button cannot be touched.
  btnGo->SetActive(false);
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(centre));
}

TEST(UiToolkitTest, ScrollViewDragsClampsAndClipsTouches) {
  World world;
  GameObject* canvas = world.Canvas();
  GameObject* view = world.Box(canvas, "List", {0, 0}, {400, 300});
  auto* sr = view->AddComponent<eng::ScrollRect>();
  GameObject* content = GameObject::Create("Content", view);
  auto* crt = content->AddComponent<eng::RectTransform>();
  // Anchors and pivot share the top left corner, so an anchored y of 0 shows the start of the list
  // and a larger y moves the content up. The scroll figures below depend on this.
  crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
  sr->content = crt;
  sr->SetContentSize({400, 1000});
  EXPECT_EQ(crt->size(), glm::vec2(400, 1000));
  GameObject* row = world.Box(content, "Row", {200, -40}, {380, 60}, true);
  row->GetComponent<eng::RectTransform>()->anchorMin = row->GetComponent<eng::RectTransform>()->anchorMax = {0, 1};
  int clicks = 0;
  row->GetComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  EXPECT_FLOAT_EQ(sr->normalizedPosition().y, 1.0f);

  glm::vec2 rowCentre = Center(row);
  // Without inertia the content stays where the drag leaves it, so the offset can be compared with
  // the 200 pixels moved.
  sr->inertia = false;
  world.Click(rowCentre, rowCentre + glm::vec2(0, 200));  // a drag, not a click
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(crt->anchoredPosition().y, 200.0f, 0.5f);
  // The row has scrolled out of the view: touching its spot does not reach it.
  EXPECT_FALSE(eng::EventSystem::Contains(*row->GetComponent<eng::Graphic>(), Center(row)));

  // Normalised 1 is the top and 0 the bottom. The content is 1000 high and the view 300, which
  // leaves 700 to scroll.
  sr->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 700.0f);
  sr->Drag({0, 5000});  // never past the end
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 700.0f);
  sr->ScrollToTop();
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 0.0f);
  world.Click(Center(row), Center(row));
  EXPECT_EQ(clicks, 1);
  // With inertia the list glides on after a flick, slows down and stops.
  sr->inertia = true;
  // Both arguments are worked out before the press, so the target does not shift as the row moves
  // along with the drag.
  world.Click(Center(row), Center(row) + glm::vec2(0, 100));
  float released = crt->anchoredPosition().y;
  for (int i = 0; i < 300; ++i) world.app.Step();
  EXPECT_GT(crt->anchoredPosition().y, released);
  // The comparison with zero is exact: the glide has to end within the 300 frames, not just become
  // very slow.
  EXPECT_EQ(sr->velocity(), glm::vec2(0.0f));
}

TEST(UiToolkitTest, WorldCanvasIconIsHitWhereTheCameraSeesIt) {
  World world;
  glm::mat4 view = glm::lookAt(glm::vec3(0, 10, 10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  glm::mat4 proj = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
  eng::Canvas::SetWorldCamera(view, proj);
  auto* go = GameObject::Create("IconCanvas");
  go->AddComponent<eng::RectTransform>();
  auto* c = go->AddComponent<eng::Canvas>();
  c->renderMode = eng::Canvas::RenderMode::WorldSpace;
  c->worldSize = {100, 100};
  go->transform().SetLocalPosition({3, 0, 0});
  // A canvas of 100 units at scale 0.01 is one world unit wide. From a little over 14 units away
  // that is roughly 44 pixels, so the second raycast, 200 pixels to the side, is well clear of the
  // icon.
  go->transform().SetLocalScale(glm::vec3(0.01f));
  GameObject* icon = world.Box(go, "Icon", {0, 0}, {100, 100}, true);
  glm::vec4 clip = proj * view * glm::vec4(3, 0, 0, 1);
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps clip coordinates from -1..1 to pixels without flipping y, since screen y points up too.
  // The icon comes out at about (772, 360).
  glm::vec2 screen{(ndc.x * 0.5f + 0.5f) * 1280, (ndc.y * 0.5f + 0.5f) * 720};
  EXPECT_EQ(eng::EventSystem::Raycast(screen), icon);
  EXPECT_EQ(eng::EventSystem::Raycast(screen + glm::vec2(200, 0)), nullptr);
  // The camera is static and would otherwise stay set for the tests that follow.
  eng::Canvas::ClearWorldCamera();
}

TEST(UiToolkitTest, LineBreaksFollowEachScript) {
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  // Besides returning the line count, this checks that the font has a glyph for the whole text and
  // that the raster keeps within the wrap width.
  auto lines = [](const std::string& text, const char* font, int width) {
    eng::TextStyle style;
    style.font = eng::FontAsset::Get(font);
    style.pixelSize = 24;
    style.maxWidth = width;
    eng::RasterText r = eng::TextRasterizer::Render(text, style);
    EXPECT_TRUE(r.missing.empty()) << text;
    EXPECT_LE(r.width, width) << text;
    return r.lines;
  };
  EXPECT_EQ(lines("Build", "Default", 400), 1);
  EXPECT_GE(lines("Not enough solar power to upgrade this village", "Default", 200), 3);
  // Returns the lines themselves, for the checks where the place of the break matters and not just
  // the number of lines.
  auto wrap = [](const std::string& text, const char* font, int width) {
    eng::TextStyle style;
    style.font = eng::FontAsset::Get(font);
    style.pixelSize = 24;
    style.maxWidth = width;
    return eng::TextRasterizer::WrapLines(text, style);
  };
  // Latin breaks at spaces only.
  for (const auto& line : wrap("Not enough solar power to upgrade this village", "Default", 200))
    EXPECT_TRUE(line.find("solar") != std::string::npos || line.find("sol") == std::string::npos) << line;
  EXPECT_GE(lines("ゴールドが足りません。ショップへ移動しますか？", "Japanese", 150), 3);
  // CJK wraps between characters, but a closing mark never starts a line: with room for four
  // characters, "！" takes the fourth character down with it.
  EXPECT_EQ(wrap("金币不足！", "ChineseSimplified", 100), (std::vector<std::string>{"金币不", "足！"}));
  // Thai: a word longer than the line is cut between clusters, never before a mark.
  // Thai is shaped as Thai (HarfBuzz behind SDL_ttf), so tone marks sit above the vowels.
  eng::Log::ClearRecent();
  eng::TextStyle thaiStyle;
  thaiStyle.font = eng::FontAsset::Get("Thai");
  thaiStyle.pixelSize = 23;
  eng::TextRasterizer::Render("น้ำ", thaiStyle);
  // The recent log was emptied just before the render, so a match could not stem from an earlier
  // test.
  EXPECT_FALSE(eng::Log::RecentContains("does not know the script"));
  // There is no space in this text, so a second line can come only from cutting inside the word.
  const std::u32string thai = U"น้ำน้ำน้ำน้ำน้ำน้ำน้ำน้ำ";
  eng::TextStyle style;
  style.font = eng::FontAsset::Get("Thai");
  style.pixelSize = 24;
  style.maxWidth = 60;
  EXPECT_GE(eng::TextRasterizer::Render(eng::TextRasterizer::EncodeUtf8(thai), style).lines, 2);
  EXPECT_TRUE(eng::TextRasterizer::MissingGlyphs("ภาษาไทย", eng::FontAsset::Get("Thai")).empty());
  // The same text against a font without Thai shows that the check above can fail.
  EXPECT_FALSE(eng::TextRasterizer::MissingGlyphs("ภาษาไทย", eng::FontAsset::Get("Japanese")).empty());
  // The outline makes the raster larger by its width on each side.
  style.maxWidth = 0;
  glm::ivec2 plain = eng::TextRasterizer::Measure("Gold", style);
  style.outlinePixels = 3;
  glm::ivec2 outlined = eng::TextRasterizer::Measure("Gold", style);
  // An outline of 3 pixels adds 3 on two opposite sides, hence 6 to the width and 6 to the height.
  // Nothing else in the style changes between the two measurements.
  EXPECT_EQ(outlined - plain, glm::ivec2(6, 6));
}

TEST(UiToolkitTest, LayoutFileBuildsTheTreeAndHandsKeysToTheHook) {
  World world;
  std::vector<std::string> keys;
  // The hook takes over setting the text: what it passes to SetText is what the title shows later.
  // The brackets tell its text apart from the raw key.
  eng::UILayout::SetTextKeyHook([&](eng::Text& t, const std::string& key, bool outline) {
    keys.push_back(key + (outline ? "+outline" : ""));
    t.SetText("[" + key + "]");
  });
  GameObject* root = eng::UILayout::BuildFromString(R"(<layout>
    <node name="Root"><canvas sortingOrder="3"/>
      <node name="Panel" anchor="0.5,1" pivot="0.5,1" size="300,200" pos="0,-10">
        <canvasGroup alpha="0.5"/>
        <image color="#FF000080" radius="12" fill="0.25" fillMethod="vertical"/>
        <node name="Title" stretch="5,5,5,5"><text key="Pop_Quit" localOutline="true" align="left" valign="top"/></node>
        <node name="Hidden" active="false"><button interactable="false"/></node>
      </node>
    </node></layout>)");
  // The hook holds a reference to the local keys vector, so it must be gone before this test
  // returns.
  eng::UILayout::SetTextKeyHook(nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<eng::Canvas>()->sortingOrder, 3);
  GameObject* panel = root->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  auto* img = panel->GetComponent<eng::Image>();
  // The last two hex digits of the colour are the alpha, and 0x80 is 128.
  EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-6f);
  // The layout names no image type; giving a fill amount is what makes the image a filled one.
  EXPECT_EQ(img->type, eng::Image::Type::Filled);
  EXPECT_EQ(img->fillMethod, eng::Image::FillMethod::Vertical);
  EXPECT_FLOAT_EQ(panel->GetComponent<eng::CanvasGroup>()->alpha, 0.5f);
  auto* title = root->FindChild("Panel/Title")->GetComponent<eng::Text>();
  EXPECT_EQ(title->text(), "[Pop_Quit]");
  EXPECT_EQ(title->hAlign, eng::Text::HAlign::Left);
  EXPECT_EQ(keys, std::vector<std::string>{"Pop_Quit+outline"});
  // The title stretches over the 300 x 200 panel with 5 units off each side, which leaves 290 x
  // 190.
  EXPECT_EQ(title->rectTransform()->size(), glm::vec2(290, 190));
  GameObject* hidden = root->FindChild("Panel/Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(hidden->GetComponent<eng::Button>()->interactable);
  // The panel hangs 10 units below the top edge.
  auto q = eng::EventSystem::ScreenQuad(*img);
  // Anchor and pivot are both at the top, so the panel's top edge is at 720 - 10 = 710. A fill of
  // 0.25 does not shrink the quad.
  EXPECT_NEAR(q[2].y, 710.0f, 0.01f);
  // An element the builder does not know makes the whole build return null instead of being
  // skipped.
  EXPECT_EQ(eng::UILayout::BuildFromString("<layout><oops/></layout>"), nullptr);
}

}  // namespace
