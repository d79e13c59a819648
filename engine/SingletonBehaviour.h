#pragma once
// The static Instance convention for managers and panels that live with one scene:
//   class BoardController : public eng::SingletonBehaviour<BoardController> { ... };
// BoardController::Instance is set when the behaviour wakes, just before its Awake (for a scene built
// in one batch: when the batch ends), and cleared when it is destroyed; every manager of a scene
// is there before the first Start. So code that builds a scene must not read Instance (it uses
// the objects it made); a class reads another's Instance when it acts.
#include "engine/Behaviour.h"
#include "engine/StaticReset.h"

namespace eng {

template <class T>
class SingletonBehaviour : public Behaviour {
 public:
  static inline T* Instance = nullptr;

 private:
  static inline bool resetRegistered_ = false;

 protected:
  bool OnEngineCreate() override {
    Instance = static_cast<T*>(this);
    // The test reset clears Instance even when its object was never destroyed.
    if (!resetRegistered_) {
      resetRegistered_ = true;
      OnResetStatics([] { Instance = nullptr; });
    }
    return true;
  }
  void OnEngineDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }
};

}  // namespace eng
