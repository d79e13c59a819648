#pragma once
// Builds scene objects from a scene layout file (JSON under data/Scenes/): names, transforms,
// layers, activation, models and components, so that moving a building or a marker needs no
// recompilation. Format of one object:
//   {"name": "Village_0", "position": [x, y, z], "rotation": [x, y, z] (degrees, applied z, x, y),
//    "scale": [x, y, z], "layer": "Tile", "active": true, "model": "Models/....glb",
//    "components": {"Camera": {...}, "VillageController": {...}}, "children": [ ... ]}
// A layer applies to the object and every descendant that names none. Components the engine
// knows (Camera, Light, FigureAnimator) are created here; the rest go to a registered factory, else they are
// kept in the object's SceneData for game code to read.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class SceneLoader {
 public:
  using ComponentFactory = std::function<void(GameObject& object, const nlohmann::json& settings)>;

  // Upper layers register how to build their components; a factory replaces an earlier one.
  static void RegisterComponent(const std::string& type, ComponentFactory factory);
  static void UnregisterComponent(const std::string& type);

  // Builds every object of the file into the active scene. Returns its root objects (empty
  // with `error` set when the file is missing or malformed; nothing is built then).
  static std::vector<GameObject*> Load(std::string_view resourcePath, std::string* error = nullptr);
  static std::vector<GameObject*> LoadFromText(std::string_view jsonText, std::string* error = nullptr);

  // Gives `target` the model's meshes: its single root node merges into target (several roots
  // become children). Node names are kept, so parts such as "Night_Environment" can be found.
  static bool AttachModel(GameObject& target, std::string_view modelPath);
  // A new object named `name` (the model's root node name when empty) carrying the model; it
  // takes its parent's layer, so a model placed under a plot can be tapped like the plot.
  static GameObject* Instantiate(std::string_view modelPath, GameObject* parent = nullptr, std::string name = {});

  // Reads the models of the file's objects into the model cache, so building the scene later
  // finds them parsed; a loading screen's idle frames are a good time. `moreModels`, when given,
  // names further models a component of the file will make (asked once per component). Returns
  // how many.
  using ModelsOfComponent = std::function<std::vector<std::string>(const std::string& type, const nlohmann::json&)>;
  static int PreloadModels(std::string_view resourcePath, const ModelsOfComponent& moreModels = {});

  // Layer numbers by name: Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5, Tile 8.
  static int LayerFromName(std::string_view name);
  static int LayerMask(std::string_view name) { return 1 << LayerFromName(name); }
};

}  // namespace eng
