#include "shop/AdvertManager.h"

#include "engine/GameObject.h"

AdvertManager* AdvertManager::GetSharedInstance() {
  if (!Instance) eng::GameObject::Create("AdvertManager")->AddComponent<AdvertManager>();
  return Instance;
}
