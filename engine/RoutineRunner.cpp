/*
 * Owns the started routines and moves each forward when its wait is over. Start and Tick both
 * resume through Step, which works on the innermost routine of a chain. Stopping only marks an
 * entry; Sweep destroys the frames, and it runs only when ticking_ is zero, so a routine may stop
 * itself or others while it runs. Entries are held by pointer, so they stay put when a running
 * routine starts another and the vector grows.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>

#include "engine/Time.h"

namespace eng {

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

bool RoutineRunner::WaitOver(const RoutineWait& w) {
  // Checked before the kind, so a predicate is not called before its first allowed frame.
  if (Time::frameCount < w.untilFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frames: return true;
    case RoutineWait::Kind::Seconds: return Time::time >= w.untilTime;
    case RoutineWait::Kind::RealSeconds: return Time::realtimeSinceStartup >= w.untilTime;
    case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
    case RoutineWait::Kind::Child: return false;  // handled by Step
  }
  return true;
}

bool RoutineRunner::Step(Routine::Handle root, bool force) {
  // Walk to the innermost awaited routine.
  std::vector<Routine::Handle> chain{root};
  while (chain.back().promise().child) chain.push_back(chain.back().promise().child);
  Routine::Handle inner = chain.back();
  if (!force && !WaitOver(inner.promise().wait)) return false;
  // Cleared before resuming, because the routine writes its next wait during resume and clearing
  // afterwards would erase it.
  inner.promise().wait = RoutineWait{};
  inner.resume();
  // Unwind finished inner routines and let their parents go on in the same frame.
  while (chain.size() > 1 && chain.back().done()) {
    Routine::Handle done = chain.back();
    chain.pop_back();
    // Unlinked before the destroy below: a promise destroys the child it still holds, so a stale
    // handle would be destroyed twice. If A awaits B and B awaits C, the end of C resumes B, and
    // if B ends too, A goes on in the same frame.
    chain.back().promise().child = {};
    done.destroy();
    Routine::Handle parent = chain.back();
    parent.promise().wait = RoutineWait{};
    parent.resume();
    // The parent may have started another nested routine: stop here, it waits for that one.
    if (!parent.done() && parent.promise().child) break;
  }
  return root.done();
}

RoutineHandle RoutineRunner::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->root = routine.Release();
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  e->running = true;
  // While this is above zero no Sweep runs, so e stays valid even if the routine stops itself
  // during Step.
  ++ticking_;
  bool ended = Step(e->root, true);
  --ticking_;
  e->running = false;
  if (ended || e->stopped) {
    e->stopped = true;
    if (ticking_ == 0) Sweep();
    return ended ? RoutineHandle{} : RoutineHandle{e->id};
  }
  return RoutineHandle{e->id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_)
    if (e->id == handle.id) e->stopped = true;
  if (ticking_ == 0) Sweep();
}

// A null owner matches the routines that were started without one.
void RoutineRunner::StopAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->stopped = true;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::StopEverything() {
  for (auto& e : entries_) e->stopped = true;
  if (ticking_ == 0) Sweep();
}

// A stopped entry that still awaits its Sweep already counts as not running. Ids start at 1, so an
// empty handle matches nothing.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_)
    if (e->id == handle.id) return !e->stopped;
  return false;
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::Tick() {
  ++ticking_;
  // Routines started while ticking already ran their first part; they wait for the next frame.
  const std::size_t n = entries_.size();
  // Indexed because a resumed routine may start others, and the growing vector would invalidate
  // iterators. No entry is removed meanwhile, so the first n keep their places.
  for (std::size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    // An earlier routine in this same pass may have stopped this one.
    if (e->stopped) continue;
    e->running = true;
    bool ended = Step(e->root, false);
    e->running = false;
    if (ended) e->stopped = true;
  }
  --ticking_;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
  // Destroying a frame can run destructors that stop other routines; collect first.
  std::vector<Routine::Handle> dead;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [&](std::unique_ptr<Entry>& e) {
    if (!e->stopped || e->running) return false;
    // Entry does not destroy its coroutine, so the handle is saved before the entry goes.
    dead.push_back(e->root);
    return true;
  });
  entries_.erase(it, entries_.end());
  // The entries have left the vector by now, so a Sweep set off by one of these destructors cannot
  // destroy the same frame again.
  for (auto h : dead)
    if (h) h.destroy();
}

}  // namespace eng
