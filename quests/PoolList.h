#pragma once
// Reusable rows: objects taken are moved under the list content and shown; returning all hides
// them and keeps them for the next layout. A new row is made (from its layout) only when none is
// waiting.
#include <functional>
#include <vector>

namespace eng {
class GameObject;
}  // namespace eng

class PoolList {
 public:
  std::vector<eng::GameObject*> deactiveList;
  std::vector<eng::GameObject*> activeList;
  std::function<eng::GameObject*()> make;  // a new copy of the template row

  eng::GameObject* Take(eng::GameObject* content);
  void ReturnAll();
};
