#pragma once
// Routes the pointer (the first touch, or the left mouse button) to the interface: finds the
// topmost element under it, presses and clicks buttons, drags scroll views, and answers
// whether a point is over the interface so that world input can stand aside.
//
// One per application: EventSystem::Ensure() makes it (and the interface renderer) on first
// use, on an object that survives scene loads.
#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Weak.h"

namespace eng {

class Button;
class Canvas;
class GameObject;
class Graphic;
class ScrollRect;
class UIRenderer;

class EventSystem final : public Behaviour {
 public:
  static inline EventSystem* Instance = nullptr;
  // The event system of the running application, made on first use.
  static EventSystem* Ensure();

  // Pixels the pointer must travel before a press becomes a drag.
  float dragThreshold = 10.0f;

  // The topmost graphic that catches touches at a screen point (pixels, origin bottom-left).
  static GameObject* Raycast(glm::vec2 screenPoint);
  // True when the point is over an element that catches touches.
  static bool IsPointerOverUI(glm::vec2 screenPoint);
  // The screen quad of an element (corners bottom-left, bottom-right, top-right, top-left).
  static std::array<glm::vec2, 4> ScreenQuad(const Graphic& g);
  // Whether a point falls inside an element's screen quad and inside every clipping view.
  static bool Contains(const Graphic& g, glm::vec2 screenPoint);

  // The interface renderer it installed into the application.
  UIRenderer* renderer() const { return renderer_.get(); }

  // The element the current press began on (null when none).
  GameObject* pressedObject() const { return pressObject_.Get(); }

  void Update() override;
  void OnDestroy() override;
  EventSystem();
  ~EventSystem() override;

 private:
  bool OnEngineCreate() override;
  std::unique_ptr<UIRenderer> renderer_;
  void Down(glm::vec2 p);
  void Move(glm::vec2 p);
  void Up(glm::vec2 p, bool canceled);

  bool down_ = false;
  glm::vec2 downAt_{0.0f}, last_{0.0f};
  Weak<GameObject> pressObject_;
  Weak<Button> pressButton_;
  Weak<ScrollRect> dragTarget_;
  bool dragging_ = false;
  int fingerId_ = -1;
};

}  // namespace eng
