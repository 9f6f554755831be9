/*
 * Checks handler lists that change while an event is being raised, and the lifetimes of events and
 * subscriptions, either of which may go first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Event.h"

namespace thornvale {
namespace {

TEST(Event, AHandlerRemovedDuringARaiseIsNotCalledInThatRaise) {
    Event<int> event;
    std::vector<int> calls;
    Event<int>::Token second = 0;
    // The first handler is added before the second has a token, so it captures the variable by
    // reference and reads the value assigned below. When raised, it edits the list being walked:
    // the removed handler must be skipped and the added one must wait.
    event.Add([&](int) {
        calls.push_back(1);
        event.Remove(second);
        event.Add([&](int) { calls.push_back(3); });  // first called by the next raise
    });
    second = event.Add([&](int) { calls.push_back(2); });
    event.Raise(0);
    EXPECT_EQ(calls, std::vector<int>{1});
    calls.clear();
    event.Clear();
    event.Raise(0);
    EXPECT_TRUE(calls.empty());
}

TEST(Event, ASubscriptionDetachesWhenItGoesAndOutlivesItsEvent) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    {
        const Subscription subscription = event->Subscribe([&] { ++calls; });
        event->Raise();
        EXPECT_EQ(event->Count(), 1u);
    }
    EXPECT_TRUE(event->Empty());
    event->Raise();
    EXPECT_EQ(calls, 1);

    // Moving hands over the registration, so kept no longer owns anything to detach. Once the
    // event is gone, moved must turn inactive by itself, and resetting it must do nothing.
    Subscription kept = event->Subscribe([&] { ++calls; });
    Subscription moved = std::move(kept);
    EXPECT_TRUE(moved.Active());
    event.reset();  // the event goes first: the subscription lets go quietly
    EXPECT_FALSE(moved.Active());
    moved.Reset();
}

TEST(Event, ACopyOfTheOwnerStartsWithoutHandlers) {
    Event<> event;
    event.Add([] {});
    const Event<> copy = event;
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace thornvale
