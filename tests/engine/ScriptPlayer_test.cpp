/*
 * Plays text scripts of taps, drags, keys, wheel turns and pinches against a headless application
 * and checks what game code sees. ScriptRun parses a script and starts it on its application; each
 * Step then feeds the input due, and a Probe behaviour records that frame in g_seen, which the
 * tests search afterwards. Errors come in two stages: Parse rejects malformed lines, while missing
 * objects or points outside the window show up only during play. Both kinds of message begin with
 * the script's line number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ScriptPlayer.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using Kind = eng::ScriptPlayer::Command::Kind;

// What the input looked like on each frame, as a behaviour sees it.
struct Seen {
  int64_t frame;
  bool down, held, up;
  glm::vec2 mouse;
  float wheel;
  bool escape;
  bool touchScreen;
  std::vector<eng::Touch> touches;
};
// Shared by all runs and emptied when a ScriptRun is built. Pointers from FirstFrame point into
// it, so they go stale once another frame is recorded or another run begins.
std::vector<Seen> g_seen;

class Probe : public eng::Behaviour {
 public:
  void Update() override {
    g_seen.push_back(Seen{eng::Time::frameCount, eng::Input::GetMouseButtonDown(0), eng::Input::GetMouseButton(0),
                          eng::Input::GetMouseButtonUp(0), eng::Input::mousePosition(),
                          eng::Input::mouseScrollDelta().y, eng::Input::GetKeyDown(eng::Key::Escape),
                          eng::Input::touchSupported(), eng::Input::touches()});
  }
};

// Plays a script on a headless 1280x720 application until it quits (or 2000 frames).
struct ScriptRun {
  // Declared before script, so the application is still there when the player started on it is
  // destroyed.
  eng::Application app;
  eng::ScriptPlayer script;
  explicit ScriptRun(const std::string& text, bool quitAtEnd = true) {
    eng::Log::SetConsole(false);
    eng::Screen::Set(1280, 720, 1280, 720);
    g_seen.clear();
    eng::GameObject::Create("Probe")->AddComponent<Probe>();
    // EXPECT, because the ASSERT macros return from the function and can't be used in a
    // constructor.
    EXPECT_TRUE(script.Parse(text)) << script.error();
    script.Start(app, quitAtEnd);
  }
  // The limit keeps a script that never asks to quit from hanging the test; 2000 frames of 1/60 s
  // are about 33 s of play.
  void Play(int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !app.quitRequested(); ++i) app.Step();
  }
  // Takes a pointer to one of the bool fields, so a single loop serves presses, releases and keys.
  // Gives null when the flag was never set, which callers assert before using the result.
  const Seen* FirstFrame(bool Seen::*flag) const {
    for (const Seen& s : g_seen)
      if (s.*flag) return &s;
    return nullptr;
  }
};

TEST(ScriptPlayerTest, ReadsEveryCommandAndNamesTheLineOfABadOne) {
  eng::ScriptPlayer p;
  ASSERT_TRUE(
      p.Parse("# a comment\n\nwait 1.5\ntap 10 20   # trailing note\ntap UI_Canvas/Shop Button\n"
              "drag 1 2 3 4\ndrag 1 2 3 4 0\nwheel -3\nwheel 2 640 360\nKEY Back\nscreenshot out/a b.png\nquit\n"
              "pinch 640 360 100 300 0.2\n"))
      << p.error();
  const auto& c = p.commands();
  ASSERT_EQ(c.size(), 11u);
  EXPECT_EQ(c[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, Kind::TapPoint);
  EXPECT_EQ(c[1].from, glm::vec2(10, 20));
  // Two numbers make a point and a name makes an object; a wrong count of numbers, as in "tap 10"
  // below, is an error and not an object called "10".
  EXPECT_EQ(c[2].kind, Kind::TapObject);
  EXPECT_EQ(c[2].text, "UI_Canvas/Shop Button");  // names may hold blanks
  EXPECT_DOUBLE_EQ(c[3].seconds, 0.5);            // the default drag time
  EXPECT_DOUBLE_EQ(c[4].seconds, 0.0);
  EXPECT_EQ(c[5].notches, -3);
  EXPECT_FALSE(c[5].hasPoint);
  EXPECT_TRUE(c[6].hasPoint);
  // Command words may be in capitals, and Back is another name for Escape.
  EXPECT_EQ(c[7].key, eng::Key::Escape);
  EXPECT_EQ(c[8].text, "out/a b.png");
  EXPECT_EQ(c[9].kind, Kind::Quit);
  EXPECT_EQ(c[10].kind, Kind::Pinch);
  // A pinch keeps its two finger distances here, first and last, not a point.
  EXPECT_EQ(c[10].to, glm::vec2(100, 300));
  EXPECT_DOUBLE_EQ(c[10].seconds, 0.2);
  EXPECT_TRUE(p.takesScreenshots());

  // Each error is only the beginning of the expected message, so the wording after it can change
  // without breaking the test.
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"wait 1\njump 3", "script:2: unknown command 'jump'"},
      {"wait soon", "script:1: wait needs"},
      {"wait -1", "script:1: wait needs"},
      {"\n\ntap", "script:3: tap needs"},
      {"tap 10", "script:1: tap needs"},
      {"tap 10 20 30", "script:1: tap needs"},
      {"drag 1 2 3", "script:1: drag needs"},
      {"drag 1 2 3 4 -1", "script:1: drag needs a duration"},
      {"wheel 0", "script:1: wheel needs"},
      {"wheel 1.5", "script:1: wheel needs"},
      {"wheel 1 2", "script:1: wheel needs"},
      {"key", "script:1: key needs"},
      {"key hyperspace", "script:1: unknown key 'hyperspace'"},
      {"screenshot", "script:1: screenshot needs"},
      {"screenshot shot.jpg", "script:1: screenshot writes PNG"},
      {"quit now", "script:1: quit takes"},
      {"pinch 640 360 100", "script:1: pinch needs"},
      {"pinch 640 360 0 100", "script:1: pinch needs"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(p.Parse(b.text)) << b.text;
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(p.error().rfind(b.error, 0), 0u) << b.text << " -> " << p.error();
  }
  EXPECT_FALSE(p.Load("no/such/script.txt"));
  EXPECT_NE(p.error().find("cannot read"), std::string::npos);
}

TEST(ScriptPlayerTest, TapsAndKeysReachTheFrameAsPlatformEventsWould) {
  ScriptRun run("wait 0.5\ntap 100 20\nkey escape\n");
  run.Play();
  EXPECT_TRUE(run.script.finished());
  EXPECT_FALSE(run.script.failed());
  const Seen* down = run.FirstFrame(&Seen::down);
  const Seen* up = run.FirstFrame(&Seen::up);
  const Seen* esc = run.FirstFrame(&Seen::escape);
  ASSERT_TRUE(down && up && esc);
  // wait 0.5 s is 30 frames of 1/60 s; the press comes on the next frame, the release after it.
  EXPECT_EQ(down->frame, 31);
  EXPECT_EQ(up->frame, 32);
  // The key waits for the tap to finish: press in 31, release in 32, key in 33.
  EXPECT_EQ(esc->frame, 33);
  // Window pixels from the top-left become input pixels from the bottom-left.
  EXPECT_EQ(down->mouse, glm::vec2(100, 700));
  // 720 - 20 = 700; the release stays where the press was.
  EXPECT_EQ(up->mouse, glm::vec2(100, 700));
  EXPECT_TRUE(run.app.quitRequested());  // the run ends with the script
}

TEST(ScriptPlayerTest, DragsMoveOverTheirFramesAndWheelNotchesComeOneAFrame) {
  ScriptRun run("drag 100 100 400 100 0.25\nwheel -3 640 360\n");
  run.Play();
  ASSERT_TRUE(run.script.finished()) << run.script.error();
  std::vector<float> heldX;
  int wheelFrames = 0;
  for (const Seen& s : g_seen) {
    if (s.held) heldX.push_back(s.mouse.x);
    if (s.wheel != 0) {
      ++wheelFrames;
      // Three notches down arrive as three frames of -1, not as one frame of -3.
      EXPECT_EQ(s.wheel, -1.0f);
      EXPECT_EQ(s.mouse, glm::vec2(640, 360));
    }
  }
  // Held for the quarter second (15 frames and the first), moving steadily to the far point.
  ASSERT_GE(heldX.size(), 15u);
  EXPECT_LE(heldX.size(), 17u);
  // The press lands exactly on the starting point, before any movement.
  EXPECT_EQ(heldX.front(), 100.0f);
  for (std::size_t i = 1; i < heldX.size(); ++i) EXPECT_GE(heldX[i], heldX[i - 1]);
  const Seen* up = run.FirstFrame(&Seen::up);
  ASSERT_TRUE(up);
  // y = 100 from the top is 720 - 100 = 620 from the bottom.
  EXPECT_EQ(up->mouse, glm::vec2(400, 620));
  EXPECT_EQ(wheelFrames, 3);
}

TEST(ScriptPlayerTest, PinchesWithTwoFingersOnATouchScreenForItsLength) {
  // The wait after the pinch leaves frames with the fingers lifted, which the checks on
  // g_seen.back() need.
  ScriptRun run("pinch 640 360 100 300 0.25\nwait 0.1\n");
  run.Play();
  ASSERT_TRUE(run.script.finished()) << run.script.error();
  std::vector<float> apart;
  for (const Seen& s : g_seen) {
    if (s.touches.size() != 2) continue;
    EXPECT_TRUE(s.touchScreen);
    EXPECT_FLOAT_EQ(s.touches[0].position.y, 360.0f);
    // Both fingers stay at one height, so the distance is the difference in x, with finger 0 on
    // the left.
    apart.push_back(s.touches[1].position.x - s.touches[0].position.x);
    if (apart.size() == 1) EXPECT_EQ(s.touches[0].phase, eng::TouchPhase::Began);
  }
  ASSERT_GE(apart.size(), 15u);
  EXPECT_FLOAT_EQ(apart.front(), 100.0f);
  EXPECT_FLOAT_EQ(apart.back(), 300.0f);
  for (std::size_t i = 1; i < apart.size(); ++i) EXPECT_GE(apart[i], apart[i - 1]);
  // Lifted, and the device is a mouse one again.
  EXPECT_TRUE(g_seen.back().touches.empty());
  EXPECT_FALSE(g_seen.back().touchScreen);
}

TEST(ScriptPlayerTest, TapsAnInterfaceObjectThroughTheEventSystem) {
  // The script starts before its objects exist. That works because names are looked up when the
  // tap is reached, not when the script is parsed.
  ScriptRun run("wait 0.1\ntap Canvas/Ok\nwait 0.1\ntap Canvas/Hidden\nwait 5\n");
  eng::EventSystem::Ensure();
  auto* canvas = eng::GameObject::Create("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  // Makes a 200x80 button under the canvas, offset from its centre. The Image matters: an object
  // without a graphic can't be tapped, as "tap Probe" shows in the next test.
  auto box = [&](const char* name, glm::vec2 pos) {
    auto* go = eng::GameObject::Create(name, canvas);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {200, 80};
    rt->SetAnchoredPosition(pos);
    go->AddComponent<eng::Image>();
    return go->AddComponent<eng::Button>();
  };
  int clicks = 0;
  box("Ok", {300, -200})->onClick.AddListener([&] { ++clicks; });
  box("Hidden", {0, 0})->gameObject()->SetActive(false);
  run.Play();
  EXPECT_EQ(clicks, 1);
  const Seen* down = run.FirstFrame(&Seen::down);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->mouse.x, 640 + 300, 0.01f);  // the centre of the button
  EXPECT_NEAR(down->mouse.y, 360 - 200, 0.01f);
  // The inactive one stops the script at its line, and the run with it, long before "wait 5".
  EXPECT_TRUE(run.script.failed());
  EXPECT_EQ(run.script.error(), "script:4: object 'Canvas/Hidden' is inactive");
  EXPECT_TRUE(run.app.quitRequested());
  // Two waits of 0.1 s and a few frames for the tap stay well below 1 s; reaching the last wait's
  // end would take over 5 s.
  EXPECT_LT(eng::Time::unscaledTime, 1.0);
}

TEST(ScriptPlayerTest, FailuresAtPlayTimeNameTheLine) {
  // All of these parse, and ScriptRun expects them to; they fail only against the scene, the
  // window or the missing graphics. Valid x runs from 0 to 1279, so 1280 is already outside, and a
  // drag has its far end checked as well.
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"wait 0.1\ntap UI_Canvas/NoSuchButton", "script:2: no object 'UI_Canvas/NoSuchButton'"},
      {"tap Probe", "script:1: object 'Probe' is not an interface element (it has no graphic)"},
      {"tap 1280 10", "script:1: point (1280, 10) is outside the 1280x720 window"},
      {"drag 10 10 10 -1", "script:1: point (10, -1) is outside the 1280x720 window"},
      // Headless: nothing is drawn, so there is no frame to save.
      {"wait 0.1\n\nscreenshot never.png", "script:3: screenshot"},
  };
  for (const Case& c : cases) {
    ScriptRun run(c.script);
    run.Play();
    EXPECT_TRUE(run.script.failed()) << c.script;
    EXPECT_EQ(run.script.error().rfind(c.error, 0), 0u) << c.script << " -> " << run.script.error();
    EXPECT_TRUE(run.app.quitRequested());
  }
  // A failed screenshot must not leave a file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST(ScriptPlayerTest, KeepsRunningAfterTheScriptWhenAskedTo) {
  ScriptRun run("wait 0.1\n", false);
  // 30 frames are 0.5 s, well past the wait of 0.1 s. Play would run to its limit here, since
  // nothing asks to quit.
  for (int i = 0; i < 30; ++i) run.app.Step();
  EXPECT_TRUE(run.script.finished());
  EXPECT_FALSE(run.app.quitRequested());
}

}  // namespace
