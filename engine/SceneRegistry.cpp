/*
 * Holds every scene builder in one map shared by the static methods, so a name has at most one
 * builder.
 */
#include "engine/SceneRegistry.h"

#include <map>
#include <mutex>

namespace eng {
namespace {
std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}
}  // namespace

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }
bool SceneRegistry::Has(const std::string& name) { return Builders().count(name) != 0; }
// The pointer leads into the map itself: it survives other registrations but dangles after Clear.
const SceneBuilder* SceneRegistry::Get(const std::string& name) {
  auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [k, v] : Builders()) out.push_back(k);
  return out;
}
void SceneRegistry::Clear() { Builders().clear(); }

}  // namespace eng
