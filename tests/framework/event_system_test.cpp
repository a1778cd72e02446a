/*
 * Tests the event bus that delivers a key and a parameter array to the callbacks registered under
 * an id. Listeners append their names to one shared list, so a test reads the order of delivery
 * from that list. Much of the code is about listeners that register, unregister or are destroyed
 * while a send is running. Each test starts with fresh singletons, because the bus is one.
 */
#include "framework/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;
using Vorn::EventParams;
using Vorn::EventSystem;
using Vorn::OnEvent;

constexpr auto kTheme = DatasChangedMessage::RefreshTheme;

// Records what a send delivered and can then run an action of its own. Callbacks point at the
// object itself, so it must stay at one address while registered.
struct Listener {
    Listener(std::string name, std::vector<std::string>& calls)
        : name(std::move(name)), calls(calls) {}

    void Handle(int key, const EventParams& param) {
        // The name is recorded before the action runs, so the list shows the call even when the
        // action unregisters this listener.
        calls.push_back(name);
        lastKey = key;
        // Kept only to compare addresses. The array may be a temporary that ends with the send, so
        // its size and first value are copied out here.
        lastParam = &param;
        lastParamCount = param.size();
        firstParam = param.empty() ? std::any() : param.front();
        if (action) {
            action();
        }
    }

    // Builds a new callback at each call. Unregistering works with such a copy because callbacks
    // compare equal when object and method are the same.
    OnEvent callback() { return OnEvent(this, &Listener::Handle); }

    std::string name;
    std::vector<std::string>& calls;
    std::function<void()> action;
    int lastKey = 0;
    const EventParams* lastParam = nullptr;
    std::size_t lastParamCount = 0;
    std::any firstParam;
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Vorn::Singletons::ResetAll(); }
    void TearDown() override { Vorn::Singletons::ResetAll(); }

    Listener& Make(const std::string& name) {
        // Held by pointer so that a listener keeps its address when the vector grows.
        listeners.push_back(std::make_unique<Listener>(name, calls));
        return *listeners.back();
    }

    EventSystem& bus() { return EventSystem::S(); }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(EventSystemTest, DuplicateRegistrationIsRefusedAndLogged) {
    LogCapture log;
    Listener& a = Make("A");
    EXPECT_TRUE(bus().Register(kTheme, a.callback()));
    EXPECT_FALSE(bus().Register(kTheme, a.callback()));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Already Register Same Event:RefreshTheme"));

    // The refused second registration must not lead to a second call.
    EXPECT_TRUE(bus().Send(kTheme));
    EXPECT_THAT(calls, ElementsAre("A"));
}

// The callback receives the number of the id it was sent under, so one method can serve several
// ids. any_cast needs the exact stored type, here int.
TEST_F(EventSystemTest, OneCallbackUnderTwoIdsSeesEachKey) {
    Listener& a = Make("A");
    bus().Register(kTheme, a.callback());
    bus().Register(GameMessage::StartNewGame, a.callback());

    bus().Send(GameMessage::StartNewGame, EventParams{-1});
    EXPECT_EQ(a.lastKey, 3001);
    EXPECT_EQ(std::any_cast<int>(a.firstParam), -1);
    bus().Send(kTheme);
    EXPECT_EQ(a.lastKey, 4003);
    EXPECT_EQ(a.lastParamCount, 0u);
}

// The result is about the id, not about delivery: false before any registration, but true after
// the only listener has left, even though nobody is called.
TEST_F(EventSystemTest, SendResultTellsWhetherTheIdWasEverRegistered) {
    Listener& a = Make("A");
    EXPECT_FALSE(bus().Send(kTheme));

    bus().Register(kTheme, a.callback());
    bus().UnRegister(kTheme, a.callback());
    EXPECT_TRUE(bus().Send(kTheme));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, UnregisteringUnknownCallbacksChangesNothing) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    bus().UnRegister(kTheme, a.callback());  // id never registered
    bus().Register(kTheme, a.callback());
    bus().UnRegister(kTheme, b.callback());  // callback never registered
    bus().Send(kTheme);
    EXPECT_THAT(calls, ElementsAre("A"));
}

// Both callbacks use the same method, so the object has to be part of the comparison; otherwise B
// would be refused, or removed along with A.
TEST_F(EventSystemTest, ListenersWithTheSameMethodOnOtherObjectsAreDistinct) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    EXPECT_TRUE(bus().Register(kTheme, a.callback()));
    EXPECT_TRUE(bus().Register(kTheme, b.callback()));
    bus().UnRegister(kTheme, a.callback());
    bus().Send(kTheme);
    EXPECT_THAT(calls, ElementsAre("B"));
}

TEST_F(EventSystemTest, ReRegisteringMovesAListenerToTheEnd) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    bus().Register(kTheme, a.callback());
    bus().Register(kTheme, b.callback());
    bus().UnRegister(kTheme, a.callback());
    bus().Register(kTheme, a.callback());
    bus().Send(kTheme);
    EXPECT_THAT(calls, ElementsAre("B", "A"));
}

TEST_F(EventSystemTest, SendWithoutParametersSharesTheEmptyArray) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    bus().Register(kTheme, a.callback());
    bus().Register(kTheme, b.callback());
    bus().Send(kTheme);
    // Checks identity, not just emptiness: both listeners see the address of the one static array.
    EXPECT_EQ(a.lastParam, &EventSystem::s_EmptyParam);
    EXPECT_EQ(b.lastParam, &EventSystem::s_EmptyParam);
}

// A listener removed before its turn is not called, one added during the send is still called in
// it, and no removal may make the loop skip a remaining listener. When A removes itself and B, for
// example, C must still get its call.
TEST_F(EventSystemTest, ListenersChangedDuringASend) {
    struct Case {
        const char* name;
        // Sets the actions of A, B, C (and may use D) for one send.
        std::function<void(Listener& a, Listener& b, Listener& c, Listener& d)> arrange;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"B removes itself",
         [this](Listener&, Listener& b, Listener&, Listener&) {
             b.action = [&] { bus().UnRegister(kTheme, b.callback()); };
         },
         {"A", "B", "C"}},
        {"A removes B",
         [this](Listener& a, Listener& b, Listener&, Listener&) {
             a.action = [&] { bus().UnRegister(kTheme, b.callback()); };
         },
         {"A", "C"}},
        {"B registers D",
         [this](Listener&, Listener& b, Listener&, Listener& d) {
             b.action = [&] { bus().Register(kTheme, d.callback()); };
         },
         {"A", "B", "C", "D"}},
        {"A removes B and then itself",
         [this](Listener& a, Listener& b, Listener&, Listener&) {
             a.action = [&] {
                 bus().UnRegister(kTheme, b.callback());
                 bus().UnRegister(kTheme, a.callback());
             };
         },
         {"A", "C"}},
        {"A removes itself and then B",
         [this](Listener& a, Listener& b, Listener&, Listener&) {
             a.action = [&] {
                 bus().UnRegister(kTheme, a.callback());
                 bus().UnRegister(kTheme, b.callback());
             };
         },
         {"A", "C"}},
        {"C removes every listener",
         [this](Listener& a, Listener& b, Listener& c, Listener&) {
             c.action = [&] {
                 bus().UnRegister(kTheme, a.callback());
                 bus().UnRegister(kTheme, b.callback());
                 bus().UnRegister(kTheme, c.callback());
             };
         },
         {"A", "B", "C"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // SetUp runs once for the whole table, so each case resets by hand. The bus is reset
        // first, so that it drops its callbacks before the listeners they point at are freed.
        Vorn::Singletons::ResetAll();
        calls.clear();
        listeners.clear();
        Listener& a = Make("A");
        Listener& b = Make("B");
        Listener& c = Make("C");
        // D is created but not registered; only the "B registers D" case adds it.
        Listener& d = Make("D");
        bus().Register(kTheme, a.callback());
        bus().Register(kTheme, b.callback());
        bus().Register(kTheme, c.callback());
        test.arrange(a, b, c, d);
        EXPECT_TRUE(bus().Send(kTheme));
        EXPECT_EQ(calls, test.expected);
    }
}

TEST_F(EventSystemTest, ListenerDestroyedByAnEarlierOneIsNeverCalled) {
    // A tears down B's owner (which unregisters on destruction) and then itself.
    struct Owner {
        explicit Owner(std::vector<std::string>& calls) : listener("B", calls) {}
        // The destructor body runs before the member is destroyed, so the callback still refers to
        // a living listener while it is being removed.
        ~Owner() { EventSystem::S().UnRegister(kTheme, listener.callback()); }
        Listener listener;
    };
    Listener& a = Make("A");
    auto owner = std::make_unique<Owner>(calls);
    Listener& c = Make("C");
    bus().Register(kTheme, a.callback());
    bus().Register(kTheme, owner->listener.callback());
    bus().Register(kTheme, c.callback());
    a.action = [&] {
        // Frees B in the middle of the send. If the bus went on to call it, it would use freed
        // memory.
        owner.reset();
        bus().UnRegister(kTheme, a.callback());
    };
    bus().Send(kTheme);
    EXPECT_THAT(calls, ElementsAre("A", "C"));
}

TEST_F(EventSystemTest, ResetForgetsEveryId) {
    Listener& a = Make("A");
    bus().Register(kTheme, a.callback());
    // Unlike unregistering the last listener, a reset also forgets the id, so Send returns false
    // again.
    bus().OnCacheReset();
    EXPECT_FALSE(bus().Send(kTheme));
    EXPECT_TRUE(calls.empty());
}

// A free function has no object to record into, so the keys go to this global, which the test
// clears before use.
std::vector<int> freeListenerKeys;

void FreeListener(int key, const EventParams&) {
    freeListenerKeys.push_back(key);
}

TEST_F(EventSystemTest, FreeFunctionsAreListenersToo) {
    freeListenerKeys.clear();
    EXPECT_TRUE(bus().Register(UIPageMessage::UIDialogDidShow, &FreeListener));
    // The same function under the same id counts as a duplicate, just as the same object and
    // method do.
    EXPECT_FALSE(bus().Register(UIPageMessage::UIDialogDidShow, &FreeListener));
    EXPECT_TRUE(bus().Send(UIPageMessage::UIDialogDidShow));
    EXPECT_EQ(freeListenerKeys, std::vector<int>{2001}) << "called once, with its key";
    bus().UnRegister(UIPageMessage::UIDialogDidShow, &FreeListener);
    bus().Send(UIPageMessage::UIDialogDidShow);
    EXPECT_EQ(freeListenerKeys.size(), 1u) << "not called once unregistered";
}

}  // namespace
