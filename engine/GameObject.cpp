/*
 * Builds, searches and rearranges the tree of scene objects. A scene owns its roots and a parent
 * owns its children through unique_ptr, so moving an object means taking that pointer out of one
 * list and putting it into another. Each object also caches its scene and its active state in the
 * hierarchy, and the code that moves or toggles an object walks the subtree to keep those caches
 * true. Behaviour callbacks, registration and delayed destruction go through the running
 * Application.
 */
#include "engine/GameObject.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {
namespace {

Application& App() {
  Application* app = Application::Current();
  if (!app) throw std::logic_error("scene objects need a running eng::Application");
  return *app;
}

// Empty segments are dropped, so "/UI//Anchor/" gives "UI" and "Anchor". The views point into the
// caller's characters and must not outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Follows parts[1..] below `from` (whose own name matched parts[0]).
GameObject* Descend(GameObject* from, const std::vector<std::string_view>& parts, bool includeInactive) {
  GameObject* at = from;
  // The first live child with the right name is followed at each level, without trying a later
  // sibling of the same name if the path then fails.
  for (std::size_t i = 1; i < parts.size() && at; ++i) {
    GameObject* next = nullptr;
    for (std::size_t c = 0; c < at->childCount(); ++c) {
      GameObject* child = at->GetChild(c);
      if (child->name() == parts[i] && !child->isDestroyPending()) {
        next = child;
        break;
      }
    }
    at = next;
  }
  // One test at the end is enough, because activeInHierarchy already takes in the ancestors.
  if (at && !includeInactive && !at->activeInHierarchy()) return nullptr;
  return at;
}

// Tries each object as the start of the path, parents before children. Without includeInactive an
// inactive object ends its whole branch, as nothing below it can be active. Parts must not be
// empty.
GameObject* SearchAnywhere(GameObject* g, const std::vector<std::string_view>& parts, bool includeInactive) {
  if (!includeInactive && !g->activeInHierarchy()) return nullptr;
  if (g->name() == parts[0] && !g->isDestroyPending())
    if (GameObject* hit = Descend(g, parts, includeInactive)) return hit;
  for (std::size_t c = 0; c < g->childCount(); ++c)
    if (GameObject* hit = SearchAnywhere(g->GetChild(c), parts, includeInactive)) return hit;
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Application& app = App();
  // The constructor is private, so make_unique cannot call it.
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    // A new object has activeSelf_ true, so its hierarchy flag simply equals its parent's.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(owned));
  } else {
    app.activeScene().AddRoot(std::move(owned));
  }
  return raw;
}

GameObject* GameObject::Find(std::string_view path, bool includeInactive) {
  Application& app = App();
  // A leading slash allows only roots to match the first name: "/A/B" never finds an A deeper in
  // the tree.
  const bool rootOnly = !path.empty() && path.front() == '/';
  auto parts = Split(path);
  // An empty path or "/" has no parts; leaving here keeps parts[0] valid below.
  if (parts.empty()) return nullptr;
  Scene* scenes[] = {&app.activeScene(), &app.persistentScene()};
  for (Scene* s : scenes)
    for (GameObject* root : s->GetRootGameObjects())
      if (root->name() == parts[0] && !root->isDestroyPending())
        if (GameObject* hit = Descend(root, parts, includeInactive)) return hit;
  if (rootOnly) return nullptr;
  for (Scene* s : scenes)
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* hit = SearchAnywhere(root, parts, includeInactive)) return hit;
  return nullptr;
}

void GameObject::Destroy(GameObject* object, float delay) {
  if (!object) return;
  App().QueueDestroy(object, delay);
}

void GameObject::Destroy(Behaviour* behaviour) {
  if (!behaviour) return;
  App().QueueDestroy(behaviour);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Application& app = App();
  // Only roots are owned by a scene, so the whole tree moves, even when a child was passed.
  GameObject* root = object->Root();
  Scene* target = &app.persistentScene();
  if (root->scene_ == target) return;
  std::unique_ptr<GameObject> owned = root->scene_->TakeRoot(root);
  if (!owned) return;
  target->AddRoot(std::move(owned));
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = target;
    for (auto& c : g->children_) stack.push_back(c.get());
  }
}

GameObject* GameObject::Root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

// The path starts below this object, whose own name is not part of it; an empty path returns the
// object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
  auto parts = Split(path);
  const GameObject* at = this;
  for (auto part : parts) {
    const GameObject* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name_ == part && !child->destroyPending_) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Climbs from the new parent to its root. Meeting this object there would mean a loop in which
  // the subtree owns itself and no scene reaches it.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("cannot parent '" + name_ + "' under its own descendant");
      return;
    }
  // The world pose is read before the parent changes, since it is restored under the new one at
  // the end.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<GameObject> owned;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        // The pointer is moved out before the erase; erasing it while it still owned this object
        // would delete the object.
        owned = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else if (scene_) {
    owned = scene_->TakeRoot(this);
  }
  if (!owned) return;

  Scene* oldScene = scene_;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    parent_ = nullptr;
    oldScene->AddRoot(std::move(owned));
  }
  // Every object of the subtree belongs to its root's scene.
  Scene* newScene = parent ? parent->scene_ : oldScene;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = newScene;
    for (auto& c : g->children_) stack.push_back(c.get());
  }

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    glm::vec3 local = worldScale;
    // Undoes the parent's scale on each axis: world 6 under a parent of 2 becomes local 3. A
    // parent scale of zero cannot be divided by, so the world value is used as it is.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    transform_.SetLocalScale(local);
  }
  // activeSelf_ is unchanged, but the new parent may switch the subtree on or off. A root counts
  // as having an active parent.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, since the children depend only on this flag. Deactivating a
  // child of an inactive parent thus changes activeSelf_ and calls nothing.
  if (now == activeInHierarchy_ || destroying_) return;
  activeInHierarchy_ = now;
  Application* app = Application::Current();
  // Indexed with the size read each time, because a callback may add a component and reallocate
  // the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Behaviour* b = components_[i].get();
    if (b->destroying_ || b->rejected_) continue;
    if (now) {
      if (!b->awoken_) {
        if (app) app->Awaken(b);
      } else if (b->enabled_) {
        app->QueueStart(b);
        app->Invoke(b, &Behaviour::OnEnable);
      }
    } else {
      if (b->awoken_ && b->enabled_) app->Invoke(b, &Behaviour::OnDisable);
      // Routines stop even for a behaviour that is disabled and so gets no OnDisable.
      if (app) app->routines().StopAll(b);
    }
    // The nested call has already handled deactivation; going on would enable the remaining
    // behaviours on an inactive object.
    if (!activeInHierarchy_ && now) break;  // a callback deactivated us again
  }
  // Passes the member rather than now, because a callback may have changed it.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  Application& app = App();
  Behaviour* raw = behaviour.get();
  // The owner is set before Register and Awaken, so it is in place when they receive the
  // behaviour.
  raw->owner_ = this;
  components_.push_back(std::move(behaviour));
  app.Register(raw);
  // On an inactive object awakening waits until RefreshActive first finds it active.
  if (activeInHierarchy_ && !destroying_) app.Awaken(raw);
}

}  // namespace eng
