/*
 * Drives the game: Run repeats Step until a quit is asked for, then Shutdown takes everything
 * down. Step brings time and input up to date, runs the behaviours' hooks, draws if the frame is
 * wanted, and leaves queued destruction and scene loads to EndOfFrame. Behaviours stand in one
 * registry, behaviours_, and the hook lists hold indexes into it. A removed behaviour leaves a
 * null hole, so loops by index stay valid while callbacks run; Compact closes the holes once those
 * loops are over. Callbacks may create or destroy things as they run, so queues are moved out or
 * walked by index.
 */
#include "engine/Application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include <sys/resource.h>

#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"
#include "engine/ShaderProgram.h"
#include "engine/SteadyClock.h"
#include "engine/Time.h"
#include "engine/ui/TextRasterizer.h"

namespace eng {

namespace {

// The frame hooks each class is known to leave as they are, learnt from its first instance called:
// the hook is the class's, so every other instance of it has nothing there either.
std::unordered_map<std::type_index, unsigned char>& IdleHooksByType() {
  static std::unordered_map<std::type_index, unsigned char> known;
  return known;
}

// A class not seen yet gives 0, no hook known to be idle, so its hooks are called until they prove
// otherwise.
unsigned char IdleHooksOf(const Behaviour& b) {
  auto& known = IdleHooksByType();
  auto it = known.find(std::type_index(typeid(b)));
  return it == known.end() ? 0 : it->second;
}

std::atomic<Application*> g_current{nullptr};

// Ctrl+C or a polite kill ends the run like closing the window: OnApplicationQuit runs, and
// the game saves.
volatile std::sig_atomic_t g_quitSignal = 0;
// Sets a flag and nothing more, since hardly anything else is allowed inside a signal handler; Run
// looks at the flag before each frame.
extern "C" void OnQuitSignal(int) { g_quitSignal = 1; }

// Fallback for the start-up figure when the system's record of the process start is missing.
const auto g_staticStart = std::chrono::steady_clock::now();

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Ms(double v, int digits = 4) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

Application* Application::Current() { return g_current.load(std::memory_order_acquire); }

double Application::ProcessUptimeMs() {
  // Counted from static initialisation, just after the loader mapped the libraries: the
  // system's own record of the process start is only kept to 10 ms.
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now() - g_staticStart).count();
}

double Application::ProcessCpuSeconds() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
  // User and system time together, whole seconds plus microseconds: 1 s and 500,000 us give 1.5.
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Application::PeakResidentMiB() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// These free functions do nothing when no application is current, so callers need no check of
// their own.
void KeepFullRate() {
  if (Application* app = Application::Current()) app->KeepFullRate();
}
void RequestRedraw() {
  if (Application* app = Application::Current()) app->RequestRedraw();
}
void RequestOverlayRedraw() {
  if (Application* app = Application::Current()) app->RequestOverlayRedraw();
}

// Pacing needs an idle rate and real time; with a fixed frame step it is off. Members are
// initialised in the order of their declaration, so config_ must be declared before pacing_, and
// pacing_ before pacer_.
Application::Application(AppConfig config)
    : config_(std::move(config)),
      pacing_(config_.idleFps > 0.0 && config_.frameStep <= 0.0),
      pacer_(pacing_ ? config_.idleFps : 0.0) {
  // The application that was current until now is remembered and put back by the destructor, so
  // one can be made while another exists.
  previous_ = g_current.exchange(this);
  static std::atomic<uint64_t> made{0};
  serial_ = ++made;
  pacer_.SetRest(config_.restAfterSeconds, config_.restFps);
  Time::Reset();
  Screen::Set(config_.width, config_.height, config_.width, config_.height);
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  // Three sources of time: a clock handed in, which is not owned here; a manual clock that Step
  // moves on by the frame's seconds; or the steady clock. frameClock_ is set in the second case
  // alone, which is how Step knows whether to advance it.
  if (config_.clock) {
    clock_ = config_.clock;
  } else if (config_.frameStep > 0) {
    auto frame = std::make_unique<ManualClock>();
    frameClock_ = frame.get();
    ownClock_ = std::move(frame);
    clock_ = frameClock_;
  } else {
    ownClock_ = std::make_unique<SteadyClock>();
    clock_ = ownClock_.get();
  }
  clockStart_ = clock_->NowSeconds();
}

Application::~Application() {
  Shutdown();
  Application* self = this;
  // Puts the earlier application back only if this one is still current, so a newer one keeps its
  // place.
  g_current.compare_exchange_strong(self, previous_);
}

bool Application::Init() {
  // A repeated call reports how things stand and does not try again: after a failed start, or
  // after Shutdown, backend_ is null and the answer stays false.
  if (initialised_) return backend_ != nullptr;
  initialised_ = true;
  if (config_.video == AppConfig::Video::None)
    backend_ = std::make_unique<HeadlessBackend>();
  else
    backend_ = std::make_unique<SdlBackend>();
  if (!backend_->Init(config_)) {
    Log::Error("could not start the " + backend_->Name() + " back end");
    backend_.reset();
    return false;
  }
  return true;
}

bool Application::hasGraphics() const { return backend_ && backend_->HasGraphics(); }
std::string Application::backendName() const { return backend_ ? backend_->Name() : "none"; }
int Application::msaaSamples() const { return backend_ ? backend_->Samples() : 0; }
bool Application::smoothsEdges() const { return backend_ && backend_->SmoothsEdges(); }

// Only a flag: the frame under way runs to its end, and when Quit comes before Step, as in Run,
// one last frame follows.
void Application::Quit() { quitRequested_ = true; }

// Focus and pause are only noted here. DeliverLifecycle compares them with what was last
// delivered, so a change undone before the next frame is not heard of.
void Application::SetFocus(bool hasFocus) { focus_ = hasFocus; }
void Application::SetPaused(bool paused) { paused_ = paused; }

void Application::AddRenderer(Renderer* renderer, int order) {
  if (!renderer) return;
  // Adding a renderer again moves it to its new order instead of having it drawn twice. The stable
  // sort keeps those of equal order in the order they were added.
  RemoveRenderer(renderer);
  renderers_.emplace_back(order, renderer);
  std::stable_sort(renderers_.begin(), renderers_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The announcement in Step is made once, so a renderer added after it is told here.
  if (graphicsAnnounced_) renderer->OnGraphicsReady();
}

void Application::RemoveRenderer(Renderer* renderer) {
  renderers_.erase(
      std::remove_if(renderers_.begin(), renderers_.end(), [renderer](const auto& r) { return r.second == renderer; }),
      renderers_.end());
}

// ---- behaviours ---------------------------------------------------------------------------

void Application::Invoke(Behaviour* b, void (Behaviour::*fn)()) {
  // An exception ends this one callback: it is logged, and the other behaviours and the rest of
  // the frame go on.
  try {
    (b->*fn)();
  } catch (const std::exception& e) {
    Log::Error("exception in a callback of '" + b->name() + "': " + e.what());
  } catch (...) {
    Log::Error("unknown exception in a callback of '" + b->name() + "'");
  }
}

void Application::InvokeBool(Behaviour* b, void (Behaviour::*fn)(bool), bool value) {
  try {
    (b->*fn)(value);
  } catch (const std::exception& e) {
    Log::Error("exception in a callback of '" + b->name() + "': " + e.what());
  } catch (...) {
    Log::Error("unknown exception in a callback of '" + b->name() + "'");
  }
}

void Application::Register(Behaviour* b) {
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  // An instance of a class already known starts with its idle flags set. It still enters the fresh
  // hook lists below, and RunHook drops it there; stale lists are rebuilt from the registry
  // anyway.
  b->idleHooks_ |= IdleHooksOf(*b);
  for (HookList& list : hookLists_)
    if (!list.stale) list.slots.push_back(b->registryIndex_);
}

void Application::Unregister(Behaviour* b) {
  if (b->registryIndex_ < behaviours_.size() && behaviours_[b->registryIndex_] == b) {
    // Left as a hole, not erased: a loop over the registry may be running, and erasing would shift
    // the indexes the hook lists hold.
    behaviours_[b->registryIndex_] = nullptr;
    ++holes_;
  }
  if (b->queuedStart_ && b->pendingIndex_ < pendingStart_.size() && pendingStart_[b->pendingIndex_] == b)
    pendingStart_[b->pendingIndex_] = nullptr;
  b->queuedStart_ = false;
}

// Brings a behaviour to life: OnEngineCreate may refuse it, then Awake and OnEnable run, with
// Start left to RunStarts. Within an awake batch it is only put on the list, so that a scene is
// fully built before the first Awake runs. Calling this again for one already woken, rejected or
// being destroyed does nothing.
void Application::Awaken(Behaviour* b) {
  if (b->awoken_ || b->rejected_ || b->destroying_) return;
  if (awakeBatch_ > 0) {
    pendingAwake_.push_back(Weak<Behaviour>(b));
    return;
  }
  if (!b->OnEngineCreate()) {
    b->rejected_ = true;
    b->enabled_ = false;
    // A refusal takes the whole game object with it, not just this behaviour, at the end of the
    // frame.
    QueueDestroy(b->gameObject(), 0.0f);
    return;
  }
  b->awoken_ = true;
  // QueueStart turns away a behaviour not yet awoken, so the flag is set first. Queued ahead of
  // Awake, this one stands before those its Awake creates.
  QueueStart(b);
  Invoke(b, &Behaviour::Awake);
  // Checked after Awake, which may have disabled the behaviour, switched its object off or
  // destroyed it.
  if (b->enabled_ && !b->destroying_ && b->owner_->activeInHierarchy()) Invoke(b, &Behaviour::OnEnable);
}

void Application::EndAwakeBatch() {
  // Batches nest, and only the end of the outermost goes on. The count is then already zero, so
  // Awaken wakes the behaviours below instead of listing them again.
  if (awakeBatch_ <= 0 || --awakeBatch_ > 0) return;
  // Awake may create more behaviours; they join the end of the list.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Behaviour* b = pendingAwake_[i].Get();
    if (b && !b->awoken_ && b->owner_->activeInHierarchy()) Awaken(b);
  }
  pendingAwake_.clear();
}

void Application::QueueStart(Behaviour* b) {
  // These tests make a repeated call harmless: a behaviour stands in the queue at most once and is
  // not queued again after its Start.
  if (!b || b->started_ || b->queuedStart_ || !b->awoken_ || b->destroying_) return;
  // Kept in registration order; RunStarts sorts it when one came out of that order.
  if (!pendingStart_.empty() && pendingStart_.back() && pendingStart_.back()->registryIndex_ > b->registryIndex_)
    pendingUnsorted_ = true;
  b->queuedStart_ = true;
  b->pendingIndex_ = pendingStart_.size();
  pendingStart_.push_back(b);
}

void Application::RunStarts() {
  if (pendingStart_.empty()) return;
  if (pendingUnsorted_) {
    // The holes go first, since the comparison reads through each pointer.
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
    std::stable_sort(pendingStart_.begin(), pendingStart_.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->registryIndex_ < b->registryIndex_; });
    // Unregister finds its slot through pendingIndex_, so the index must follow each move.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->pendingIndex_ = i;
    pendingUnsorted_ = false;
  }
  // One pass in registration order, as if every behaviour yet to start stood at its place: one
  // that becomes startable during a Start joins the pass when it stands ahead of the pass's
  // place, and waits for the next pass when it stands behind.
  const std::size_t before = pendingStart_.size();
  using Late = std::pair<std::size_t, std::size_t>;  // registry index, slot in the pending list
  std::vector<Late> late;                            // a min-heap on the registry index
  // i walks the entries queued before the pass, seen those added since, and reached is the
  // registry index last taken. With 2, 5 and 9 queued, suppose the Start of 5 makes 3 and 7
  // startable: 7 goes onto the heap and runs before 9, while 3 lies behind 5 and stays for the
  // next pass.
  std::size_t i = 0, seen = before, reached = 0;
  for (;;) {
    for (; seen < pendingStart_.size(); ++seen) {
      const Behaviour* n = pendingStart_[seen];
      if (!n) continue;
      if (n->registryIndex_ < reached) {
        pendingUnsorted_ = true;
      } else {
        late.emplace_back(n->registryIndex_, seen);
        std::push_heap(late.begin(), late.end(), std::greater<>());
      }
    }
    while (i < before && !pendingStart_[i]) ++i;
    // Entries whose behaviour was unregistered while they waited have a null slot and are dropped
    // here.
    while (!late.empty() && !pendingStart_[late.front().second]) {
      std::pop_heap(late.begin(), late.end(), std::greater<>());
      late.pop_back();
    }
    std::size_t slot;
    // A merge of two ordered sources: whichever of the queue and the heap has the lower registry
    // index goes next.
    if (i < before && (late.empty() || pendingStart_[i]->registryIndex_ < late.front().first)) {
      slot = i++;
    } else if (!late.empty()) {
      slot = late.front().second;
      std::pop_heap(late.begin(), late.end(), std::greater<>());
      late.pop_back();
    } else {
      break;
    }
    Behaviour* b = pendingStart_[slot];
    reached = b->registryIndex_;
    // Started, or dropped until the next awakening, enable or activation queues it again.
    pendingStart_[slot] = nullptr;
    b->queuedStart_ = false;
    if (b->awoken_ && b->enabled_ && !b->destroying_ && b->owner_->activeInHierarchy()) {
      // Set before the call, so that QueueStart refuses this behaviour if its own Start disables
      // and enables it again.
      b->started_ = true;
      Invoke(b, &Behaviour::Start);
    }
  }
  // What is left waits for the next pass: it is moved to the front of the list in its present
  // order, with the indexes kept in step.
  std::size_t w = 0;
  for (std::size_t r = 0; r < pendingStart_.size(); ++r) {
    Behaviour* b = pendingStart_[r];
    if (!b) continue;
    b->pendingIndex_ = w;
    pendingStart_[w++] = b;
  }
  pendingStart_.resize(w);
}

// Spends the game time Step has gathered in whole fixed steps and keeps the rest. With a step of
// 0.02, a frame of 0.05 runs FixedUpdate twice and leaves 0.01 for the next frame.
void Application::FixedSteps() {
  const double fixed = Time::fixedDeltaTime;
  if (fixed <= 0) return;
  const float frameDelta = Time::deltaTime;
  // At most 1000 steps in one frame; time beyond that stays in the accumulator.
  int steps = 0;
  // A small tolerance so 0.01 + 0.01 counts as one 0.02 step despite float rounding.
  while (fixedAccumulator_ + 1e-6 >= fixed && steps < 1000) {
    fixedAccumulator_ -= fixed;
    // The tolerance can let a step begin a hair early, which would leave a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    Time::fixedTime += fixed;
    Time::inFixedTimeStep = true;
    // FixedUpdate reads the fixed step as deltaTime; the frame's own value is put back after the
    // loop.
    Time::deltaTime = Time::fixedDeltaTime;
    RunHook(hookLists_[0], Behaviour::kIdleFixedUpdate, &Behaviour::FixedUpdate);
    Time::inFixedTimeStep = false;
    ++steps;
  }
  Time::deltaTime = frameDelta;
}

// Calls one frame hook on the behaviours that are started, enabled and active, in registry order.
// A flag found in idleHooks_ after a call means the class has nothing in that hook, so its
// instances are left out of the list from the next rebuild on. The list holds registry indexes,
// which is why Compact has to mark it stale.
void Application::RunHook(HookList& list, unsigned char idleFlag, void (Behaviour::*fn)()) {
  if (list.stale) {
    // After a class was found idle the registry learns it once; a plain rebuild only reads flags.
    const bool learnt = list.learnt != idleTypesLearnt_;
    list.learnt = idleTypesLearnt_;
    list.slots.clear();
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (!b) continue;
      if (learnt) b->idleHooks_ |= IdleHooksOf(*b);
      if (!(b->idleHooks_ & idleFlag)) list.slots.push_back(i);
    }
    list.stale = false;
  }
  // Behaviours registered by the callbacks wait for the next frame, as they always have.
  const std::size_t n = list.slots.size();
  // Dead entries are only noted during the loop and removed after it, so that positions in the
  // list hold still while callbacks run.
  bool prune = false;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t slot = list.slots[k];
    Behaviour* b = slot < behaviours_.size() ? behaviours_[slot] : nullptr;
    if (!b || (b->idleHooks_ & idleFlag)) {
      prune = true;
      continue;
    }
    if (b->started_ && b->enabled_ && !b->destroying_ && b->owner_->activeInHierarchy()) {
      Invoke(b, fn);
      // The callback may have had b torn down, so the registry is asked whether b still stands
      // there before its flags are read.
      if (slot < behaviours_.size() && behaviours_[slot] == b && (b->idleHooks_ & idleFlag)) {
        prune = true;
        unsigned char& known = IdleHooksByType()[std::type_index(typeid(*b))];
        if (!(known & idleFlag)) {
          known |= idleFlag;
          ++idleTypesLearnt_;
          // The other lists must pick up the new knowledge too. This pass keeps going over the old
          // slots, and the rebuild at each list's next use leaves the idle ones out.
          for (HookList& l : hookLists_) l.stale = true;
        }
      }
    }
  }
  // A list marked stale during the loop is rebuilt at its next use, so pruning it here would be
  // wasted work.
  if (prune && !list.stale)
    list.slots.erase(std::remove_if(list.slots.begin(), list.slots.end(),
                                    [&](std::size_t slot) {
                                      return slot >= behaviours_.size() || !behaviours_[slot] ||
                                             (behaviours_[slot]->idleHooks_ & idleFlag);
                                    }),
                     list.slots.end());
}

void Application::DeliverLifecycle() {
  auto send = [this](void (Behaviour::*fn)(bool), bool value) {
    // The count is fixed first: behaviours registered by these callbacks do not get this message.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->awoken_ && !b->destroying_ && b->owner_->activeInHierarchy()) InvokeBool(b, fn, value);
    }
  };
  // Both changes are worked out before any callback runs, as one may call SetFocus or SetPaused.
  const bool focusChanged = focus_ != deliveredFocus_;
  const bool pauseChanged = paused_ != deliveredPaused_;
  // Going away: focus is lost before the pause; coming back: the pause ends before focus returns.
  if (pauseChanged && !paused_) {
    // Noted as delivered before the callbacks, so a change one of them makes shows up as new in
    // the next frame.
    deliveredPaused_ = paused_;
    send(&Behaviour::OnApplicationPause, false);
  }
  if (focusChanged) {
    deliveredFocus_ = focus_;
    send(&Behaviour::OnApplicationFocus, focus_);
  }
  if (pauseChanged && paused_) {
    deliveredPaused_ = paused_;
    send(&Behaviour::OnApplicationPause, true);
  }
}

// ---- destroying -----------------------------------------------------------------------------

void Application::QueueDestroy(GameObject* object, float delay) {
  if (!object || object->destroying_) return;
  // -1 stands for the end of this frame. A delay of 2 asked for at game time 10 gives 12, and the
  // object goes at the end of the first frame whose time has reached 12. Only an undelayed request
  // marks the object as pending.
  const double at = delay > 0 ? Time::time + delay : -1.0;
  if (at < 0) object->destroyPending_ = true;
  destroyQueue_.push_back(PendingDestroy{Weak<GameObject>(object), at});
}

void Application::QueueDestroy(Behaviour* b) {
  if (!b || b->destroying_) return;
  destroyBehaviours_.push_back(Weak<Behaviour>(b));
}

// Ends a behaviour's life but does not delete it; the callers do that afterwards. OnDisable goes
// only to one that was enabled and active, OnDestroy only to one that was awoken, and a rejected
// one gets neither.
void Application::TearDownBehaviour(Behaviour* b) {
  if (b->destroying_) return;
  const bool wasEnabled = b->awoken_ && b->enabled_ && b->owner_->activeInHierarchy();
  // Set before the callbacks, so that a destroy asked for inside them does not start a second
  // teardown.
  b->destroying_ = true;
  if (!b->rejected_) {
    if (wasEnabled) Invoke(b, &Behaviour::OnDisable);
    if (b->awoken_) Invoke(b, &Behaviour::OnDestroy);
    b->OnEngineDestroy();
  }
  // After the callbacks, so that routines and tweens started during OnDestroy are stopped as well.
  routines_.StopAll(b);
  tweens_.Kill(b, false);
  Unregister(b);
}

// Runs the teardown from the top down: the object's own behaviours first, then its children.
// Nothing is deleted yet, so callbacks can still reach the objects around them. The loops go by
// index because a callback may add to the lists.
void Application::TearDown(GameObject* object) {
  if (object->destroying_) return;
  object->destroyPending_ = true;
  for (std::size_t i = 0; i < object->components_.size(); ++i) TearDownBehaviour(object->components_[i].get());
  object->destroying_ = true;
  for (std::size_t i = 0; i < object->children_.size(); ++i) TearDown(object->children_[i].get());
  tweens_.Kill(object, false);
}

void Application::DestroyNow(GameObject* object) {
  if (object->destroying_) return;
  TearDown(object);
  // Taken out of its owner's list only after the teardown, because the callbacks may have changed
  // that list or moved the object.
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = object->parent_) {
    auto& siblings = parent->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == object) {
        owned = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else if (object->scene_) {
    owned = object->scene_->TakeRoot(object);
  }
  // `owned` goes out of scope here: the subtree and its behaviours are deleted.
}

void Application::DestroyBehaviourNow(Behaviour* b) {
  GameObject* owner = b->owner_;
  TearDownBehaviour(b);
  auto& list = owner->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == b) {
      // Held until after the erase, so the behaviour's destructor runs when the component list no
      // longer contains it.
      std::unique_ptr<Behaviour> dying = std::move(*it);
      list.erase(it);
      break;
    }
}

// Closes the holes without changing the order: [A, null, C] becomes [A, C] and the index of C goes
// from 2 to 1. It must not run during a loop over the registry. The start queue holds pointers and
// needs no change, but the hook lists hold indexes and are rebuilt.
void Application::Compact() {
  if (holes_ == 0) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < behaviours_.size(); ++r) {
    if (!behaviours_[r]) continue;
    behaviours_[r]->registryIndex_ = w;
    behaviours_[w++] = behaviours_[r];
  }
  behaviours_.resize(w);
  holes_ = 0;
  for (HookList& list : hookLists_) list.stale = true;
}

void Application::EndOfFrame() {
  // OnDestroy callbacks may destroy more; settle a few rounds.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !destroyBehaviours_.empty()); ++round) {
    // Both queues are moved out before they are worked through: a callback that destroys something
    // more adds to the emptied queue, which the next round takes.
    auto behaviours = std::move(destroyBehaviours_);
    destroyBehaviours_.clear();
    for (auto& w : behaviours)
      if (Behaviour* b = w.Get(); b && !b->destroying_) DestroyBehaviourNow(b);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<PendingDestroy> later;
    for (auto& p : objects) {
      GameObject* g = p.object.Get();
      // Already gone, for instance together with its parent.
      if (!g) continue;
      if (p.atTime >= 0 && p.atTime > Time::time) {
        later.push_back(std::move(p));
        continue;
      }
      DestroyNow(g);
    }
    // When every object in the queue is still waiting for its time and no behaviour was added,
    // further rounds would only go over the same entries.
    bool progressed = later.size() != objects.size();
    destroyQueue_.insert(destroyQueue_.end(), later.begin(), later.end());
    if (!progressed && destroyBehaviours_.empty()) break;
  }

  if (pendingLoad_) {
    PendingLoad& load = *pendingLoad_;
    ++load.framesDone;
    const bool ready = load.framesDone >= load.frames;
    if (load.op)
      load.op->progress = load.frames > 0 ? 0.9f * std::min(1.0f, float(load.framesDone) / load.frames) : 0.9f;
    if (ready && (!load.op || load.op->allowSceneActivation)) {
      // Moved out before the load, so that a load asked for while this scene is being built can
      // take the free place.
      auto taken = std::move(pendingLoad_);
      LoadNow(taken->name);
      if (taken->op) {
        taken->op->progress = 1.0f;
        taken->op->isDone = true;
      }
    }
  }
  Compact();
}

// ---- scenes ---------------------------------------------------------------------------------

bool Application::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, int frames) {
  // An unknown name is refused at once, while the caller can still see the failure. Of the loads
  // that have to wait only the latest is kept.
  if (!SceneRegistry::Has(name)) {
    Log::Error("scene '" + name + "' is not registered");
    return false;
  }
  // A load asked for while a scene is being built waits for the end of the next frame.
  if (!inFrame_ && !loading_ && frames <= 0 && !op) {
    LoadNow(name);
    return true;
  }
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, std::move(op), std::max(0, frames), 0});
  return true;
}

// Replaces the active scene: the old roots are destroyed, the builder fills a new scene with the
// awakenings held back, and then the sceneLoaded_ callbacks run. Objects in the persistent scene
// are not touched.
void Application::LoadNow(const std::string& name) {
  const SceneBuilder* found = SceneRegistry::Get(name);
  if (!found) {
    Log::Error("scene '" + name + "' is not registered");
    return;
  }
  // A copy, so the build does not depend on the registry's entry staying put while the callbacks
  // of the old scene run.
  SceneBuilder build = *found;
  // From here until the build is over RequestLoad puts new loads off, so loads do not nest.
  loading_ = true;
  // Unload: everything of the active scene goes, survivors live in the persistent scene.
  for (int round = 0; round < 8 && active_->rootCount() > 0; ++round)
    for (GameObject* root : active_->GetRootGameObjects()) DestroyNow(root);
  active_ = std::make_unique<Scene>(name);
  Compact();
  const double buildStart = SteadyNow();
  BeginAwakeBatch();
  try {
    build(*active_);
  } catch (const std::exception& e) {
    Log::Error("building scene '" + name + "' failed: " + e.what());
  }
  EndAwakeBatch();
  loading_ = false;
  pacer_.RequestRedraw();  // a new scene is shown at once
  // Only the first load of the start-up scene counts. Its frame number is kept because the figure
  // is taken at the end of a later frame.
  if (name == startupScene_ && startupMs_ < 0) {
    startupPending_ = true;
    startupLoadFrame_ = Time::frameCount;
  }
  // Goes over a copy, since a callback may change the list of listeners.
  for (auto& cb : std::vector<std::function<void(Scene&)>>(sceneLoaded_))
    if (cb) cb(*active_);
  Log::Debug("scene loaded: " + name + " (built in " + Ms((SteadyNow() - buildStart) * 1000.0) + " ms, " +
             Ms(ProcessUptimeMs()) + " ms after start)");
}

// ---- the frame ------------------------------------------------------------------------------

void Application::Step() {
  if (config_.frameStep > 0) {
    Step(config_.frameStep);
    return;
  }
  const double now = clock_->NowSeconds();
  // The first frame has no earlier reading and counts as a sixtieth of a second.
  double dt = lastFrameClock_ < 0 ? 1.0 / 60.0 : now - lastFrameClock_;
  lastFrameClock_ = now;
  Step(std::max(0.0, dt));
}

// One whole frame. Starts come before the fixed steps and Update because RunHook passes over
// behaviours not yet started. Drawing follows LateUpdate, and destruction follows drawing, so an
// object queued for destruction in this frame is still there when it is drawn.
void Application::Step(double seconds) {
  if (!initialised_ && !Init()) return;
  if (shutDown_) return;
  if (seconds < 0) seconds = 0;
  const double logicStart = SteadyNow();
  double logicStartAdjust = 0.0;
  inFrame_ = true;

  if (frameClock_) frameClock_->Advance(seconds);
  Time::realtimeSinceStartup = clock_->NowSeconds() - clockStart_;
  ++Time::frameCount;
  Time::unscaledDeltaTime = static_cast<float>(seconds);
  Time::unscaledTime += seconds;
  // A long frame is cut to the maximum before scaling, and a negative scale counts as 0. With a
  // maximum of 0.1, a frame of 0.5 s at scale 2 moves game time by 0.2 s, while unscaledTime takes
  // the full 0.5.
  const double scaled = std::min<double>(seconds, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  Time::deltaTime = static_cast<float>(scaled);
  Time::time += scaled;
  fixedAccumulator_ += scaled;

  // Pumping the platform's event queue is the system's time, not the game's: kept out of the
  // logic figure.
  if (backend_) {
    const double pollStart = SteadyNow();
    backend_->PollEvents(*this);
    logicStartAdjust = SteadyNow() - pollStart;
  }
  frameStarted.Invoke();
  if (pacing_ && (input_.HasQueued() || input_.Held())) {
    // The pointer passing over the window with no button held (as when the window opens under
    // it) draws its frame but holds no full rate: at launch that held the title at full rate.
    if (!input_.Held() && input_.OnlyPointerMoves()) {
      pacer_.RequestRedraw();
    } else {
      pacer_.KeepFullRate();
      ++fullRateBy_[0];
    }
  }
  input_.BeginFrame();
  dispatcher_.RunPending();
  DeliverLifecycle();
  RunStarts();
  FixedSteps();
  RunStarts();  // behaviours made during the fixed steps

  RunHook(hookLists_[1], Behaviour::kIdleUpdate, &Behaviour::Update);
  routines_.Tick();
  tweens_.Tick(Time::deltaTime, Time::unscaledDeltaTime);
  RunHook(hookLists_[2], Behaviour::kIdleLateUpdate, &Behaviour::LateUpdate);
  // Stops before drawing; the time EndOfFrame takes is added further down.
  double logic = SteadyNow() - logicStart - logicStartAdjust;

  bool draw = true;
  bool overlayOnly = false;
  // Without pacing, drawing on demand skips every frame that nobody wants as a picture, except the
  // quit frame.
  if (config_.drawOnDemand && !pacing_) draw = quitRequested_ || !frameShots_.empty() || !worldPictures_.empty();
  if (pacing_) {
    if (tweens_.AnyMoving()) {
      pacer_.KeepFullRate();
      ++fullRateBy_[1];
    }
    for (auto& [order, r] : renderers_)
      if (r->Animating()) {
        pacer_.KeepFullRate();
        ++fullRateBy_[2];
      }
    // The quit frame and a frame asked for as a picture are always drawn whole: a screenshot
    // reads them.
    const FramePacer::Frame kind = pacer_.Decide(clock_->NowSeconds());
    draw = kind != FramePacer::Frame::Skip || quitRequested_ || !frameShots_.empty();
    overlayOnly = kind == FramePacer::Frame::Overlay && !quitRequested_ && frameShots_.empty();
  }
  lastFrameDrawn_ = draw;
  if (draw && backend_ && backend_->HasGraphics()) {
    // An interface-only frame puts back the world of the last whole frame, when the back end
    // kept it; otherwise it is drawn whole.
    if (overlayOnly && !backend_->BeginOverlayFrame()) overlayOnly = false;
    if (!overlayOnly) backend_->BeginFrame(config_.clearColor);
    if (!graphicsAnnounced_) {
      graphicsAnnounced_ = true;
      for (auto& [order, r] : renderers_) r->OnGraphicsReady();
    }
    // Where the world ends and the interface begins: the world is kept for interface-only frames
    // (a paced loop), smoothed, filtered (a photo filter) and read as a picture (a capture).
    const bool filtered = colourFilter_.x > 0.0f || colourFilter_.y > 0.0f;
    bool worldDone = false;
    // Runs at most once a frame: before the first overlay renderer, or after the loop when there
    // is none.
    auto finishWorld = [&] {
      if (worldDone) return;
      worldDone = true;
      if (overlayOnly) {
        // The kept world was stored before its filter, so the filter is put on afresh each time.
        if (filtered) backend_->ApplyColourFilter(colourFilter_.x, colourFilter_.y);
        return;
      }
      // Has to come before the filter; a world kept with the filter on it would be filtered twice
      // in an interface-only frame.
      if (pacing_ || filtered || backend_->SmoothsEdges()) backend_->KeepBaseLayer();
      if (filtered) backend_->ApplyColourFilter(colourFilter_.x, colourFilter_.y);
      if (!worldPictures_.empty()) {
        // Moved out first, so that a picture asked for by one of these callbacks waits for a later
        // frame.
        auto waiting = std::move(worldPictures_);
        worldPictures_.clear();
        const bool ok = backend_->ReadPixels(worldPicture_, worldPictureWidth_, worldPictureHeight_);
        for (auto& done : waiting) done(ok ? &worldPicture_ : nullptr, worldPictureWidth_, worldPictureHeight_);
      }
    };
    // A copy, because a renderer may be added or removed while one draws. The world's renderers
    // need a lower order than the overlays: anything after the first overlay misses the kept
    // layer, the filter and the pictures.
    for (auto& [order, r] : std::vector<std::pair<int, Renderer*>>(renderers_)) {
      if (r->IsOverlay()) finishWorld();
      if (overlayOnly && !r->IsOverlay()) continue;
      r->Render(Screen::width, Screen::height);
    }
    finishWorld();
    ReleaseShaderCompilerIfUsed();
    ++framesDrawn_;
    if (overlayOnly) ++overlayFramesDrawn_;
    lastDrawWall_ = SteadyNow();
    if (firstDrawWall_ < 0) firstDrawWall_ = lastDrawWall_;
  }
  if (!frameShots_.empty()) {
    // Pictures are read before EndFrame, while the drawn frame is still there to be read.
    auto shots = std::move(frameShots_);
    frameShots_.clear();
    for (auto& [path, done] : shots) {
      const bool ok = SaveScreenshotNow(path);
      if (done) done(ok);
    }
  }
  // Taken once, in the quit frame, which is always drawn if there are graphics. A failure here
  // becomes the exit code of Run.
  if (quitRequested_ && !screenshotPath_.empty() && !screenshotTaken_) {
    screenshotTaken_ = true;
    if (!SaveScreenshotNow(screenshotPath_)) screenshotFailed_ = true;
  }

  const double tailStart = SteadyNow();
  EndOfFrame();
  logic += SteadyNow() - tailStart;
  if (backend_ && draw) backend_->EndFrame();

  logicSeconds_ += logic;
  ++frames_;
  inFrame_ = false;
  if (pacing_) {
    // The time since the last frame ended counts as still when this frame was an idle one.
    const double wall = SteadyNow(), cpu = ProcessCpuSeconds();
    // The first paced frame has no earlier sample to measure from. Wall and CPU time are added up
    // over the same spans, so Shutdown can divide one by the other.
    if (sampleWall_ >= 0 && pacer_.idle()) {
      stillWall_ += wall - sampleWall_;
      stillCpu_ += cpu - sampleCpu_;
    }
    sampleWall_ = wall;
    sampleCpu_ = cpu;
    // Heap pages freed while the game plays (texts drawn again, a software driver's sorted
    // triangles, a scene's objects) stay with the process until given back: that is done when
    // the game comes to rest and every half minute, a millisecond's work each time.
    const bool cameToRest = pacer_.resting() && !wasResting_;
    wasResting_ = pacer_.resting();
    if (lastTrimWall_ < 0) lastTrimWall_ = wall;
    if (cameToRest || wall - lastTrimWall_ >= kTrimEverySeconds) {
      ReturnFreedMemory();
      lastTrimWall_ = wall;
    }
  }
  // Waits for a frame after the one that loaded the scene: loaded in frame 10, the figure is taken
  // at the end of frame 11, once the scene has been through a whole frame.
  if (startupPending_ && Time::frameCount > startupLoadFrame_) {
    startupPending_ = false;
    startupMs_ = ProcessUptimeMs();
    char line[128];
    std::snprintf(line, sizeof line, "start-up: %.0f ms to the first game frame, %.0f ms beyond the title waits",
                  startupMs_, startupMs_ - startupWaitMs_);
    Log::Info(line);
  }
}

// Returns 1 when the back end does not start or the picture asked for at quitting fails, otherwise
// 0. A negative maxGameSeconds sets no limit.
int Application::Run(double maxGameSeconds) {
  if (!Init()) return 1;
  const bool realTime = config_.frameStep <= 0;
  g_quitSignal = 0;
  auto oldInt = std::signal(SIGINT, OnQuitSignal);
  auto oldTerm = std::signal(SIGTERM, OnQuitSignal);
  while (!quitRequested_) {
    if (g_quitSignal) {
      Log::Info("quit signal received");
      Quit();
    }
    // The small tolerance absorbs rounding in the summed time. With a limit of 1 s and steps of
    // 0.25, four frames reach the limit and a fifth runs as the last.
    if (maxGameSeconds >= 0 && Time::unscaledTime + 1e-9 >= maxGameSeconds) Quit();  // last frame follows
    const double start = SteadyNow();
    Step();
    if (realTime && config_.maxFps > 0 && !quitRequested_) {
      // What the frame left of its share: at 60 frames/s and 5 ms of work, about 11.7 ms are
      // slept. A rest of half a millisecond or less is not worth a sleep.
      const double budget = 1.0 / config_.maxFps - (SteadyNow() - start);
      if (budget > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(budget));
    }
  }
  // The handlers found at the start are put back, so a signal after the loop acts as it did before
  // Run.
  std::signal(SIGINT, oldInt);
  std::signal(SIGTERM, oldTerm);
  Shutdown();
  return screenshotFailed_ ? 1 : 0;
}

bool Application::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  return backend_ && backend_->HasGraphics() && backend_->ReadPixels(rgba, width, height);
}

void Application::RequestWorldPicture(WorldPictureDone done) {
  if (!hasGraphics()) {
    Log::Warning("no picture of the world: no frame is drawn (no GL context)");
    // The callback is still answered, with a null picture, so the caller is not left waiting.
    if (done) done(nullptr, 0, 0);
    return;
  }
  worldPictures_.push_back(std::move(done));
  // A resting loop might otherwise skip its frames and leave the request unanswered.
  pacer_.RequestRedraw();
}

void Application::SetColourFilter(float gray, float sepia) {
  // Clamped before the comparison, so asking for 2 when 1 is already set changes nothing and costs
  // no redraw.
  const glm::vec2 f(std::clamp(gray, 0.0f, 1.0f), std::clamp(sepia, 0.0f, 1.0f));
  if (f == colourFilter_) return;
  colourFilter_ = f;
  pacer_.RequestRedraw();
}

void Application::ScreenshotThisFrame(std::string path, std::function<void(bool)> done) {
  if (!hasGraphics()) {
    Log::Error("screenshot failed: no frame is drawn (no GL context)");
    if (done) done(false);
    return;
  }
  // Only queued: Step draws a whole frame for it and writes the file before that frame ends.
  frameShots_.emplace_back(std::move(path), std::move(done));
}

bool Application::SaveScreenshotNow(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadLastFrame(rgba, w, h)) {
    Log::Error("screenshot failed: no frame was drawn (no GL context)");
    return false;
  }
  if (!Screenshot::WritePng(path, rgba, w, h)) {
    Log::Error("screenshot failed: cannot write " + path);
    return false;
  }
  Log::Info("screenshot written: " + path);
  return true;
}

void Application::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Gives free heap pages back to the system; with a C library other than glibc this method does
  // nothing.
  malloc_trim(0);
#endif
}

// Takes the application down once; Run and the destructor both call it, and the second call
// returns at once. The order matters: OnApplicationQuit goes out while all objects still exist,
// then the scenes go, then the renderers let go of their graphics while the back end is still
// running, and the back end goes last of these.
void Application::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  inFrame_ = true;  // scene loads asked for from here on are ignored
  if (!quitDelivered_) {
    quitDelivered_ = true;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->awoken_ && !b->destroying_ && b->owner_->activeInHierarchy())
        Invoke(b, &Behaviour::OnApplicationQuit);
    }
  }
  pendingLoad_.reset();
  frameStarted.Clear();
  frameShots_.clear();
  // OnDestroy callbacks may create new roots, so both scenes are gone over again, up to eight
  // times.
  for (int round = 0; round < 8 && (active_->rootCount() || persistent_->rootCount()); ++round) {
    for (GameObject* root : active_->GetRootGameObjects()) DestroyNow(root);
    for (GameObject* root : persistent_->GetRootGameObjects()) DestroyNow(root);
  }
  destroyQueue_.clear();
  destroyBehaviours_.clear();
  routines_.StopEverything();
  tweens_.Clear();
  // Only renderers that were told graphics are ready are told of the loss.
  if (graphicsAnnounced_)
    for (auto& [order, r] : renderers_) r->OnGraphicsLost();
  renderers_.clear();
  if (startupMs_ >= 0) Log::Info("startup ms: " + Ms(startupMs_));
  if (frames_ > 0) Log::Info("logic ms per frame: " + Ms(meanLogicMs()));
  if (const ShaderCacheStats sc = GetShaderCacheStats(); sc.built + sc.loaded > 0)
    Log::Info("shader programs: " + std::to_string(sc.loaded) + " from the cache, " + std::to_string(sc.built) +
              " built (" + std::to_string(sc.stored) + " stored, " + std::to_string(sc.refused) + " refused), " +
              Ms(sc.ms) + " ms");
  if (framesDrawn_ > 0) {
    Log::Info("frames drawn: " + std::to_string(framesDrawn_) + " of " + std::to_string(frames_) + " (" +
              std::to_string(overlayFramesDrawn_) + " of them the interface alone)");
    if (pacing_)
      Log::Debug("frames asking for full rate: input " + std::to_string(fullRateBy_[0]) + ", tweens " +
                 std::to_string(fullRateBy_[1]) + ", renderers " + std::to_string(fullRateBy_[2]) + "; redraws asked " +
                 std::to_string(redrawsAsked_));
    // Measured between the first and the last drawn frame, so there is one interval fewer than
    // frames: 61 frames over 1 s make 60 frames/s.
    const double span = lastDrawWall_ - firstDrawWall_;
    if (framesDrawn_ > 1 && span > 0)
      Log::Info("mean frame rate: " + Ms(double(framesDrawn_ - 1) / span) + " frames/s");
  }
  if (pacing_ && stillWall_ > 0)
    Log::Info("still CPU: " + Ms(100.0 * stillCpu_ / stillWall_, 1) + " % of one core over " + Ms(stillWall_, 1) +
              " s still");
  Log::Info("peak resident memory: " + Ms(PeakResidentMiB(), 1) + " MiB");
  if (backend_) backend_->Shutdown();
  backend_.reset();
  // Open font faces go with the application; a later one opens them again.
  TextRasterizer::Shutdown();
  Log::Flush();
}

}  // namespace eng
