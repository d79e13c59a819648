/*
 * Reads a keyframed path from JSON and samples it. FromJson hands out a clip only with at least
 * one key, sorted by time, and PositionAt's forward scan relies on that order. HeadingAt takes its
 * direction from two PositionAt samples.
 */
#include "engine/render/TransformClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::optional<TransformClip> TransformClip::FromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("position") || !j["position"].is_array()) return std::nullopt;
  TransformClip c;
  c.name = j.value("name", std::string());
  c.length = j.value("length", 0.0f);
  c.event = j.value("event", std::string());
  for (const auto& k : j["position"]) {
    if (!k.is_array() || k.size() != 4) return std::nullopt;
    for (const auto& v : k)
      if (!v.is_number()) return std::nullopt;
    c.position.emplace_back(k[0].get<float>(), glm::vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>()));
  }
  if (c.position.empty()) return std::nullopt;
  std::sort(c.position.begin(), c.position.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (c.length <= 0.0f) c.length = c.position.back().first;
  return c;
}

glm::vec3 TransformClip::PositionAt(float t) const {
  if (position.empty()) return glm::vec3(0.0f);
  if (t <= position.front().first) return position.front().second;
  for (std::size_t i = 1; i < position.size(); ++i) {
    if (t <= position[i].first) {
      float a = position[i - 1].first, b = position[i].first;
      float f = b > a ? (t - a) / (b - a) : 1.0f;
      // Smoothstep: a quarter of the time between two keys covers 0.0625 * 2.5 = 0.156 of the way,
      // so the object starts and stops gently at each key.
      f = f * f * (3.0f - 2.0f * f);
      return glm::mix(position[i - 1].second, position[i].second, f);
    }
  }
  return position.back().second;
}

std::optional<float> TransformClip::HeadingAt(float t) const {
  glm::vec3 d = PositionAt(t + 0.05f) - PositionAt(t - 0.05f);
  // Height is ignored, so a purely vertical move has no heading either. Motion along +z gives 0
  // degrees, along +x 90.
  if (glm::length(glm::vec2(d.x, d.z)) < 1e-4f) return std::nullopt;
  return glm::degrees(std::atan2(d.x, d.z));
}

}  // namespace eng
