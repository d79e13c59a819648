#pragma once
// Scenes are built by code: the game registers one builder per scene name, and loading a scene
// runs its builder into a fresh, empty scene.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  // Registers (or replaces) the builder of a scene name such as "Scenes/01_GameScene".
  static void Register(const std::string& name, SceneBuilder builder);
  static bool Has(const std::string& name);
  // The builder, or null when the name is not registered.
  static const SceneBuilder* Get(const std::string& name);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace eng
