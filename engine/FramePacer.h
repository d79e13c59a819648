#pragma once
// When a real-time loop draws. Every frame runs the logic; drawing follows these rules:
//  - full rate (every frame, up to the loop's cap) while something on screen changes: input,
//    a running tween, a renderer reporting moving content (the camera moved, say), or game code
//    calling KeepFullRate(); and for holdSeconds after the last of these, so a drag's glide or
//    a button's bounce is not cut short;
//  - one frame at once after RequestRedraw() (a new scene, an uncovered window);
//  - one interface-only frame at once after RequestOverlayRedraw() (a text changed): the world
//    drawn last time is put back and only the interface is drawn over it;
//  - otherwise idleFps frames a second, so the water and the walking figures still move, slowly;
//  - and once nothing has changed for restAfter seconds more, restFps frames a second (0: none, the
//    world stands still until the next change; requested frames are still drawn).
// Times come from the caller (the application's clock), so tests drive it with exact values.
#include <algorithm>
#include <cstdint>

namespace eng {

class FramePacer {
 public:
  enum class Frame { Skip, Overlay, Full };

  // idleFps <= 0: draw every frame.
  explicit FramePacer(double idleFps = 0.0, double holdSeconds = 0.5) : idleFps_(idleFps), hold_(holdSeconds) {}
  // The slower rate of a long stillness (restAfter <= 0: none).
  void SetRest(double restAfter, double restFps) {
    restAfter_ = restAfter;
    restFps_ = restFps;
  }

  // Something changed this frame that wants full rate.
  void KeepFullRate() { active_ = true; }
  // Something changed that one new frame shows.
  void RequestRedraw() { redraw_ = true; }
  // Something changed that only the interface shows (a text).
  void RequestOverlayRedraw() { overlay_ = true; }

  // What to draw of the frame at time `now` (seconds); clears this frame's requests.
  Frame Decide(double now) {
    const bool active = active_;
    const bool redraw = redraw_;
    const bool overlay = overlay_;
    active_ = redraw_ = overlay_ = false;
    if (active) lastActive_ = now;
    if (firstFrame_ > now) firstFrame_ = now;
    const double still = now - lastActive_;
    // The rest counts from the last change, or from the first frame when nothing changed yet.
    resting_ = idleFps_ > 0.0 && restAfter_ > 0.0 && now - std::max(lastActive_, firstFrame_) >= hold_ + restAfter_;
    const double fps = resting_ ? restFps_ : idleFps_;
    const bool tick = fps > 0.0 && now - lastDraw_ + 1e-6 >= 1.0 / fps;
    const bool full = idleFps_ <= 0.0 || lastDraw_ < 0.0 || redraw || still < hold_ || tick;
    if (full) lastDraw_ = now;
    idle_ = !(still < hold_);
    return full ? Frame::Full : overlay ? Frame::Overlay : Frame::Skip;
  }
  // Whether to draw anything of the frame at `now`.
  bool ShouldDraw(double now) { return Decide(now) != Frame::Skip; }

  // True when the last frame asked about was drawn at the idle rate (nothing moving).
  bool idle() const { return idle_; }
  // True when the last frame asked about came in a long stillness (the rest rate).
  bool resting() const { return resting_; }
  double idleFps() const { return idleFps_; }

 private:
  double idleFps_;
  double hold_;
  bool active_ = false;
  bool redraw_ = false;
  bool overlay_ = false;
  bool idle_ = false;
  bool resting_ = false;
  double restAfter_ = 0.0;
  double restFps_ = 0.0;
  double lastActive_ = -1e300;
  double lastDraw_ = -1.0;
  double firstFrame_ = 1e300;
};

// The running application's pacer (nothing when there is none): for code below the
// application, such as a text that changed.
void KeepFullRate();
void RequestRedraw();
void RequestOverlayRedraw();

}  // namespace eng
