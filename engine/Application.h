#pragma once
// The application: owns the back end, the scenes, the behaviours, routines, tweens, input and
// the main-thread queue, and runs the frame loop. One frame (Step):
//   events -> posted work -> focus/pause callbacks -> Start of new behaviours
//   -> FixedUpdate x (whole 0.02 s steps of gathered game time) -> Update -> routines
//   -> tweens -> LateUpdate -> renderers -> scheduled destroys and scene loads -> present.
// Headless, every frame advances game time by a fixed frame step and real time comes from the
// injected clock (by default the frame clock itself), so tests and CI runs never wait.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/FramePacer.h"
#include "engine/InputState.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/RoutineRunner.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"

namespace eng {

class Backend;
class Behaviour;
class GameObject;
class Renderer;
class Scene;
class AsyncOperation;

struct AppConfig {
  enum class Video {
    None,       // no window and no GL (fastest; nothing is drawn)
    Window,     // a real window
    Offscreen,  // SDL's offscreen driver: a GL ES context with no display
  };
  Video video = Video::None;
  // Fixed frame step: each frame advances time by exactly frameStep seconds (0: measure it).
  // A run without a window (a test, a script) draws only the frames a picture is taken from
  // (a screenshot, the quit frame, a picture of the world); the logic runs every frame as usual.
  bool drawOnDemand = false;
  double frameStep = 1.0 / 60.0;
  // Real-time source; null: the frame clock when frameStep > 0, else the machine's clock.
  Clock* clock = nullptr;
  int width = 1280;
  int height = 720;
  std::string title = "Sandreach";
  bool vsync = true;
  // Frame rate cap of a real-time loop, vsync or not (0: none).
  int maxFps = 60;
  // Multisampled framebuffer against jagged edges (0: none). Without it when the driver
  // offers no such format.
  int msaaSamples = 0;
  // Without multisampling: the finished world is smoothed by one pass over its pixels that
  // blends along the edges it finds (a fraction of the cost and memory of 4x multisampling in
  // a software driver; the interface drawn over it smooths its own edges).
  bool smoothEdges = true;
  // Frames a second a real-time loop draws while nothing on screen changes (0: every frame);
  // the logic still runs every frame. See FramePacer for what counts as a change.
  double idleFps = 0.0;
  // After this many seconds more without a change, whole frames come restFps a second (0: none;
  // the picture stands until something changes). restAfterSeconds <= 0: no such rest.
  double restAfterSeconds = 5.0;
  double restFps = 0.2;
  glm::vec4 clearColor{0.53f, 0.75f, 0.92f, 1.0f};  // sky
};

class Application {
 public:
  explicit Application(AppConfig config = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application (the last one constructed and not yet destroyed).
  static Application* Current();
  // Different for every application this process makes (an address may be reused).
  uint64_t serial() const { return serial_; }
  // True from the start of Shutdown on (the scene's objects are being destroyed for good).
  bool shuttingDown() const { return shutDown_; }
  // A behaviour that may have become startable (awoken, enabled, or its object activated) is
  // looked at by the next RunStarts; only such ones are.
  void QueueStart(Behaviour* b);

  // Creates the back end; false when it cannot (no display, no GL).
  bool Init();
  const AppConfig& config() const { return config_; }
  bool hasGraphics() const;
  std::string backendName() const;
  // Samples per pixel of the frame (0: not multisampled).
  int msaaSamples() const;
  // Whether the world's edges are smoothed after it is drawn (see AppConfig::smoothEdges).
  bool smoothsEdges() const;

  // One frame with its natural time step (the fixed frame step, or the measured one).
  void Step();
  // One frame that lasted `seconds` (tests drive uneven frames with it).
  void Step(double seconds);
  // Frames until Quit, or until maxGameSeconds of unscaled game time (< 0: no limit).
  // Returns the process exit code (non-zero when a screenshot was asked for and failed).
  int Run(double maxGameSeconds = -1.0);

  // Keeps a real-time loop at its full frame rate this frame (and the short hold after it): game
  // code calls it while something it moves by hand is on screen.
  void KeepFullRate() { pacer_.KeepFullRate(); }
  // Draws the next frame even while idle (something changed that one frame shows).
  void RequestRedraw() {
    pacer_.RequestRedraw();
    ++redrawsAsked_;
  }
  // Something changed that the interface alone shows (a text): the next frame draws the
  // interface over the world kept from the last whole frame.
  void RequestOverlayRedraw() {
    pacer_.RequestOverlayRedraw();
    ++redrawsAsked_;
  }
  // A picture of the world alone (without the interface), taken from the next frame after the
  // world is drawn (and filtered); null pixels when there is no frame to read. The pixels stay
  // valid until the next picture (one buffer, reused), top row first.
  using WorldPictureDone = std::function<void(const std::vector<uint8_t>* rgba, int width, int height)>;
  void RequestWorldPicture(WorldPictureDone done);
  // A photo filter over the world (not the interface): gray and sepia strengths, 0..1 (0, 0: none).
  void SetColourFilter(float gray, float sepia);
  glm::vec2 colourFilter() const { return colourFilter_; }

  // Frames drawn so far (with a GL context), of them the interface-only ones, and whether the
  // last frame was an idle one.
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t overlayFramesDrawn() const { return overlayFramesDrawn_; }
  bool pacingIdle() const { return pacing_ && pacer_.idle(); }
  // Whether the last frame was drawn (or would have been, without a GL context).
  bool lastFrameDrawn() const { return lastFrameDrawn_; }

  // Asks the loop to stop after the current frame; behaviours get OnApplicationQuit.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // Runs OnApplicationQuit, destroys every object and closes the back end (also in ~Application).
  void Shutdown();

  // Lifecycle events (the SDL back end calls these; tests may too). Delivered at the start of
  // the next frame, only when the state changes.
  void SetFocus(bool hasFocus);
  void SetPaused(bool paused);
  bool hasFocus() const { return focus_; }
  bool isPaused() const { return paused_; }

  void SetClearColor(const glm::vec4& rgba) { config_.clearColor = rgba; }
  // Renderers are not owned; lower order draws first.
  void AddRenderer(Renderer* renderer, int order = 0);
  void RemoveRenderer(Renderer* renderer);
  // Writes the last frame drawn as a PNG at quit (or at once with SaveScreenshotNow).
  void SetScreenshotAtQuit(std::string path) { screenshotPath_ = std::move(path); }
  bool SaveScreenshotNow(const std::string& path);
  // Writes the frame being made as a PNG once it is drawn, before it is presented; done gets
  // whether it worked (false at once when nothing is drawn).
  void ScreenshotThisFrame(std::string path, std::function<void(bool)> done);
  // Told every frame after the platform's events were read and before the queued events become
  // the frame's input, so input injected then is seen by this frame (script playback).
  Event<> frameStarted;
  // Reads the frame drawn last (rows top to bottom, RGBA).
  bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  // Start-up figure: milliseconds from process start to the first completed frame of this scene,
  // logged once then; `fixedWaitMs` is the part the game waits on purpose (a title shown for a
  // set time), reported apart so the rest can be compared with a target.
  void MarkStartupScene(std::string sceneName, double fixedWaitMs = 0.0) {
    startupScene_ = std::move(sceneName);
    startupWaitMs_ = fixedWaitMs;
  }
  double startupMs() const { return startupMs_; }
  // Mean logic milliseconds per frame (everything but drawing and presenting).
  double meanLogicMs() const { return frames_ ? logicSeconds_ * 1000.0 / frames_ : 0.0; }
  int64_t framesRun() const { return frames_; }
  // Quit figures of a paced loop: wall seconds spent still (drawing at the idle rate) and the
  // CPU seconds of every thread of the process (the driver's too) over those periods.
  double stillSeconds() const { return stillWall_; }
  double stillCpuSeconds() const { return stillCpu_; }
  // CPU seconds of every thread of the process so far, and its peak resident memory in MiB.
  static double ProcessCpuSeconds();
  static double PeakResidentMiB();
  // Hands the heap's free pages back to the system (glibc keeps them otherwise; a software GL
  // driver's textures and buffers live in the heap).
  static void ReturnFreedMemory();

  // While a batch is open, Awake (and the Instance registration before it) of new behaviours
  // waits until the outermost batch closes, then runs in creation order. Scene builders run
  // inside a batch, so a builder can set a behaviour's fields after AddComponent and Awake
  // sees them, and every object of the scene exists before the first Awake.
  void BeginAwakeBatch() { ++awakeBatch_; }
  void EndAwakeBatch();

  // Application-wide routines (owned by no behaviour, stopped only by Stop or Shutdown).
  RoutineHandle StartRoutine(Routine routine) { return routines_.Start(nullptr, std::move(routine)); }

  RoutineRunner& routines() { return routines_; }
  TweenRunner& tweens() { return tweens_; }
  InputState& input() { return input_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  std::size_t behaviourCount() const { return behaviours_.size() - holes_; }
  bool inFrame() const { return inFrame_; }

  // Milliseconds since the program started.
  static double ProcessUptimeMs();

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneManager;

  void Register(Behaviour* b);
  // Awake (or rejection) and OnEnable of a behaviour whose object is active.
  void Awaken(Behaviour* b);
  // Calls a behaviour callback; an exception is logged and does not stop the frame.
  void Invoke(Behaviour* b, void (Behaviour::*fn)());
  void InvokeBool(Behaviour* b, void (Behaviour::*fn)(bool), bool value);
  void TearDownBehaviour(Behaviour* b);
  void Unregister(Behaviour* b);
  void RunStarts();
  void FixedSteps();
  void EndOfFrame();
  void DestroyNow(GameObject* object);
  void DestroyBehaviourNow(Behaviour* b);
  void TearDown(GameObject* object);  // callbacks and bookkeeping of a subtree, before deletion
  void QueueDestroy(GameObject* object, float delay);
  void QueueDestroy(Behaviour* b);
  bool RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, int frames);
  void LoadNow(const std::string& name);
  void DeliverLifecycle();
  void Compact();

  AppConfig config_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_ = nullptr;
  double clockStart_ = 0.0;
  bool initialised_ = false;
  bool shutDown_ = false;
  uint64_t serial_ = 0;
  static constexpr double kTrimEverySeconds = 30.0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool focus_ = true, deliveredFocus_ = true;
  bool paused_ = false, deliveredPaused_ = false;
  double fixedAccumulator_ = 0.0;
  ManualClock* frameClock_ = nullptr;
  double lastFrameClock_ = -1.0;
  int64_t startupLoadFrame_ = 0;
  bool screenshotTaken_ = false;
  Application* previous_ = nullptr;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Behaviour*> behaviours_;
  std::size_t holes_ = 0;
  std::vector<Behaviour*> pendingStart_;  // queued by QueueStart, in registration order
  bool pendingUnsorted_ = false;
  // Per frame hook (fixed step, update, late update): the registry slots of the behaviours that
  // may still have work in it, in creation order. Those whose class leaves the hook as it is drop
  // out after their first call; rebuilt after the registry is compacted.
  struct HookList {
    std::vector<std::size_t> slots;
    bool stale = true;
    uint64_t learnt = 0;  // idleTypesLearnt_ at its last rebuild
  };
  HookList hookLists_[3];
  uint64_t idleTypesLearnt_ = 1;
  void RunHook(HookList& list, unsigned char idleFlag, void (Behaviour::*fn)());
  int awakeBatch_ = 0;
  bool loading_ = false;
  std::vector<Weak<Behaviour>> pendingAwake_;
  struct PendingDestroy {
    Weak<GameObject> object;
    double atTime;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Weak<Behaviour>> destroyBehaviours_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    int frames = 0;
    int framesDone = 0;
  };
  std::unique_ptr<PendingLoad> pendingLoad_;
  std::vector<std::function<void(Scene&)>> sceneLoaded_;

  RoutineRunner routines_;
  TweenRunner tweens_;
  InputState input_;
  Dispatcher dispatcher_;
  std::vector<std::pair<int, Renderer*>> renderers_;
  bool graphicsAnnounced_ = false;

  std::string screenshotPath_;
  std::vector<std::pair<std::string, std::function<void(bool)>>> frameShots_;
  std::vector<WorldPictureDone> worldPictures_;
  std::vector<uint8_t> worldPicture_;
  int worldPictureWidth_ = 0, worldPictureHeight_ = 0;
  glm::vec2 colourFilter_{0.0f};
  bool screenshotFailed_ = false;
  std::string startupScene_;
  bool startupPending_ = false;
  double startupMs_ = -1.0;
  double startupWaitMs_ = 0.0;
  double logicSeconds_ = 0.0;
  int64_t frames_ = 0;
  bool pacing_ = false;
  FramePacer pacer_;
  int64_t framesDrawn_ = 0;
  int64_t overlayFramesDrawn_ = 0;
  bool lastFrameDrawn_ = false;
  int64_t fullRateBy_[3] = {};  // frames kept at full rate by input, tweens, renderers
  int64_t redrawsAsked_ = 0;
  double firstDrawWall_ = -1.0, lastDrawWall_ = -1.0;
  double sampleWall_ = -1.0, sampleCpu_ = 0.0;  // at the end of the last frame
  double lastTrimWall_ = -1.0;                  // when freed heap pages last went back
  bool wasResting_ = false;
  double stillWall_ = 0.0, stillCpu_ = 0.0;
};

}  // namespace eng
