/*
 * Exercises the ownership and re-entrancy rules of Event: a listener stays subscribed as long as
 * its Subscription handle does. Most cases log calls into a vector or counter captured by
 * reference, then compare the log after one or more Invoke calls. The later cases change the event
 * from inside a running listener or destroy it before its handles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace {

TEST(Event, ListenersRunInSubscriptionOrderAndLeaveWithTheirHandle) {
  eng::Event<int> e;
  std::vector<std::string> calls;
  auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  {
    auto c = e.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
  }
  // The handle c has left its scope, so only a and b answer from here on.
  e.Invoke(2);
  b.Reset();
  e.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "a3"}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, AMovedHandleKeepsTheListenerAndTheOldOneIsEmpty) {
  eng::Event<> e;
  int n = 0;
  eng::Event<>::Subscription kept;
  {
    auto s = e.Subscribe([&] { ++n; });
    kept = std::move(s);
    EXPECT_FALSE(s.active());
  }
  e.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(kept.active());
  // The count goes from 1 to 11, not 12, which shows that the replaced listener did not run again.
  kept = e.Subscribe([&] { n += 10; });  // the old listener leaves on assignment
  e.Invoke();
  EXPECT_EQ(n, 11);
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, UnsubscribingDuringTheCallSkipsThoseNotRunYet) {
  eng::Event<> e;
  std::vector<std::string> calls;
  // Declared ahead of the lambdas so that the first listener can reset its own handle and that of
  // a later one.
  eng::Event<>::Subscription a, b, c;
  a = e.Subscribe([&] {
    calls.push_back("a");
    a.Reset();  // itself
    c.Reset();  // one later in the list
  });
  b = e.Subscribe([&] { calls.push_back("b"); });
  c = e.Subscribe([&] { calls.push_back("c"); });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(Event, ListenersAddedDuringTheCallRunFromTheNextCall) {
  eng::Event<> e;
  std::vector<std::string> calls;
  // Holds the new handles, since a dropped one would unsubscribe its listener at once.
  std::vector<eng::Event<>::Subscription> added;
  auto a = e.Subscribe([&] {
    calls.push_back("a");
    // Enough new ones to make the list grow while the call walks it.
    for (int i = 0; i < 20 && added.size() < 20; ++i) added.push_back(e.Subscribe([&] { calls.push_back("n"); }));
  });
  e.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  e.Invoke();
  // One call from the first Invoke, then a and the 20 added listeners from the second: 1 + 21 =
  // 22. The size check in the loop keeps the second call from adding more.
  EXPECT_EQ(calls.size(), 22u);
}

TEST(Event, HandlesOutliveTheEventAndClearDropsEveryListener) {
  eng::Event<>::Subscription s;
  int n = 0;
  {
    auto e = std::make_unique<eng::Event<>>();
    s = e->Subscribe([&] { ++n; });
    e->Clear();
    e->Invoke();
    EXPECT_FALSE(s.active());
    EXPECT_EQ(e->ListenerCount(), 0u);
  }
  s.Reset();  // the event is gone: nothing to do
  EXPECT_EQ(n, 0);
}

TEST(Event, AListenerMayDestroyTheObjectThatOwnsTheEvent) {
  struct Owner {
    eng::Event<> changed;
  };
  auto owner = std::make_unique<Owner>();
  int after = 0;
  // Destroys the event while its own Invoke is still on the stack, so Invoke must not depend on
  // the event object staying alive.
  auto a = owner->changed.Subscribe([&] { owner.reset(); });
  auto b = owner->changed.Subscribe([&] { ++after; });
  owner->changed.Invoke();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1);  // the call in progress finishes
}

}  // namespace
