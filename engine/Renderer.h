#pragma once
// What draws a frame. The application calls every installed renderer once per frame, after
// LateUpdate, in ascending order (the 3D world first, the interface over it). The back end has
// already made the GL context current, set the viewport and cleared to the clear colour.
namespace eng {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Drawable size in pixels.
  virtual void Render(int width, int height) = 0;
  // First frame with a GL context, and when it goes away (the renderer frees GL objects).
  virtual void OnGraphicsReady() {}
  virtual void OnGraphicsLost() {}
  // Asked each frame before drawing: true when what it draws moves this frame (the camera
  // moved, an animation plays), which keeps a real-time loop at its full frame rate.
  virtual bool Animating() { return false; }
  // An overlay (the interface) is drawn over what the renderers before it drew; on a frame where
  // only the overlay changed, the back end puts their picture back and only overlays draw.
  virtual bool IsOverlay() const { return false; }
};

}  // namespace eng
