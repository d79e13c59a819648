/*
 * Records in a routine's promise what it waits for when it suspends. Each awaiter fills a
 * RoutineWait with a frame, a time or a predicate, and the runner later tests it before resuming
 * the routine. Awaiting another Routine links the inner one to its parent instead, so the wait
 * that counts is that of the innermost routine.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

// Nothing is rethrown, so the routine goes on to its final suspend and counts as done; a parent
// awaiting it then continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

bool Routine::await_suspend(Handle parent) {
  Handle child = Release();
  child.resume();  // nested routines start at once, like top-level ones
  if (child.done()) {
    child.destroy();
    return false;  // finished without waiting: the outer routine goes straight on
  }
  // The parent now owns the child: destroying the parent's frame destroys the child with it.
  parent.promise().child = child;
  parent.promise().wait = RoutineWait{};
  parent.promise().wait.kind = RoutineWait::Kind::Child;
  return true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  w.untilFrame = Time::frameCount + 1;
  h.promise().wait = std::move(w);
}

void WaitFrames::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frames;
  // With frames = 3 in frame 10, the routine resumes in frame 13.
  w.untilFrame = Time::frameCount + frames;
  h.promise().wait = std::move(w);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  // The frame bound keeps even a zero-second wait from ending within the current frame.
  w.untilFrame = Time::frameCount + 1;
  w.untilTime = Time::time + seconds;
  h.promise().wait = std::move(w);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.untilFrame = Time::frameCount + 1;
  w.untilTime = Time::realtimeSinceStartup + seconds;
  h.promise().wait = std::move(w);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.untilFrame = Time::frameCount + 1;
  w.predicate = std::move(predicate);
  h.promise().wait = std::move(w);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.untilFrame = Time::frameCount + 1;
  auto p = std::move(predicate);
  // Negated so that one Until kind serves both awaiters. await_ready has already let an empty
  // predicate through without suspending, so p can be called here.
  w.predicate = [p] { return !p(); };
  h.promise().wait = std::move(w);
}

}  // namespace eng
