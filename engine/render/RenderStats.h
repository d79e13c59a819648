#pragma once
// What the last frame cost: draw calls over all passes, triangles drawn, and frame times.
#include <cstdint>

namespace eng {

struct RenderStats {
  int drawCalls = 0;
  int64_t triangles = 0;  // main view only (the shadow pass draws them again)
  int64_t shadowTriangles = 0;
  int instances = 0;         // mesh instances drawn in the main view
  int culled = 0;            // mesh instances left out by the view's frustum
  double renderMs = 0.0;     // CPU time spent issuing the frame
  double frameMs = 0.0;      // time between the starts of the last two frames
  double meanFrameMs = 0.0;  // mean of frameMs over the frames so far
  int64_t frames = 0;
  int64_t shadowPasses = 0;  // frames whose shadow map was drawn again (the rest kept it)
};

}  // namespace eng
