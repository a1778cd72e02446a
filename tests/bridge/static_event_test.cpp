/*
 * Checks how StaticEvent<int> orders its handlers, matches them on removal and copes with a
 * handler list that changes during a raise. The handlers append a line to the shared g_calls,
 * which the fixture empties before each test, so a test reads the order of calls straight from
 * that vector. Tests that change the list from inside a raise use local structs that hold a
 * pointer to the event and register their own On method.
 */
#include "bridge/static_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Kept at file scope because FreeHandler is a plain function and has no object to record into.
std::vector<std::string> g_calls;

void FreeHandler(int value) {
    g_calls.push_back("free " + std::to_string(value));
}

struct Listener {
    std::string name;
    void On(int value) { g_calls.push_back(name + " " + std::to_string(value)); }
    void OnConst(int value) const { g_calls.push_back(name + " const " + std::to_string(value)); }
};

class StaticEventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    StaticEvent<int> event_;
    Listener a_{"a"};
    Listener b_{"b"};
};

TEST_F(StaticEventTest, RaisesInOrderOfAddingAndTwiceAddedRunsTwice) {
    EXPECT_FALSE(event_.HasHandlers());
    event_.Add(&a_, &Listener::On);
    event_.Add(FreeHandler);
    event_.Add(&b_, &Listener::OnConst);
    // The repeated pair is kept as an entry of its own, so a_ is called first and again last.
    event_.Add(&a_, &Listener::On);
    EXPECT_TRUE(event_.HasHandlers());
    event_.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a 1", "free 1", "b const 1", "a 1"}));
}

TEST_F(StaticEventTest, RemoveTakesOutTheLastEqualRegistrationByIdentity) {
    event_.Add(&a_, &Listener::On);
    event_.Add(&b_, &Listener::On);
    event_.Add(&a_, &Listener::On);
    // Takes out the third registration, not the first. That leaves a_, b_ and the lines "a 2", "b
    // 2"; taking out the first would give "b 2", "a 2".
    event_.Remove(&a_, &Listener::On);
    event_.Remove(&a_, &Listener::OnConst);  // another method of the same object: absent
    event_.Remove(FreeHandler);              // never added
    Listener twin{"a"};
    event_.Remove(&twin, &Listener::On);  // an equal object is not the same target
    event_.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a 2", "b 2"}));
    event_.Remove(&a_, &Listener::On);
    event_.Remove(&b_, &Listener::On);
    EXPECT_FALSE(event_.HasHandlers());
}

TEST_F(StaticEventTest, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    struct Adder {
        StaticEvent<int>* event;
        Listener* late;
        void On(int) { event->Add(late, &Listener::On); }
    } adder{&event_, &b_};
    event_.Add(&adder, &Adder::On);
    event_.Raise(1);
    EXPECT_TRUE(g_calls.empty());
    // The adder is taken off before the second raise, since it would otherwise register b_ once
    // more.
    event_.Remove(&adder, &Adder::On);
    event_.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b 2"}));
}

TEST_F(StaticEventTest, HandlerRemovedDuringARaiseIsNotCalledAfterItsRemoval) {
    // The first handler destroys the second listener and takes it off the event; a call
    // through the raise's old list would reach a destroyed object (ASan reports it).
    auto doomed = std::make_unique<Listener>(Listener{"doomed"});
    struct Killer {
        StaticEvent<int>* event;
        std::unique_ptr<Listener>* victim;
        void On(int) {
            event->Remove(victim->get(), &Listener::On);
            victim->reset();
        }
    } killer{&event_, &doomed};
    event_.Add(&killer, &Killer::On);
    event_.Add(doomed.get(), &Listener::On);
    event_.Add(&a_, &Listener::On);
    event_.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a 3"}));
    // The killer and a_ are left, so the doomed entry was really taken out of the list and not
    // just skipped.
    EXPECT_EQ(event_.Count(), 2u);
}

TEST_F(StaticEventTest, HandlerRemovingItselfKeepsTheRestOfTheRaise) {
    struct Once {
        StaticEvent<int>* event;
        int calls = 0;
        void On(int) {
            ++calls;
            event->Remove(this, &Once::On);
        }
    } once{&event_};
    event_.Add(&once, &Once::On);
    event_.Add(&a_, &Listener::On);
    event_.Raise(1);
    // The entry after the removed one must not be skipped: a_ runs in both raises, while once runs
    // in the first alone.
    event_.Raise(2);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a 1", "a 2"}));
}

TEST_F(StaticEventTest, ThrowingHandlerStopsTheRaise) {
    struct Thrower {
        void On(int) { throw std::runtime_error("handler failed"); }
    } thrower;
    event_.Add(&thrower, &Thrower::On);
    event_.Add(&a_, &Listener::On);
    // The exception leaves Raise and reaches the caller, and a_, registered after the thrower, is
    // not called.
    EXPECT_THROW(event_.Raise(1), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
