#pragma once
// Settings a scene file gives for components that no code has claimed yet, kept on the object
// by component name (for example "VillageController": {"type": 0, "villageObject": [...]}).
// Game code reads them when it builds its behaviours.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace eng {

class SceneData final : public Behaviour {
 public:
  std::map<std::string, nlohmann::json, std::less<>> components;

  bool Has(std::string_view component) const { return components.find(component) != components.end(); }
  // The component's settings, or null json when absent.
  const nlohmann::json& Get(std::string_view component) const;
};

}  // namespace eng
