/*
 * Moves object pointers between a waiting list and a list in use, handing out from the front of
 * the waiting one.
 */
#include "quests/PoolList.h"

#include <glm/glm.hpp>

#include "engine/GameObject.h"

eng::GameObject* PoolList::Take(eng::GameObject* content) {
  if (deactiveList.empty()) {
    eng::GameObject* copy = make ? make() : nullptr;
    if (!copy) return nullptr;
    copy->SetActive(false);
    deactiveList.push_back(copy);
  }
  eng::GameObject* g = deactiveList.front();
  deactiveList.erase(deactiveList.begin());
  if (content && g->parent() != content) g->SetParent(content, false);
  g->transform().SetLocalScale(glm::vec3(1.0f));
  g->SetActive(true);
  activeList.push_back(g);
  return g;
}

void PoolList::ReturnAll() {
  // Walks backwards, so rows taken as 0, 1, 2 join the waiting list as 2, 1, 0.
  for (size_t i = activeList.size(); i-- > 0;) {
    activeList[i]->SetActive(false);
    deactiveList.push_back(activeList[i]);
  }
  activeList.clear();
}
