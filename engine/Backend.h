#pragma once
// The platform under the application: window, GL context, events. Two implementations: a
// headless one (no window, no GL) and the SDL one (a window or SDL's offscreen driver, with
// an OpenGL ES 3.0 context).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Application;
struct AppConfig;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Init(const AppConfig& config) = 0;
  virtual void Shutdown() {}
  // Feeds input and lifecycle events into the application.
  virtual void PollEvents(Application& app) = 0;
  // True when frames are really drawn (a GL context exists).
  virtual bool HasGraphics() const { return false; }
  virtual void BeginFrame(const glm::vec4& /*clearColor*/) {}
  virtual void EndFrame() {}
  // Keeps what has been drawn so far this frame (the world under the interface), and starts a
  // frame from the last kept picture instead of a cleared one: false when there is none (then
  // the frame is drawn whole).
  virtual void KeepBaseLayer() {}
  virtual bool BeginOverlayFrame() { return false; }
  // Redraws the kept picture through a gray and sepia filter (strengths 0..1) into the frame.
  virtual void ApplyColourFilter(float /*gray*/, float /*sepia*/) {}
  // Reads the frame drawn so far (before it is presented); rows top to bottom, RGBA.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
  virtual std::string Name() const = 0;
  // Samples per pixel of the frame (0: not multisampled).
  virtual int Samples() const { return 0; }
  // True when the kept world is smoothed on its way back into the frame (KeepBaseLayer then
  // puts it back smoothed, and an interface-only frame starts from it smoothed).
  virtual bool SmoothsEdges() const { return false; }
};

}  // namespace eng
