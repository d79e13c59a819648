#pragma once
// A scene object: a name, a transform, a parent and children, an active flag and behaviours.
// Objects are owned by their scene (roots) or their parent; create them with Create and remove
// them with Destroy, which takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace eng {

class Scene;
class Application;

class GameObject final : public Object {
 public:
  // A new, active object in the active scene (under parent when given).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Finds an object by name or path ("UI_Canvas/Anchor") in the active scene and among the
  // objects that survive scene changes. A path is matched from a root first, then anywhere.
  // Inactive objects are found only with includeInactive.
  static GameObject* Find(std::string_view path, bool includeInactive = false);
  // Destroys the object and its children at the end of the frame (after delay seconds of scaled
  // time when delay > 0).
  static void Destroy(GameObject* object, float delay = 0.0f);
  // Destroys one behaviour at the end of the frame.
  static void Destroy(Behaviour* behaviour);
  // Keeps the object's root alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // A layer number (0 is "Default"); eng::Layers maps names to numbers.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Moves the object under a new parent (null: a root of its scene). With worldPositionStays
  // the world position, rotation and scale are kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A descendant by name path ("Popup/Text"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  // Names from the root, joined by '/'.
  std::string Path() const;
  GameObject* Root();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool isDestroyPending() const { return destroyPending_; }

  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components are Behaviours");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

 private:
  friend class Application;
  friend class Scene;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Behaviour> behaviour);
  void RefreshActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace eng
