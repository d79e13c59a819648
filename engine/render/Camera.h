#pragma once
// A perspective camera looking along its object's forward axis (+z). The first enabled camera
// is the main one.
#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 42.0f;  // vertical, degrees
  float nearClip = 0.5f;
  float farClip = 400.0f;

  static Camera* main();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A ray from the camera through a screen point (pixels, origin bottom-left) of a screen of
  // the given size.
  Ray ScreenPointToRay(glm::vec2 point, int screenWidth, int screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace eng
