#pragma once
// The static Instance convention for managers and panels that live with one scene:
//   class GameManager : public eng::SingletonBehaviour<GameManager> { ... };
// GameManager::Instance is set when the behaviour is created (before its Awake) and cleared
// when it is destroyed, so every manager of a scene exists before the first one starts.
#include "engine/Behaviour.h"

namespace eng {

template <class T>
class SingletonBehaviour : public Behaviour {
 public:
  static inline T* Instance = nullptr;

 protected:
  bool OnEngineCreate() override {
    Instance = static_cast<T*>(this);
    return true;
  }
  void OnEngineDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

}  // namespace eng
