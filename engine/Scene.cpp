/*
 * Holds a scene's root objects and hands their ownership in and out.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace eng {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == object) {
      // Moved out before the erase, which would otherwise destroy the object. Its scene_ still
      // points here until AddRoot of another scene changes it.
      std::unique_ptr<GameObject> owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

}  // namespace eng
