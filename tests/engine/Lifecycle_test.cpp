#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PersistentSingleton.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/SingletonBehaviour.h"
#include "engine/Time.h"

namespace {

std::vector<std::string> g_calls;
bool g_recordFixed = false;  // most cases leave fixed steps out of the record

class Recorder : public eng::Behaviour {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void FixedUpdate() override {
    if (g_recordFixed) g_calls.push_back(tag_ + ".FixedUpdate");
  }
  void Update() override { g_calls.push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
  void OnApplicationFocus(bool f) override { g_calls.push_back(tag_ + ".Focus" + (f ? "1" : "0")); }
  void OnApplicationPause(bool p) override { g_calls.push_back(tag_ + ".Pause" + (p ? "1" : "0")); }
  void OnApplicationQuit() override { g_calls.push_back(tag_ + ".Quit"); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_recordFixed = false;
    eng::Log::SetConsole(false);
  }
  eng::Application app;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAtOnceStartBeforeFirstUpdateThenFrameOrder) {
  g_recordFixed = true;
  auto* go = eng::GameObject::Create("A");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  app.Step(0.02);
  EXPECT_EQ(g_calls, (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  app.Step(0.01);  // half a fixed step: no FixedUpdate
  EXPECT_EQ(g_calls, (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndDisabledDefersStart) {
  auto* go = eng::GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>("a");
  app.Step(0.016);
  EXPECT_TRUE(g_calls.empty());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  r->SetEnabled(false);
  app.Step(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.OnDisable"}));
  g_calls.clear();
  r->SetEnabled(true);
  app.Step(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyHappensAtFrameEndWithChildren) {
  auto* parent = eng::GameObject::Create("P");
  auto* child = eng::GameObject::Create("C", parent);
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  eng::Weak<eng::GameObject> weakChild(child);
  app.Step(0.016);
  g_calls.clear();

  struct Killer : eng::Behaviour {
    eng::GameObject* target;
    explicit Killer(eng::GameObject* t) : target(t) {}
    void Update() override { eng::GameObject::Destroy(target); }
  };
  eng::GameObject::Create("K")->AddComponent<Killer>(parent);
  app.Step(0.016);
  // Still updated in the frame of the Destroy call; torn down at its end.
  Calls expected{"p.Update",    "c.Update",    "p.LateUpdate", "c.LateUpdate",
                 "p.OnDisable", "p.OnDestroy", "c.OnDisable",  "c.OnDestroy"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_FALSE(weakChild);
  EXPECT_EQ(eng::GameObject::Find("P"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  auto* go = eng::GameObject::Create("A");
  eng::Weak<eng::GameObject> w(go);
  eng::GameObject::Destroy(go, 0.05f);
  app.Step(0.02);
  app.Step(0.02);
  EXPECT_TRUE(w);
  app.Step(0.02);
  EXPECT_FALSE(w);
}

TEST_F(LifecycleTest, FocusPauseAndQuitAreDelivered) {
  eng::GameObject::Create("A")->AddComponent<Recorder>("a");
  app.Step(0.016);
  g_calls.clear();
  app.SetFocus(false);
  app.SetPaused(true);
  app.Step(0.016);
  app.SetPaused(false);
  app.SetFocus(true);
  app.Step(0.016);
  app.Shutdown();
  Calls expected{"a.Focus0", "a.Pause1",     "a.Update", "a.LateUpdate", "a.Pause0",   "a.Focus1",
                 "a.Update", "a.LateUpdate", "a.Quit",   "a.OnDisable",  "a.OnDestroy"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, FixedStepAccumulatesOverUnevenFrames) {
  struct Counter : eng::Behaviour {
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      seenDelta = eng::Time::deltaTime;
    }
  };
  auto* c = eng::GameObject::Create("A")->AddComponent<Counter>();
  // 0.013 + 0.013 + 0.05 + 0.004 + 0.02 = 0.1 s of game time: exactly five steps.
  const double frames[] = {0.013, 0.013, 0.05, 0.004, 0.02};
  const int after[] = {0, 1, 3, 4, 5};
  for (int i = 0; i < 5; ++i) {
    app.Step(frames[i]);
    EXPECT_EQ(c->fixed, after[i]) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
  EXPECT_NEAR(eng::Time::fixedTime, 0.1, 1e-6);
  // Time scale slows the fixed steps with game time; a long hitch is capped.
  eng::Time::timeScale = 0.5f;
  app.Step(0.04);
  EXPECT_EQ(c->fixed, 6);
  eng::Time::timeScale = 1.0f;
  app.Step(5.0);
  EXPECT_EQ(c->fixed, 6 + 16);  // capped at maximumDeltaTime (1/3 s)
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime, 5.0f);
}

TEST_F(LifecycleTest, FindByPathAndHierarchy) {
  auto* canvas = eng::GameObject::Create("UI_Canvas");
  auto* anchor = eng::GameObject::Create("GoldAnchor", canvas);
  auto* text = eng::GameObject::Create("Text", anchor);
  EXPECT_EQ(eng::GameObject::Find("UI_Canvas/GoldAnchor"), anchor);
  EXPECT_EQ(eng::GameObject::Find("GoldAnchor/Text"), text);  // not from a root: anywhere
  EXPECT_EQ(eng::GameObject::Find("/GoldAnchor"), nullptr);   // leading slash: roots only
  EXPECT_EQ(canvas->FindChild("GoldAnchor/Text"), text);
  EXPECT_EQ(eng::GameObject::Find("UI_Canvas/Missing"), nullptr);
  EXPECT_EQ(text->Path(), "UI_Canvas/GoldAnchor/Text");
  anchor->SetActive(false);
  EXPECT_FALSE(text->activeInHierarchy());
  EXPECT_EQ(eng::GameObject::Find("UI_Canvas/GoldAnchor"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("UI_Canvas/GoldAnchor", true), anchor);
  EXPECT_EQ(canvas->FindChild("GoldAnchor"), anchor);  // children are found even when inactive
}

TEST_F(LifecycleTest, WorldTransformsFollowParents) {
  auto* parent = eng::GameObject::Create("P");
  auto* child = eng::GameObject::Create("C", parent);
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale(glm::vec3(2.0f));
  child->transform().SetLocalPosition({0, 0, 1});
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 12.0f, 1e-4);  // +z turned by 90 degrees about y is +x, doubled
  EXPECT_NEAR(p.z, 0.0f, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().y, 90.0f, 1e-3);
  child->SetParent(nullptr);  // keeps its world placement
  EXPECT_NEAR(child->transform().localPosition().x, 12.0f, 1e-4);
  EXPECT_NEAR(child->transform().localScale().x, 2.0f, 1e-4);
  child->transform().SetLocalEulerAngles({30, 200, 10});
  glm::vec3 e = child->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

class Manager : public eng::SingletonBehaviour<Manager> {};
class AppWide : public eng::PersistentSingleton<AppWide> {
 public:
  void Awake() override { g_calls.push_back("AppWide.Awake"); }
};

TEST_F(LifecycleTest, SceneChangeKeepsSurvivorsAndSingletonsFollowTheirScenes) {
  eng::SceneRegistry::Register("Scenes/00_CIScene", [](eng::Scene&) {
    eng::GameObject::Create("EgyptManager")->AddComponent<AppWide>();
    eng::GameObject::Create("Title")->AddComponent<Recorder>("title");
  });
  eng::SceneRegistry::Register("Scenes/01_GameScene",
                               [](eng::Scene&) { eng::GameObject::Create("GameManager")->AddComponent<Manager>(); });
  ASSERT_TRUE(eng::SceneManager::LoadScene("Scenes/00_CIScene"));  // outside a frame: at once
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Scenes/00_CIScene");
  AppWide* first = AppWide::Instance;
  ASSERT_NE(first, nullptr);
  app.Step(0.016);

  // Asked for during a frame: the rest of that frame still runs in the old scene.
  struct Loader : eng::Behaviour {
    std::string sceneSeen;
    void Update() override { eng::SceneManager::LoadScene("Scenes/01_GameScene"); }
    void LateUpdate() override { sceneSeen = eng::SceneManager::ActiveSceneName(); }
  };
  auto* loader = eng::GameObject::Create("Loader")->AddComponent<Loader>();
  eng::GameObject::DontDestroyOnLoad(loader->gameObject());
  app.Step(0.016);
  EXPECT_EQ(loader->sceneSeen, "Scenes/00_CIScene");
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Scenes/01_GameScene");
  eng::GameObject::Destroy(loader->gameObject());
  app.Step(0.016);
  EXPECT_EQ(eng::GameObject::Find("Title"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("EgyptManager")->GetComponent<AppWide>(), first);
  ASSERT_NE(Manager::Instance, nullptr);

  // Loading the title scene again: its second manager copy is rejected before Awake.
  g_calls.clear();
  eng::SceneManager::LoadScene("Scenes/00_CIScene");
  app.Step(0.016);
  EXPECT_EQ(Manager::Instance, nullptr);
  EXPECT_EQ(AppWide::Instance, first);
  app.Step(0.016);
  int managers = 0;
  for (auto* s : {eng::SceneManager::GetActiveScene(), &app.persistentScene()})
    for (auto* root : s->GetRootGameObjects())
      if (root->name() == "EgyptManager") ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "AppWide.Awake"), 0);
  EXPECT_FALSE(eng::SceneManager::LoadScene("Scenes/Nowhere"));
  EXPECT_TRUE(eng::Log::RecentContains("Scenes/Nowhere"));
}

TEST_F(LifecycleTest, SceneBuilderSetsFieldsBeforeAwakeAndAllObjectsExistFirst) {
  struct Panel : eng::Behaviour {
    int size = 0;
    int sizeAtAwake = -1;
    bool sawOther = false;
    void Awake() override {
      sizeAtAwake = size;
      sawOther = eng::GameObject::Find("Later") != nullptr;
    }
  };
  Panel* panel = nullptr;
  eng::SceneRegistry::Register("S", [&panel](eng::Scene&) {
    panel = eng::GameObject::Create("Panel")->AddComponent<Panel>();
    panel->size = 7;
    eng::GameObject::Create("Later");
  });
  eng::SceneManager::LoadScene("S");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->sizeAtAwake, 7);
  EXPECT_TRUE(panel->sawOther);
}

// What a builder must not rely on: the managers it creates have no Instance until it returns.
// (A builder that wired one manager to another through Instance wired nothing.)
struct Router : eng::SingletonBehaviour<Router> {};
struct Conductor : eng::SingletonBehaviour<Conductor> {
  Router* routerAtAwake = nullptr;
  Router* routerAtStart = nullptr;
  void Awake() override { routerAtAwake = Router::Instance; }
  void Start() override { routerAtStart = Router::Instance; }
};

TEST_F(LifecycleTest, InABuilderNoInstanceOfTheNewSceneExistsYetButAllDoBeforeTheFirstStart) {
  bool routerDuringBuild = true;
  eng::SceneRegistry::Register("S", [&](eng::Scene&) {
    eng::GameObject::Create("Router")->AddComponent<Router>();
    routerDuringBuild = Router::Instance != nullptr;
    eng::GameObject::Create("Conductor")->AddComponent<Conductor>();
  });
  eng::SceneManager::LoadScene("S");
  EXPECT_FALSE(routerDuringBuild);
  ASSERT_NE(Conductor::Instance, nullptr);
  EXPECT_NE(Conductor::Instance->routerAtAwake, nullptr);  // created earlier in the batch
  app.Step();
  EXPECT_EQ(Conductor::Instance->routerAtStart, Router::Instance);
}

TEST_F(LifecycleTest, LoadAskedForWhileBuildingWaitsAndStartupIsMeasured) {
  eng::SceneRegistry::Register("Title", [](eng::Scene&) {
    eng::GameObject::Create("T");
    eng::SceneManager::LoadScene("Game");  // not in the middle of building this one
  });
  eng::SceneRegistry::Register("Game", [](eng::Scene&) { eng::GameObject::Create("G"); });
  app.MarkStartupScene("Game");
  eng::SceneManager::LoadScene("Title");
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Title");
  EXPECT_NE(eng::GameObject::Find("T"), nullptr);
  app.Step(0.016);  // the load happens at this frame's end
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Game");
  EXPECT_LT(app.startupMs(), 0);  // not until the game scene has had a frame
  app.Step(0.016);
  EXPECT_GE(app.startupMs(), 0);
  EXPECT_EQ(app.framesRun(), 2);
  app.Shutdown();
  EXPECT_TRUE(eng::Log::RecentContains("startup ms: "));
  EXPECT_TRUE(eng::Log::RecentContains("logic ms per frame: "));
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressOverFrames) {
  eng::SceneRegistry::Register("Next", [](eng::Scene&) { eng::GameObject::Create("X"); });
  auto op = eng::SceneManager::LoadSceneAsync("Next", 4);
  ASSERT_TRUE(op);
  std::vector<float> progress;
  for (int i = 0; i < 4; ++i) {
    app.Step(0.016);
    progress.push_back(op->progress);
  }
  const float expected[] = {0.225f, 0.45f, 0.675f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6) << i;
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(eng::GameObject::Find("X"), nullptr);

  auto held = eng::SceneManager::LoadSceneAsync("Next", 1);
  held->allowSceneActivation = false;
  app.Step(0.016);
  app.Step(0.016);
  EXPECT_FLOAT_EQ(held->progress, 0.9f);
  EXPECT_FALSE(held->isDone);
  held->allowSceneActivation = true;
  app.Step(0.016);
  EXPECT_TRUE(held->isDone);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : eng::Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  eng::GameObject::Create("T")->AddComponent<Thrower>();
  eng::GameObject::Create("A")->AddComponent<Recorder>("a");
  const std::size_t errorsBefore = eng::Log::ErrorCount();
  app.Step(0.016);
  EXPECT_TRUE(eng::Log::RecentContains("boom"));
  // Counted as an error line, which is what makes a run with --fail-on-error-log fail.
  EXPECT_EQ(eng::Log::ErrorCount(), errorsBefore + 1);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.Update"), g_calls.end());
}

TEST_F(LifecycleTest, MainThreadWorkRunsAtNextFrameStart) {
  int ran = 0;
  std::thread([&] { eng::MainThread::Post([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  app.Step(0.016);
  EXPECT_EQ(ran, 1);
}

// The loop passes by what a class leaves as it is and looks for Start only where something
// changed; none of that may change who gets called, or in which order.
TEST_F(LifecycleTest, StartsKeepCreationOrderHoweverTheirObjectsWakeOrWait) {
  // A class without frame hooks, seen idle once, beside recorders made inactive or disabled
  // before and after it.
  struct Quiet : eng::Behaviour {};
  eng::GameObject::Create("Q1")->AddComponent<Quiet>();
  auto* a = eng::GameObject::Create("A");
  a->SetActive(false);
  a->AddComponent<Recorder>("a");
  auto* b = eng::GameObject::Create("B");
  b->SetActive(false);
  b->AddComponent<Recorder>("b");
  auto* c = eng::GameObject::Create("C")->AddComponent<Recorder>("c");
  c->SetEnabled(false);
  for (int i = 0; i < 3; ++i) app.Step(0.016);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable", "c.OnDisable"}));  // nothing started
  eng::GameObject::Create("Q2")->AddComponent<Quiet>();                 // a later instance of the idle class

  // Woken out of order in one frame: they start in the order they were made.
  b->SetActive(true);
  a->SetActive(true);
  c->SetEnabled(true);
  g_calls.clear();
  app.Step(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                            "b.LateUpdate", "c.LateUpdate"}));

  // Woken by a Start: one made after the waking one starts in the same pass, one made before it
  // in the next pass, and both before the frame's first Update.
  struct Waker : eng::Behaviour {
    eng::GameObject* wake[2] = {};
    void Start() override {
      g_calls.push_back("w.Start");
      for (eng::GameObject* g : wake) g->SetActive(true);
    }
  };
  auto* early = eng::GameObject::Create("Early");
  early->SetActive(false);
  early->AddComponent<Recorder>("early");
  auto* waker = eng::GameObject::Create("W")->AddComponent<Waker>();
  auto* late = eng::GameObject::Create("Late");
  late->SetActive(false);
  late->AddComponent<Recorder>("late");
  waker->wake[0] = late;
  waker->wake[1] = early;
  g_calls.clear();
  app.Step(0.016);
  const Calls starts(g_calls.begin(), g_calls.begin() + 6);
  EXPECT_EQ(starts, (Calls{"w.Start", "late.Awake", "late.OnEnable", "early.Awake", "early.OnEnable", "late.Start"}));
  ASSERT_GT(g_calls.size(), 7u);
  EXPECT_EQ(g_calls[6], "early.Start");
  EXPECT_EQ(g_calls[7], "a.Update");

  // Deactivated and back: no second Start, the frame hooks run again.
  a->SetActive(false);
  a->SetActive(true);
  g_calls.clear();
  app.Step(0.016);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 1);
}

}  // namespace
