/*
 * Checks an event whose listeners cancel subscriptions, their own included, while it is being
 * raised, and a handle that is reset after its event is gone.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(EventTest, ListenersInOrderAndSafeToLeaveDuringTheCall) {
  eng::Event<int> event;
  std::vector<int> calls;
  // Declared before the first listener, whose lambda captures it by reference and is filled in
  // below.
  eng::Subscription second;
  eng::Subscription first = event.Subscribe([&](int v) {
    calls.push_back(v);
    second.Reset();  // the next listener leaves before its turn
  });
  second = event.Subscribe([&](int v) { calls.push_back(100 + v); });
  eng::Subscription third;
  third = event.Subscribe([&](int v) {
    calls.push_back(200 + v);
    third.Reset();  // leaves itself while running
  });
  event.Raise(1);
  // The first listener gives 1, the second is cancelled unrun, the third gives 201 and then
  // leaves.
  EXPECT_EQ(calls, (std::vector<int>{1, 201}));
  EXPECT_EQ(event.ListenerCount(), 1u);
  {
    eng::Subscription late = event.Subscribe([&](int v) { calls.push_back(300 + v); });
    event.Raise(2);
  }
  event.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 201, 2, 302, 3}));
}

TEST(EventTest, AHandleMayOutliveItsEvent) {
  eng::Subscription s;
  {
    eng::Event<> event;
    s = event.Subscribe([] {});
  }
  s.Reset();  // nothing to cancel, no crash
  EXPECT_FALSE(s);
}

}  // namespace
