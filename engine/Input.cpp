/*
 * Turns a queue of injected events into one frame's view of touches, buttons and keys. The Inject
 * functions append to the InputState of the current Application; BeginFrame ages the old state,
 * applies the queue in order and holds back a second change of the same finger, button or key. The
 * getters read the result until the next BeginFrame. With no current Application, injected events
 * are dropped and the getters return false, zero or empty values.
 */
#include "engine/Input.h"

#include <algorithm>
#include <set>

#include "engine/Application.h"
#include "engine/InputState.h"

namespace eng {
namespace {

InputState* State() {
  Application* app = Application::Current();
  return app ? &app->input() : nullptr;
}
// touches() returns a reference, so it needs an object that outlives the call when there is no
// state.
const std::vector<Touch> kNoTouches;

// Folds values outside the enum into 0, which the key getters read as "not pressed", so such a
// value never reaches the arrays.
int KeyIndex(Key k) {
  int i = static_cast<int>(k);
  return (i > 0 && i < static_cast<int>(Key::Count)) ? i : 0;
}

}  // namespace

// Leaves mousePosition and touchSupported as they were. later_ can stay too, because BeginFrame
// empties it before use.
void InputState::Clear() {
  queue_.clear();
  touches.clear();
  mouse = mouseDown = mouseUp = {};
  keys = keysDown = keysUp = {};
  scroll = glm::vec2(0.0f);
}

// A touch that ended this frame still counts, until the next BeginFrame takes it off the list.
bool InputState::Held() const { return !touches.empty() || mouse[0] || mouse[1] || mouse[2]; }

void InputState::BeginFrame() {
  // Age the previous frame: ended touches leave, the rest become stationary until they move.
  touches.erase(
      std::remove_if(touches.begin(), touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches.end());
  for (auto& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  // The down and up arrays last one frame; mouse and keys carry the held state from frame to
  // frame.
  mouseDown = mouseUp = {};
  keysDown = keysUp = {};
  scroll = glm::vec2(0.0f);

  // Things that changed state this frame. A second change of the same finger, button or key
  // waits for the next frame, and so does everything queued after it for that same thing.
  std::set<std::pair<int, int>> changed, blocked;
  // Kept between frames (as the queue is), so a frame allocates nothing once both have grown.
  std::vector<Event>& later = later_;
  // Since the swap at the end of the last call, this holds events that were already handled.
  later.clear();
  // Blocking the key as well as keeping the event preserves order: what follows for the same key
  // goes straight to the next frame without touching the state.
  auto defer = [&](const Event& e, std::pair<int, int> key) {
    blocked.insert(key);
    later.push_back(e);
  };
  bool mouseBlocked = false;
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Kind::Touch: {
        // The first number tells touches (0), mouse buttons (1) and keys (2) apart, so finger 1
        // does not block button 1.
        const std::pair<int, int> key{0, e.id};
        if (blocked.count(key)) {
          later.push_back(e);
          break;
        }
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
          // Began, Ended, Began for one finger in a single queue takes three frames: the first
          // Began now, Ended on the next, the second Began on the one after.
          if (changed.count(key)) {
            defer(e, key);
            break;
          }
          // A finger that begins again without having ended is restarted at the back of the list,
          // so its index can change.
          if (it != touches.end()) touches.erase(it);
          touches.push_back(Touch{e.id, e.value, glm::vec2(0.0f), TouchPhase::Began});
          changed.insert(key);
        } else if (e.phase == TouchPhase::Moved) {
          if (it == touches.end()) break;
          // A move after this frame's end must not alter the finished touch. On the next frame the
          // touch is gone and the move is dropped.
          if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
            defer(e, key);
            break;
          }
          // Several moves add up: 10 to 14 to 20 in one frame gives 4 + 6 = 10.
          it->deltaPosition += e.value - it->position;
          it->position = e.value;
          // A finger that began this frame stays Began even if it moves, so the press is still
          // seen.
          if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        } else {  // Ended or Canceled
          if (it == touches.end()) break;
          if (changed.count(key)) {
            defer(e, key);
            break;
          }
          it->deltaPosition += e.value - it->position;
          it->position = e.value;
          it->phase = e.phase == TouchPhase::Canceled ? TouchPhase::Canceled : TouchPhase::Ended;
          changed.insert(key);
        }
        break;
      }
      case Event::Kind::MouseButton: {
        if (e.id < 0 || e.id > 2) break;
        const std::pair<int, int> key{1, e.id};
        if (blocked.count(key)) {
          later.push_back(e);
          break;
        }
        // Repeating the current state makes no edge and uses up no change for this frame.
        if (mouse[e.id] == e.down) break;
        if (changed.count(key)) {
          defer(e, key);
          mouseBlocked = true;
          break;
        }
        mouse[e.id] = e.down;
        (e.down ? mouseDown : mouseUp)[e.id] = true;
        changed.insert(key);
        break;
      }
      case Event::Kind::MouseMove:
        // Where the pointer was at a deferred release is where the release happens.
        if (mouseBlocked)
          later.push_back(e);
        else
          mousePosition = e.value;
        break;
      case Event::Kind::Wheel: scroll += e.value; break;
      case Event::Kind::Key: {
        const int k = e.id;
        if (k <= 0 || k >= static_cast<int>(Key::Count)) break;
        const std::pair<int, int> key{2, k};
        if (blocked.count(key)) {
          later.push_back(e);
          break;
        }
        // A held key reported down again is dropped here, so auto-repeat does not set keysDown.
        if (keys[k] == e.down) break;
        if (changed.count(key)) {
          defer(e, key);
          break;
        }
        keys[k] = e.down;
        (e.down ? keysDown : keysUp)[k] = true;
        changed.insert(key);
        break;
      }
    }
  }
  // Deferred events come first in the next frame's queue, ahead of anything injected meanwhile.
  queue_.swap(later);
}

bool Input::touchSupported() {
  auto* s = State();
  return s && s->touchSupported;
}
int Input::touchCount() {
  auto* s = State();
  return s ? static_cast<int>(s->touches.size()) : 0;
}
// An index out of range gives a default Touch, whose phase is Began, so test against touchCount()
// first.
Touch Input::GetTouch(int index) {
  auto* s = State();
  if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return Touch{};
  return s->touches[index];
}
// This is the live list, which BeginFrame edits in place; copy it to keep it beyond the frame.
const std::vector<Touch>& Input::touches() {
  auto* s = State();
  return s ? s->touches : kNoTouches;
}
bool Input::GetMouseButton(int b) {
  auto* s = State();
  return s && b >= 0 && b < 3 && s->mouse[b];
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = State();
  return s && b >= 0 && b < 3 && s->mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = State();
  return s && b >= 0 && b < 3 && s->mouseUp[b];
}
glm::vec2 Input::mousePosition() {
  auto* s = State();
  return s ? s->mousePosition : glm::vec2(0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
  auto* s = State();
  return s ? s->scroll : glm::vec2(0.0f);
}
bool Input::GetKey(Key k) {
  auto* s = State();
  return s && KeyIndex(k) && s->keys[KeyIndex(k)];
}
bool Input::GetKeyDown(Key k) {
  auto* s = State();
  return s && KeyIndex(k) && s->keysDown[KeyIndex(k)];
}
bool Input::GetKeyUp(Key k) {
  auto* s = State();
  return s && KeyIndex(k) && s->keysUp[KeyIndex(k)];
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  if (auto* s = State()) {
    // Stationary is worked out by BeginFrame for fingers that did not move, so it is not accepted
    // as an event.
    if (phase == TouchPhase::Stationary) return;
    InputState::Event e{InputState::Event::Kind::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.value = position;
    s->Push(e);
  }
}
void Input::InjectMouseButton(int button, bool down) {
  if (auto* s = State()) {
    InputState::Event e{InputState::Event::Kind::MouseButton};
    e.id = button;
    e.down = down;
    s->Push(e);
  }
}
void Input::InjectMouseMove(glm::vec2 position) {
  if (auto* s = State()) {
    InputState::Event e{InputState::Event::Kind::MouseMove};
    e.value = position;
    s->Push(e);
  }
}
void Input::InjectMouseWheel(glm::vec2 delta) {
  if (auto* s = State()) {
    InputState::Event e{InputState::Event::Kind::Wheel};
    e.value = delta;
    s->Push(e);
  }
}
void Input::InjectKey(Key key, bool down) {
  if (auto* s = State()) {
    InputState::Event e{InputState::Event::Kind::Key};
    e.id = static_cast<int>(key);
    e.down = down;
    s->Push(e);
  }
}
// Takes effect at once, without passing through the queue.
void Input::SetTouchSupported(bool supported) {
  if (auto* s = State()) s->touchSupported = supported;
}

}  // namespace eng
