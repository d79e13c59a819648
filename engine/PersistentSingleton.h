#pragma once
// The static Instance convention for managers that live for the whole run:
//   class RunManager : public eng::PersistentSingleton<RunManager> { ... };
// The first copy sets Instance and is kept across scene loads; a second copy (a scene that
// contains the manager loaded again) is rejected at creation: its object is destroyed at the
// end of the frame and none of its callbacks run.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/StaticReset.h"

namespace eng {

template <class T>
class PersistentSingleton : public Behaviour {
 public:
  static inline T* Instance = nullptr;

 private:
  static inline bool resetRegistered_ = false;

 protected:
  bool OnEngineCreate() override {
    if (Instance && Instance != static_cast<T*>(this)) return false;
    Instance = static_cast<T*>(this);
    // The test reset clears Instance even when its object was never destroyed.
    if (!resetRegistered_) {
      resetRegistered_ = true;
      OnResetStatics([] { Instance = nullptr; });
    }
    GameObject::DontDestroyOnLoad(gameObject());
    return true;
  }
  void OnEngineDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

}  // namespace eng
