#pragma once
#include <map>

#include "engine/Backend.h"

struct SDL_Window;

namespace eng {

// SDL2 window (or SDL's offscreen driver) with an OpenGL ES 3.0 context. Translates SDL's
// input, window and mobile life-cycle events for the application.
class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override;
  bool Init(const AppConfig& config) override;
  void Shutdown() override;
  void PollEvents(Application& app) override;
  bool HasGraphics() const override { return context_ != nullptr; }
  void BeginFrame(const glm::vec4& clearColor) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  std::string Name() const override;
  int Samples() const override { return samples_; }
  bool SmoothsEdges() const override { return smooth_ && !baseBroken_; }
  void KeepBaseLayer() override;
  bool BeginOverlayFrame() override;
  void ApplyColourFilter(float gray, float sepia) override;

 private:
  void UpdateScreen();
  // The multisampled frame of the offscreen surface (none when targetSamples_ is 0).
  bool EnsureTarget();
  void ReleaseTarget();
  void Resolve();
  void WaitForLastFrame();
  // The kept picture under the interface (a single-sample texture the drawable's size).
  bool EnsureBase();
  void ReleaseBase();
  void DrawBase(float gray, float sepia);
  int FingerId(long long touchId, long long fingerId);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* lastFrameDone_ = nullptr;  // fence after the last frame presented
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  int samples_ = 0;
  int targetSamples_ = 0;
  unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  unsigned baseFbo_ = 0, baseTex_ = 0, baseProgram_ = 0, smoothProgram_ = 0, baseVao_ = 0;
  int baseWidth_ = 0, baseHeight_ = 0;
  bool baseValid_ = false;
  bool directFrame_ = false;  // this frame is drawn into the surface's framebuffer, not the multisampled one
  bool baseBroken_ = false;   // the driver refused the copy once: every frame is drawn whole
  bool smooth_ = false;       // the kept world goes back smoothed (no multisampling)
  std::string driver_;
  std::map<std::pair<long long, long long>, int> fingers_;
};

}  // namespace eng
