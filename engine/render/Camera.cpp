/*
 * Keeps the enabled cameras in the order they were enabled and builds left-handed view and
 * projection matrices with depth from -1 to 1. ScreenPointToRay inverts the two together to go
 * from pixels back to the world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace eng {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

Camera* Camera::main() { return Cameras().empty() ? nullptr : Cameras().front(); }

void Camera::OnEnable() {
  auto& l = Cameras();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
// A camera enabled again goes to the back of the list, so another may become main.
void Camera::OnDisable() {
  auto& l = Cameras();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
Camera::~Camera() { OnDisable(); }

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::vec3 p = t.position();
  return glm::lookAtLH(p, p + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-3f), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 point, int screenWidth, int screenHeight) const {
  float w = static_cast<float>(std::max(screenWidth, 1));
  float h = static_cast<float>(std::max(screenHeight, 1));
  // The point (400, 300) on an 800 x 600 screen maps to (0, 0). It is unprojected at both depth
  // ends, so the ray starts on the near plane, not at the eye.
  glm::mat4 inv = glm::inverse(ProjectionMatrix(w / h) * ViewMatrix());
  glm::vec2 ndc(point.x / w * 2.0f - 1.0f, point.y / h * 2.0f - 1.0f);
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return Ray{pa, glm::normalize(pb - pa)};
}

}  // namespace eng
