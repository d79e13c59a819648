#pragma once
// A loaded scene: a name and its root objects. The application keeps one active scene plus a
// scene of the objects that survive scene changes.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t rootCount() const { return roots_.size(); }

 private:
  friend class GameObject;
  friend class Application;

  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  void AddRoot(std::unique_ptr<GameObject> object);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
