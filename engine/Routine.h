#pragma once
// Routines: C++20 coroutines that a behaviour starts and the engine resumes between frames.
//
//   eng::Routine Blink(GameObject* icon) {
//     for (int i = 0; i < 3; ++i) {
//       icon->SetActive(false);
//       co_await eng::WaitForSeconds(0.2f);
//       icon->SetActive(true);
//       co_await eng::NextFrame();
//     }
//   }
//   StartCoroutine(Blink(icon));
//
// A routine runs up to its first wait as soon as it is started; afterwards the engine resumes it
// once per frame, after every Update and before LateUpdate, as soon as its wait is over. A routine
// may co_await another Routine: the inner one runs at once and the outer one goes on when it ends.
// Pass what a routine needs as parameters (they live in the routine): a capturing lambda used as
// a coroutine must outlive the routine, since its captures stay in the lambda object.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Frames, Seconds, RealSeconds, Until, Child };
  Kind kind = Kind::None;
  int64_t untilFrame = 0;  // resume no earlier than this frame
  double untilTime = 0.0;  // scaled or real time, by kind
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // an awaited inner routine, owned here
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies a started routine, for StopCoroutine. Zero means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Resume on the next frame (as `yield return null`).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume after n frames (n <= 0 does not wait).
struct WaitFrames {
  int frames;
  explicit WaitFrames(int n) : frames(n) {}
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once this many seconds of scaled game time have passed (always at least one frame).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once this many real seconds have passed, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume on the first frame on which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume on the first frame on which the condition no longer holds.
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace eng
