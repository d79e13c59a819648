#pragma once
// Walks a scene object along the waypoints of a path (the children of a "Paths/Path_*" object),
// at a speed in world units a second, looping or turning at the ends, forwards or reversed. The
// object turns to face where it goes. Paused, it stands where it is.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {
class GameObject;
}

class SplineMover final : public eng::Behaviour {
 public:
  std::vector<glm::vec3> points;
  bool loop = true;
  float speed = 0.5f;
  bool reverse = false;
  bool isPause = false;
  // Calls the path makes when the object reaches a waypoint (waypoint index, call name).
  std::vector<std::pair<int, std::string>> events;
  std::function<void(const std::string&)> onEvent;
  // Degrees a second the heading turns towards the direction of travel.
  float turnSpeed = 360.0f;

  // Reads the waypoints of a path object (its children's positions, in order) and, from its
  // scene settings ("WaypointPath": {"loop": ..., "events": [{"waypoint": n, "call": "..."}]}),
  // whether it loops and its events.
  void SetPath(const eng::GameObject* path);
  // Puts the object on waypoint `index` and makes that the one it leaves from.
  void StartAt(int index, bool reversed);
  void Pause() { isPause = true; }
  void Resume() { isPause = false; }
  int currentPoint() const { return current_; }
  float heading() const { return heading_; }

  void Update() override;
  // Moves the object by dt seconds of walking (Update passes the frame time).
  void Advance(float dt);

 private:
  int Next(int from) const;
  int current_ = 0;
  float heading_ = 0.0f;
};
