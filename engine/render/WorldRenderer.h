#pragma once
// Draws the 3D world with OpenGL ES 3.0: a sky gradient, one directional light with a shadow
// map, ambient light, vertex-coloured materials with emission (night lights), alpha-blended
// water that moves, and frustum culling. Every mesh is drawn instanced: all the places a mesh
// appears cost one draw call per pass.
#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "engine/render/RenderStats.h"

namespace eng {

class Application;
class Camera;

class WorldRenderer final : public Renderer {
 public:
  WorldRenderer();
  ~WorldRenderer() override;

  // Installs one world renderer for the application (order 0, under the interface) and a
  // reporter that logs "draw calls: N", "triangles: N" and "frame ms: X" at quit.
  static WorldRenderer* Install(Application& app);
  static WorldRenderer* Installed();

  void Render(int width, int height) override;
  void OnGraphicsReady() override;
  void OnGraphicsLost() override;
  // True when the main camera moved or turned since the last frame asked.
  bool Animating() override;

  const RenderStats& stats() const { return stats_; }
  // One line with the figures (for logs and benchmarks).
  std::string StatsLine() const;

  int shadowMapSize = 2048;
  bool shadows = true;
  // The shadow map is kept until the world's shadow casters move, the view's shadow box moves or
  // the sun turns by more than this many degrees.
  float sunStepDegrees = 0.25f;
  // Pieces flatter than this (half their height, in world units) cast no shadow: the ground,
  // roads and fields only receive shadows, and covering the whole map with them is most of the
  // shadow pass's pixels.
  float flatCasterHeight = 0.05f;
  // Triangles handed to the driver before it is asked to draw them (0: each pass goes whole; -1:
  // chosen by the driver). A software rasteriser keeps every triangle it is handed, sorted into
  // the screen's tiles, until it draws them: handed over in parts, a late-game pass costs it a
  // few megabytes in place of fifteen. A GPU gets each pass whole.
  int trianglesPerSubmit = -1;
  // Draws the shadow map again on the next frame (benchmarks measure the worst frame with it).
  void InvalidateShadows();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
  glm::mat4 lastView_{0.0f};
  float lastFov_ = 0.0f;
};

}  // namespace eng
