// Signals: subscription order, and what handlers may do to the signal while it is being raised.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Signal.h"

using namespace Engine;

namespace {

using Calls = std::vector<std::string>;

// Gives each test a fresh signal and a list of calls that the handlers append to, so order and
// arguments can be compared in one expectation.
class SignalTest : public ::testing::Test {
protected:
    /// A handler that records its name and the argument it got.
    std::function<void(int)> Recording(const std::string& name) {
        // The name is copied into the handler, but the list is reached through this, so the
        // handler must not run after the fixture is gone.
        return [this, name](int value) { calls.push_back(name + std::to_string(value)); };
    }
    Calls Take() {
        Calls out = std::move(calls);
        // A moved-from vector has an unspecified content, so it is cleared explicitly before
        // reuse.
        calls.clear();
        return out;
    }

    Signal<int> signal;
    Calls calls;
};

TEST_F(SignalTest, RaisingWithNoSubscribersDoesNothing) {
    signal.Raise(1);
    signal(2);
    // With no argument types, Raise takes no arguments.
    Signal<> bare;
    bare.Raise();
    EXPECT_EQ(signal.SubscriberCount(), 0);
    signal.Unsubscribe(SignalConnection{42});  // unknown: ignored
    signal.Clear();
}

TEST_F(SignalTest, SubscribersRunInSubscriptionOrderWithTheArguments) {
    signal.Subscribe(Recording("a"));
    signal.Subscribe(Recording("b"));
    signal.Subscribe(Recording("c"));
    signal.Raise(7);
    signal(8);
    EXPECT_EQ(Take(), (Calls{"a7", "b7", "c7", "a8", "b8", "c8"}));
    EXPECT_EQ(signal.SubscriberCount(), 3);
}

TEST_F(SignalTest, SeveralArgumentsAndReferencesPassThrough) {
    Signal<const std::string&, int&> named;
    named.Subscribe([](const std::string& text, int& total) { total += static_cast<int>(text.size()); });
    named.Subscribe([](const std::string&, int& total) { total *= 2; });
    int total = 1;
    named.Raise("abc", total);
    // (1 + 3) * 2 = 8. The reverse order would give 1 * 2 + 3 = 5, and a copied total would stay
    // 1, so the number proves both the order and the reference.
    EXPECT_EQ(total, 8);
}

TEST_F(SignalTest, UnsubscribedHandlerIsNoLongerCalled) {
    SignalConnection a = signal.Subscribe(Recording("a"));
    signal.Subscribe(Recording("b"));
    signal.Unsubscribe(a);
    signal.Unsubscribe(a);  // twice: harmless
    signal.Raise(1);
    EXPECT_EQ(Take(), (Calls{"b1"}));
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

TEST_F(SignalTest, EmptyHandlerIsNotSubscribed) {
    // An empty std::function throws when called, so it must never enter the list. The returned
    // connection tests false.
    SignalConnection none = signal.Subscribe(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(signal.SubscriberCount(), 0);
    signal.Raise(1);
}

TEST_F(SignalTest, SameHandlerSubscribedTwiceRunsTwiceAndLeavesOneAtATime) {
    auto handler = Recording("h");
    SignalConnection first = signal.Subscribe(handler);
    signal.Subscribe(handler);
    signal.Raise(1);
    // Each subscription has its own connection even for equal handlers, so this removes one entry
    // and h2 is recorded once.
    signal.Unsubscribe(first);
    signal.Raise(2);
    EXPECT_EQ(Take(), (Calls{"h1", "h1", "h2"}));
}

// --- changes during a raise

TEST_F(SignalTest, HandlerUnsubscribingItselfDuringARaiseIsSafe) {
    // Declared before subscribing because the handler captures it by reference and reads it only
    // when raised, after the assignment has happened.
    SignalConnection self;
    self = signal.Subscribe([&](int value) {
        calls.push_back("self" + std::to_string(value));
        signal.Unsubscribe(self);  // destroys nothing while this handler runs
    });
    signal.Subscribe(Recording("b"));
    signal.Raise(1);
    signal.Raise(2);
    // Removing the entry that is running must not make the raise skip its neighbour, so b1 still
    // appears.
    EXPECT_EQ(Take(), (Calls{"self1", "b1", "b2"}));
    EXPECT_EQ(signal.SubscriberCount(), 1);
}

TEST_F(SignalTest, HandlerRemovedByAnEarlierOneIsNotCalledLaterInThatRaise) {
    SignalConnection c;
    signal.Subscribe([&](int) {
        calls.push_back("a");
        signal.Unsubscribe(c);
    });
    signal.Subscribe(Recording("b"));
    // Assigned after the first handler was subscribed but before the raise, so that handler sees a
    // valid connection.
    c = signal.Subscribe(Recording("c"));
    signal.Raise(1);
    EXPECT_EQ(Take(), (Calls{"a", "b1"}));
    EXPECT_EQ(signal.SubscriberCount(), 2);
}

TEST_F(SignalTest, ClearDuringARaiseStopsTheRest) {
    signal.Subscribe([&](int) {
        calls.push_back("a");
        signal.Clear();
    });
    signal.Subscribe(Recording("b"));
    signal.Raise(1);
    EXPECT_EQ(Take(), (Calls{"a"}));
    EXPECT_EQ(signal.SubscriberCount(), 0);
    signal.Raise(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalTest, HandlerAddedDuringARaiseWaitsForTheNextRaise) {
    // Limits the additions to the first raise; otherwise the second would add another 65 handlers.
    bool added = false;
    signal.Subscribe([&](int value) {
        calls.push_back("a" + std::to_string(value));
        if (!added) {
            added = true;
            // Many additions, so that the list surely moves in memory under the running raise.
            for (int i = 0; i < 64; ++i) signal.Subscribe([](int) {});
            signal.Subscribe(Recording("late"));
        }
    });
    signal.Subscribe(Recording("b"));
    signal.Raise(1);
    EXPECT_EQ(Take(), (Calls{"a1", "b1"}));
    signal.Raise(2);
    EXPECT_EQ(Take(), (Calls{"a2", "b2", "late2"}));
    // The two original handlers, 64 silent ones and the late one make 67.
    EXPECT_EQ(signal.SubscriberCount(), 67);
}

TEST_F(SignalTest, RecursiveRaiseRunsFullyInsideTheOuterOne) {
    SignalConnection b;
    signal.Subscribe([&](int value) {
        calls.push_back("a" + std::to_string(value));
        if (value > 0) signal.Raise(value - 1);
    });
    b = signal.Subscribe([&](int value) {
        calls.push_back("b" + std::to_string(value));
        // Removed from inside the innermost raise: the outer raises skip it from then on.
        if (value == 0) signal.Unsubscribe(b);
    });
    // Raise(2) records a2 and nests down to a0 before any b runs. The innermost raise then records
    // b0 and removes b, so when the outer raises resume there is no b1 or b2.
    signal.Raise(2);
    EXPECT_EQ(Take(), (Calls{"a2", "a1", "a0", "b0"}));
    signal.Raise(0);
    EXPECT_EQ(Take(), (Calls{"a0"}));
}

TEST_F(SignalTest, HandlerThrowingLeavesTheSignalUsable) {
    SignalConnection self;
    signal.Subscribe(Recording("a"));
    self = signal.Subscribe([&](int) {
        // Unsubscribes before throwing, so the removal has to take full effect although the raise
        // is left by an exception.
        signal.Unsubscribe(self);
        throw std::runtime_error("handler broke");
    });
    EXPECT_THROW(signal.Raise(1), std::runtime_error);
    // Subscribing, raising and counting again shows that nothing of the broken raise lingers: c is
    // called in the next one and the throwing handler is gone.
    signal.Subscribe(Recording("c"));
    signal.Raise(2);
    EXPECT_EQ(Take(), (Calls{"a1", "a2", "c2"}));
    EXPECT_EQ(signal.SubscriberCount(), 2);
}

TEST_F(SignalTest, SignalDestroyedByItsOwnHandlerFinishesTheRaiseSafely) {
    auto owned = std::make_unique<Signal<int>>();
    owned->Subscribe([&](int) {
        calls.push_back("a");
        // Destroys the signal while its Raise is still on the stack, so the handlers being run
        // have to stay alive independently of the signal object.
        owned.reset();
    });
    owned->Subscribe(Recording("b"));
    owned->Raise(1);
    EXPECT_EQ(owned, nullptr);
    // Unlike Clear, destroying the signal does not cut the running raise short: b is still called.
    EXPECT_EQ(Take(), (Calls{"a", "b1"}));
}

// --- scoped connections

TEST_F(SignalTest, ScopedConnectionUnsubscribesWhenItGoes) {
    {
        ScopedConnection scoped = signal.SubscribeScoped(Recording("s"));
        signal.Raise(1);
        // The move hands the subscription over, so s2 is still recorded. It ends when moved is
        // destroyed, and the emptied scoped must not unsubscribe anything.
        ScopedConnection moved = std::move(scoped);
        signal.Raise(2);
    }
    signal.Raise(3);
    EXPECT_EQ(Take(), (Calls{"s1", "s2"}));
    EXPECT_EQ(signal.SubscriberCount(), 0);
}

TEST_F(SignalTest, ScopedConnectionReleasedKeepsTheSubscription) {
    SignalConnection kept;
    {
        ScopedConnection scoped = signal.SubscribeScoped(Recording("s"));
        // Turns the scoped connection back into a plain one. Leaving the block no longer
        // unsubscribes, so the caller has to do it.
        kept = scoped.Release();
    }
    signal.Raise(1);
    EXPECT_EQ(Take(), (Calls{"s1"}));
    signal.Unsubscribe(kept);
    EXPECT_EQ(signal.SubscriberCount(), 0);
}

TEST_F(SignalTest, ScopedConnectionOutlivingItsSignalDoesNothing) {
    // Declared outside the block so that it outlives the signal it connects to.
    ScopedConnection scoped;
    {
        Signal<int> shortLived;
        scoped = shortLived.SubscribeScoped(Recording("s"));
        EXPECT_EQ(shortLived.SubscriberCount(), 1);
    }
    // The signal is already destroyed, so Reset must notice this rather than reach into it.
    scoped.Reset();
}

}  // namespace
