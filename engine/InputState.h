#pragma once
// The input of one application: queued events and the state of the current frame.
#include <array>
#include <vector>

#include "engine/Input.h"

namespace eng {

class InputState {
 public:
  struct Event {
    enum class Kind { Touch, MouseButton, MouseMove, Wheel, Key } kind;
    int id = 0;  // finger id, mouse button or key
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    glm::vec2 value{0.0f};
  };

  void Push(const Event& e) { queue_.push_back(e); }
  // Events wait for the next frame.
  bool HasQueued() const { return !queue_.empty(); }
  // A finger is down or a mouse button held.
  bool Held() const;
  // Every queued event is the mouse pointer moving (none when nothing is queued).
  bool OnlyPointerMoves() const {
    for (const Event& e : queue_)
      if (e.kind != Event::Kind::MouseMove) return false;
    return !queue_.empty();
  }
  // Applies queued events for the new frame.
  void BeginFrame();
  void Clear();

  bool touchSupported = false;
  std::vector<Touch> touches;
  std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
  glm::vec2 mousePosition{0.0f};
  glm::vec2 scroll{0.0f};
  std::array<bool, static_cast<int>(Key::Count)> keys{}, keysDown{}, keysUp{};

 private:
  std::vector<Event> queue_;
  std::vector<Event> later_;
};

}  // namespace eng
