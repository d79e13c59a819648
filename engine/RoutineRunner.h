#pragma once
// Keeps the started routines and resumes each one whose wait is over. One per application.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace eng {

class Behaviour;

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine up to its first wait; owner may be null (an application-wide routine).
  // Returns an empty handle when the routine ended at once.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // Resumes every routine whose wait is over (called once per frame by the application).
  void Tick();

 private:
  struct Entry {
    uint64_t id = 0;
    const Behaviour* owner = nullptr;
    Routine::Handle root;
    bool stopped = false;
    bool running = false;
  };
  static bool WaitOver(const RoutineWait& w);
  // Resumes the innermost routine of the chain; returns true when the whole chain has ended.
  static bool Step(Routine::Handle root, bool force);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
};

}  // namespace eng
