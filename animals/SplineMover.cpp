/*
 * Moves an object along waypoints read by SetPath. Each frame Advance spends the distance speed
 * allows, stepping from current_ to Next and firing events on arrival.
 */
#include "animals/SplineMover.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SceneData.h"

void SplineMover::SetPath(const eng::GameObject* path) {
  points.clear();
  // Without a path there are no points, and Advance then does nothing.
  if (!path) return;
  points.reserve(path->childCount());
  for (std::size_t i = 0; i < path->childCount(); ++i) points.push_back(path->GetChild(i)->transform().position());
  events.clear();
  if (auto* data = path->GetComponent<eng::SceneData>(); data && data->Has("WaypointPath")) {
    const auto& s = data->Get("WaypointPath");
    loop = s.value("loop", true);
    if (s.contains("events") && s["events"].is_array())
      for (const auto& e : s["events"])
        if (e.is_object() && e.contains("waypoint") && e.contains("call"))
          events.emplace_back(e["waypoint"].get<int>(), e["call"].get<std::string>());
  }
}

void SplineMover::StartAt(int index, bool reversed) {
  reverse = reversed;
  if (points.empty()) return;
  current_ = std::clamp(index, 0, static_cast<int>(points.size()) - 1);
  transform().SetPosition(points[static_cast<std::size_t>(current_)]);
}

int SplineMover::Next(int from) const {
  const int n = static_cast<int>(points.size());
  const int step = reverse ? -1 : 1;
  int next = from + step;
  // The second modulo handles reversed walks: with 5 points, going back from 0 gives -1, which
  // becomes 4.
  if (loop) return (next % n + n) % n;
  return std::clamp(next, 0, n - 1);
}

void SplineMover::Update() { Advance(eng::Time::deltaTime); }

void SplineMover::Advance(float dt) {
  if (isPause || points.size() < 2 || dt <= 0.0f) return;
  glm::vec3 at = transform().position();
  float left = speed * dt;
  // A few waypoints at most per frame: the paths are metres apart and the speeds a few a second.
  for (int guard = 0; guard < 8 && left > 0.0f; ++guard) {
    int target = Next(current_);
    if (!loop && target == current_) {
      reverse = !reverse;  // an open path turns back at its end
      target = Next(current_);
    }
    const glm::vec3 goal = points[static_cast<std::size_t>(target)];
    const glm::vec3 d = goal - at;
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    if (dist > 1e-4f) {
      const float want = glm::degrees(std::atan2(d.x, d.z));
      // Takes the shorter way round: from heading -170 to 170 the difference is -20, not 340.
      float diff = std::fmod(want - heading_ + 540.0f, 360.0f) - 180.0f;
      const float turn = turnSpeed * dt;
      heading_ += std::clamp(diff, -turn, turn);
    }
    if (dist <= left) {
      at = goal;
      left -= dist;
      current_ = target;
      // Here the name at means the event's waypoint and hides the position. Handlers run before
      // the new position is written, so the write below overrides any move they make.
      for (const auto& [at, call] : events)
        if (at == current_ && onEvent) onEvent(call);
      if (isPause) break;  // the event stopped the walk
    } else {
      // Distance is measured on the ground plane, and height changes in the same proportion.
      at += d * (left / dist);
      left = 0.0f;
    }
  }
  transform().SetPosition(at);
  transform().SetEulerAngles(glm::vec3(0.0f, heading_, 0.0f));
}
