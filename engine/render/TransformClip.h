#pragma once
// A keyframed move of one object (the ship's arrival and departure): positions at times, and
// an optional event named at its end. Read from a scene file's component settings:
//   {"name": "Ship_Arrived", "length": 10.0, "position": [[t, x, y, z], ...], "event": "ShipArrived"}
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct TransformClip {
  std::string name;
  float length = 0.0f;
  std::vector<std::pair<float, glm::vec3>> position;  // sorted by time
  std::string event;

  static std::optional<TransformClip> FromJson(const nlohmann::json& j);
  // Position at time t (clamped to the clip), eased between keys.
  glm::vec3 PositionAt(float t) const;
  // Heading (degrees about y) of the motion at time t, or nullopt while standing still.
  std::optional<float> HeadingAt(float t) const;
};

}  // namespace eng
