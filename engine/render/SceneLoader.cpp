/*
 * Turns a JSON scene description into GameObjects, and model node trees into child objects. Load
 * reads the text and hands it to LoadFromText, which parses and validates the whole document
 * before BuildObject creates anything, so the building code can read fields without checking them
 * again. BuildObject recurses through the children, attaches models through ModelCache, and
 * creates components either directly or through the factory registered under their name. Those
 * factories live in one table shared by all loads, so a factory has to be registered before the
 * scene that needs it is loaded. PreloadModels walks the same JSON but only fills the model cache.
 */
#include "engine/render/SceneLoader.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureAnimator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelCache.h"
#include "engine/render/SceneData.h"

namespace eng {

using nlohmann::json;

// Returns a reference in both cases, so the null value has to be static to outlive the call. A
// reference to a found entry lasts only as long as that entry stays in the map.
const json& SceneData::Get(std::string_view component) const {
  static const json kNull;
  auto it = components.find(component);
  return it == components.end() ? kNull : it->second;
}

namespace {

// A function-local static is created on first use, so code that registers a factory during static
// initialisation of another source file still finds the table ready.
std::map<std::string, SceneLoader::ComponentFactory>& Factories() {
  static std::map<std::string, SceneLoader::ComponentFactory> f;
  return f;
}

// All or nothing: a wrong length or one element that is not a number gives the whole fallback,
// never a mix.
glm::vec3 Vec3(const json& j, glm::vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  for (const auto& v : j)
    if (!v.is_number()) return fallback;
  return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Glowing parts (night lights) light themselves and cast no shadow.
void AddRenderer(GameObject& g, const ModelNode& n) {
  auto* r = g.AddComponent<MeshRenderer>(n.mesh, n.material);
  if (n.material.emissive != glm::vec3(0.0f)) r->castShadows = false;
}

// Creates the object for one model node and, recursively, for its children. The node's transform
// is copied as local, since the parent object already carries the transforms above it. index must
// be valid, which holds for the links ParseGltf writes.
GameObject* BuildNode(const ModelData& model, int index, GameObject* parent) {
  const ModelNode& n = model.nodes[index];
  GameObject* g = GameObject::Create(n.name.empty() ? "Node" : n.name, parent);
  g->transform().SetLocalPosition(n.translation);
  g->transform().SetLocalRotation(n.rotation);
  g->transform().SetLocalScale(n.scale);
  if (n.mesh) AddRenderer(*g, n);
  for (int c : n.children) BuildNode(model, c, g);
  return g;
}

void ApplyLayer(GameObject& g, int layer) {
  g.SetLayer(layer);
  for (std::size_t i = 0; i < g.childCount(); ++i) ApplyLayer(*g.GetChild(i), layer);
}

// Both counts are inclusive, so 3 and 4 accept RGB as well as RGBA.
bool IsNumbers(const json& j, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  return true;
}

// Keeps error messages short: text of up to 40 characters is shown whole, while longer text is cut
// to 37 plus three dots, 40 again.
std::string Shown(const json& j) {
  std::string text = j.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Matches anywhere in the name and ignores ASCII case, so "skyColor" and "ColourTint" both count.
bool NamesAColour(const std::string& key) {
  std::string lower;
  for (char c : key) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find("color") != std::string::npos || lower.find("colour") != std::string::npos;
}

// Every setting whose name says it is a colour, at any depth, must be three or four numbers (a
// colour given as a word would silently turn black or white).
bool ValidateColours(const json& j, const std::string& path, std::string* error) {
  if (!j.is_object()) return true;
  for (const auto& [key, value] : j.items()) {
    // The path grows with each level, so the message points at the exact setting, for example
    // "components.Light.color" after the object's own path.
    const std::string at = path + "." + key;
    if (NamesAColour(key) && !IsNumbers(value, 3, 4)) {
      if (error) *error = at + ": a colour must be three or four numbers, not " + Shown(value);
      return false;
    }
    if (!ValidateColours(value, at, error)) return false;
  }
  return true;
}

// The settings of the components the engine builds itself, by their expected kinds.
bool ValidateEngineComponent(const std::string& type, const json& s, const std::string& path, std::string* error) {
  static const std::map<std::string, std::vector<const char*>> kNumbers = {{"Camera", {"fieldOfView", "near", "far"}},
                                                                           {"FigureAnimator", {"speed"}},
                                                                           {"Light", {"intensity", "shadowStrength"}}};
  // A component type not in the table passes, as its settings are the business of whoever reads
  // them. For a listed type only the keys present are checked, and absent ones keep the
  // component's defaults.
  auto it = kNumbers.find(type);
  if (it == kNumbers.end()) return true;
  // BuildObject calls settings.value() on these components, and that call throws on anything but
  // an object, or when a value cannot be converted. This check and the number check below keep
  // such a throw from happening halfway through a build.
  if (!s.is_object()) {
    if (error) *error = path + ": the settings must be an object";
    return false;
  }
  for (const char* key : it->second)
    if (s.contains(key) && !s[key].is_number()) {
      if (error) *error = path + "." + key + ": must be a number, not " + Shown(s[key]);
      return false;
    }
  return true;
}

// Checks the shape of an object entry before anything is built, so a bad file builds nothing.
bool Validate(const json& j, const std::string& where, std::string* error) {
  if (!j.is_object()) {
    if (error) *error = where + ": an object entry must be a JSON object";
    return false;
  }
  if (!j.contains("name") || !j["name"].is_string()) {
    if (error) *error = where + ": an object needs a \"name\"";
    return false;
  }
  // Names joined by slashes show where in the tree a problem lies: a child "Marker" of the root
  // "Village_0" is reported as "/Village_0/Marker".
  std::string here = where + "/" + j["name"].get<std::string>();
  for (const char* k : {"position", "rotation", "scale"})
    if (j.contains(k) &&
        !(j[k].is_array() && j[k].size() == 3 && j[k][0].is_number() && j[k][1].is_number() && j[k][2].is_number())) {
      if (error) *error = here + ": \"" + k + "\" must be three numbers";
      return false;
    }
  if (j.contains("model") && !j["model"].is_string()) {
    if (error) *error = here + ": \"model\" must be a resource path";
    return false;
  }
  if (j.contains("layer") && !j["layer"].is_string()) {
    if (error) *error = here + ": \"layer\" must be a layer name";
    return false;
  }
  if (j.contains("components") && !j["components"].is_object()) {
    if (error) *error = here + ": \"components\" must be an object";
    return false;
  }
  if (j.contains("active") && !j["active"].is_boolean()) {
    if (error) *error = here + ": \"active\" must be true or false, not " + Shown(j["active"]);
    return false;
  }
  if (j.contains("components")) {
    for (const auto& [type, settings] : j["components"].items()) {
      const std::string path = here + ": components." + type;
      if (!ValidateEngineComponent(type, settings, path, error) || !ValidateColours(settings, path, error))
        return false;
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) {
      if (error) *error = here + ": \"children\" must be a list";
      return false;
    }
    for (const auto& c : j["children"])
      if (!Validate(c, here, error)) return false;
  }
  return true;
}

// Expects an entry that Validate has accepted; the name, for one, is read without a test. The
// model and the children come before the components, so a factory that runs here finds the whole
// subtree under its object. Objects to be switched off are only noted in activation, for the
// caller to handle.
GameObject* BuildObject(const json& j, GameObject* parent, std::vector<std::pair<GameObject*, bool>>& activation) {
  GameObject* g = GameObject::Create(j["name"].get<std::string>(), parent);
  Transform& t = g->transform();
  if (j.contains("position")) t.SetLocalPosition(Vec3(j["position"], glm::vec3(0.0f)));
  if (j.contains("rotation")) t.SetLocalEulerAngles(Vec3(j["rotation"], glm::vec3(0.0f)));
  if (j.contains("scale")) t.SetLocalScale(Vec3(j["scale"], glm::vec3(1.0f)));
  if (j.contains("model")) SceneLoader::AttachModel(*g, j["model"].get<std::string>());
  if (j.contains("children"))
    for (const auto& c : j["children"]) BuildObject(c, g, activation);
  if (j.contains("layer")) ApplyLayer(*g, SceneLoader::LayerFromName(j["layer"].get<std::string>()));
  if (j.contains("components")) {
    SceneData* data = nullptr;
    // nlohmann::json keeps object keys sorted, so components are created in order of name and not
    // in the order of the file. A factory for "Boat" runs before a "Light" on the same object
    // exists.
    for (const auto& [type, settings] : j["components"].items()) {
      if (type == "Camera") {
        auto* c = g->AddComponent<Camera>();
        // value() returns its second argument when the key is absent, so the component's own
        // default stays.
        c->fieldOfView = settings.value("fieldOfView", c->fieldOfView);
        c->nearClip = settings.value("near", c->nearClip);
        c->farClip = settings.value("far", c->farClip);
        continue;
      }
      if (type == "FigureAnimator") {
        auto* a = g->AddComponent<FigureAnimator>();
        a->speed = settings.value("speed", a->speed);
        continue;
      }
      if (type == "Light") {
        auto* l = g->AddComponent<Light>();
        if (settings.contains("color")) l->color = Vec3(settings["color"], l->color);
        l->intensity = settings.value("intensity", l->intensity);
        l->shadowStrength = settings.value("shadowStrength", l->shadowStrength);
        continue;
      }
      // Kept in any case, so a factory's behaviour can read its own settings later too.
      if (!data) data = g->AddComponent<SceneData>();
      // Stored before the factory is called, so the factory can already find these settings
      // through the object's SceneData. Entries whose names sort later are not there yet.
      data->components[type] = settings;
      auto f = Factories().find(type);
      // An empty factory may be registered; it is skipped here, as calling an empty std::function
      // would throw.
      if (f != Factories().end() && f->second) f->second(*g, settings);
    }
  }
  // Only a false value is noted; for true or a missing key there is nothing to do.
  if (j.contains("active") && j["active"].is_boolean() && !j["active"].get<bool>()) activation.emplace_back(g, false);
  return g;
}

}  // namespace

void SceneLoader::RegisterComponent(const std::string& type, ComponentFactory factory) {
  Factories()[type] = std::move(factory);
}
void SceneLoader::UnregisterComponent(const std::string& type) { Factories().erase(type); }

// An unknown name gives 0, the same as "Default", without any error. "Tile" gives 8, so its
// LayerMask is 1 << 8 = 256.
int SceneLoader::LayerFromName(std::string_view name) {
  static const std::map<std::string, int, std::less<>> kLayers = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Tile", 8}};
  auto it = kLayers.find(name);
  return it == kLayers.end() ? 0 : it->second;
}

// Returns false and leaves target as it was when the cache has no such model. Otherwise target's
// own transform is kept, since a scene entry may have set it already.
bool SceneLoader::AttachModel(GameObject& target, std::string_view modelPath) {
  auto model = ModelCache::Get(modelPath);
  if (!model) return false;
  if (model->roots.size() == 1) {
    const ModelNode& root = model->nodes[model->roots[0]];
    bool identity =
        root.translation == glm::vec3(0.0f) && root.rotation == glm::quat(1, 0, 0, 0) && root.scale == glm::vec3(1.0f);
    // Merging drops the root's transform, so it is done only when that transform changes nothing.
    // A root that is moved, turned or scaled becomes a child object instead and keeps its
    // transform there.
    if (identity) {
      if (root.mesh) AddRenderer(target, root);
      for (int c : root.children) BuildNode(*model, c, &target);
      return true;
    }
  }
  for (int r : model->roots) BuildNode(*model, r, &target);
  return true;
}

// Returns null, and creates nothing, when the model cannot be had. With several roots there is no
// single name to take over, so the object is called "Model".
GameObject* SceneLoader::Instantiate(std::string_view modelPath, GameObject* parent, std::string name) {
  auto model = ModelCache::Get(modelPath);
  if (!model) return nullptr;
  if (name.empty()) name = model->roots.size() == 1 ? model->nodes[model->roots[0]].name : std::string("Model");
  GameObject* g = GameObject::Create(name.empty() ? "Model" : name, parent);
  AttachModel(*g, modelPath);
  // Done after AttachModel, because the layer must also reach the objects made for the model's
  // nodes.
  if (parent) ApplyLayer(*g, parent->layer());
  return g;
}

std::vector<GameObject*> SceneLoader::LoadFromText(std::string_view text, std::string* error) {
  // The last argument turns parse exceptions off; invalid text then gives a discarded value,
  // tested next.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "the scene file is not valid JSON";
    return {};
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    if (error) *error = "the scene file has no \"objects\" list";
    return {};
  }
  // Every object is checked before the first is built, so an error in the last entry still leaves
  // the scene untouched.
  for (const auto& o : doc["objects"])
    if (!Validate(o, "", error)) return {};
  if (doc.contains("sky")) {
    if (!doc["sky"].is_object()) {
      if (error) *error = "sky: must be an object";
      return {};
    }
    for (const char* k : {"top", "horizon"})
      if (doc["sky"].contains(k) && !IsNumbers(doc["sky"][k], 3, 3)) {
        if (error) *error = std::string("sky.") + k + ": a colour must be three numbers, not " + Shown(doc["sky"][k]);
        return {};
      }
  }
  if (doc.contains("sky") && doc["sky"].is_object()) {
    // The sky colours are global and change only after all checks have passed. A missing key
    // yields null, for which Vec3 returns the current colour, so a file may set just one of the
    // two.
    RenderSettings::skyTop = Vec3(doc["sky"].value("top", json()), RenderSettings::skyTop);
    RenderSettings::skyHorizon = Vec3(doc["sky"].value("horizon", json()), RenderSettings::skyHorizon);
  }
  std::vector<GameObject*> roots;
  std::vector<std::pair<GameObject*, bool>> activation;
  for (const auto& o : doc["objects"]) roots.push_back(BuildObject(o, nullptr, activation));
  // Deactivate last, deepest first, so every behaviour was created on an active object.
  for (auto it = activation.rbegin(); it != activation.rend(); ++it) it->first->SetActive(it->second);
  return roots;
}

namespace {
// The models objects carry ("model"); those a component may make later stay unread.
void CollectModels(const json& j, std::vector<std::string>& out, const SceneLoader::ModelsOfComponent& more) {
  if (j.is_object()) {
    // This and the lookups below test types themselves, because PreloadModels passes in a document
    // that has not been through Validate. Entries of the wrong kind are passed over.
    if (auto m = j.find("model"); m != j.end() && m->is_string()) out.push_back(m->get<std::string>());
    // An empty callback tests false, and the components are then not looked at.
    if (auto c = j.find("components"); more && c != j.end() && c->is_object())
      for (const auto& [type, settings] : c->items())
        for (std::string& m : more(type, settings)) out.push_back(std::move(m));
    if (auto c = j.find("children"); c != j.end()) CollectModels(*c, out, more);
    if (auto o = j.find("objects"); o != j.end()) CollectModels(*o, out, more);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectModels(v, out, more);
  }
}
}  // namespace

// Returns the number of distinct models now available, not the number of mentions. If three
// objects use two different models and both load, the result is 2. A missing or malformed file
// gives 0 without a message.
int SceneLoader::PreloadModels(std::string_view resourcePath, const ModelsOfComponent& moreModels) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) return 0;
  json doc = json::parse(text->begin(), text->end(), nullptr, false);
  if (doc.is_discarded()) return 0;
  std::vector<std::string> models;
  CollectModels(doc, models, moreModels);
  // unique removes only neighbouring duplicates, so the list has to be sorted first.
  std::sort(models.begin(), models.end());
  models.erase(std::unique(models.begin(), models.end()), models.end());
  int n = 0;
  for (const auto& m : models) n += ModelCache::Get(m) != nullptr;
  return n;
}

std::vector<GameObject*> SceneLoader::Load(std::string_view resourcePath, std::string* error) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) {
    if (error) *error = "scene file not found: " + std::string(resourcePath);
    return {};
  }
  // The reason is collected in a local string so that it can be logged even when the caller passes
  // no error pointer.
  std::string err;
  auto roots = LoadFromText(*text, &err);
  if (roots.empty()) {
    Log::Error("scene " + std::string(resourcePath) + ": " + err);
    if (error) *error = err;
  }
  return roots;
}

}  // namespace eng
