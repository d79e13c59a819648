#pragma once
// When a real-time loop draws. Every frame runs the logic; drawing follows these rules:
//  - full rate (every frame, up to the loop's cap) while something on screen changes: input,
//    a running tween, a renderer reporting moving content (the camera moved, say), or game code
//    calling KeepFullRate(); and for holdSeconds after the last of these, so a drag's glide or
//    a button's bounce is not cut short;
//  - one frame at once after RequestRedraw() (a new scene, an uncovered window);
//  - one interface-only frame at once after RequestOverlayRedraw() (a text changed): the world
//    drawn last time is put back and only the interface is drawn over it;
//  - otherwise idleFps frames a second, so the water and the walking figures still move, slowly.
// Times come from the caller (the application's clock), so tests drive it with exact values.
#include <cstdint>

namespace eng {

class FramePacer {
 public:
  enum class Frame { Skip, Overlay, Full };

  // idleFps <= 0: draw every frame.
  explicit FramePacer(double idleFps = 0.0, double holdSeconds = 0.5) : idleFps_(idleFps), hold_(holdSeconds) {}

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
    const bool full = idleFps_ <= 0.0 || lastDraw_ < 0.0 || redraw || now - lastActive_ < hold_ ||
                      now - lastDraw_ + 1e-6 >= 1.0 / idleFps_;
    if (full) lastDraw_ = now;
    idle_ = !(now - lastActive_ < hold_);
    return full ? Frame::Full : overlay ? Frame::Overlay : Frame::Skip;
  }
  // Whether to draw anything of the frame at `now`.
  bool ShouldDraw(double now) { return Decide(now) != Frame::Skip; }

  // True when the last frame asked about was drawn at the idle rate (nothing moving).
  bool idle() const { return idle_; }
  double idleFps() const { return idleFps_; }

 private:
  double idleFps_;
  double hold_;
  bool active_ = false;
  bool redraw_ = false;
  bool overlay_ = false;
  bool idle_ = false;
  double lastActive_ = -1e300;
  double lastDraw_ = -1.0;
};

// The running application's pacer (nothing when there is none): for code below the
// application, such as a text that changed.
void KeepFullRate();
void RequestRedraw();
void RequestOverlayRedraw();

}  // namespace eng
