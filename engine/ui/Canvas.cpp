/*
 * Keeps a list of living canvases and computes the scale, size and matrices that place their
 * elements. Constructors and destructors maintain the list, which holds plain pointers and owns
 * nothing. A screen canvas derives both its size and its root matrix from scaleFactor, so the two
 * agree; a world canvas uses worldSize and its object's transform instead.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
glm::mat4 g_view(1.0f);
glm::mat4 g_projection(1.0f);
bool g_manualCamera = false;
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SetWorldCamera(const glm::mat4& view, const glm::mat4& projection) {
  g_view = view;
  g_projection = projection;
  g_manualCamera = true;
}
void Canvas::ClearWorldCamera() { g_manualCamera = false; }
// A camera set by hand wins over the main one. With neither, the last matrix set by hand serves,
// or identity if there was none.
glm::mat4 Canvas::WorldView() {
  if (!g_manualCamera)
    if (Camera* cam = Camera::main()) return cam->ViewMatrix();
  return g_view;
}
glm::mat4 Canvas::WorldProjection() {
  if (!g_manualCamera)
    if (Camera* cam = Camera::main())
      return cam->ProjectionMatrix(static_cast<float>(std::max(1, Screen::width)) / std::max(1, Screen::height));
  return g_projection;
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  float w = std::max(1, Screen::width), h = std::max(1, Screen::height);
  // Blending logarithms makes doubling and halving cancel out. A 2560x720 window against 1280x720
  // gives lw = 1 and lh = 0, so a match of 0.5 scales by 2^0.5, about 1.41.
  float lw = std::log2(w / std::max(1.0f, referenceResolution.x));
  float lh = std::log2(h / std::max(1.0f, referenceResolution.y));
  return std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

glm::vec2 Canvas::CanvasSize() const {
  if (renderMode == RenderMode::WorldSpace) return worldSize;
  float s = scaleFactor();
  return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / s;
}

glm::mat4 Canvas::RootMatrix() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    float s = scaleFactor();
    return glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
  }
  // World canvas: centred on its object; the object's scale gives world units per canvas unit.
  const Transform& t = transform();
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position());
  if (faceCamera) {
    // The transpose of a pure rotation is its inverse, so this turns the canvas axes along the
    // camera's.
    glm::mat3 camToWorld = glm::transpose(glm::mat3(WorldView()));
    m *= glm::mat4(camToWorld);
  } else {
    m *= glm::mat4_cast(t.rotation());
  }
  m = glm::scale(m, t.lossyScale());
  // Applied to points first: it moves the rectangle's centre to the origin, so rotation and scale
  // act about the centre.
  return glm::translate(m, glm::vec3(-worldSize * 0.5f, 0.0f));
}

glm::vec4 Canvas::SafeAreaAnchors() {
  float w = static_cast<float>(std::max(1, Screen::width)), h = static_cast<float>(std::max(1, Screen::height));
  const Rect& s = Screen::safeArea;
  return {s.x / w, s.y / h, (s.x + s.width) / w, (s.y + s.height) / h};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace eng
