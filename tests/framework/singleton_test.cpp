/*
 * Checks the lifecycle of plain singletons: S() constructs the instance on first use, stores it,
 * then runs the OnSingletonInit hook; ResetAll drops it. The helper types count or fail at these
 * points, which shows what state a failure leaves. Their counters are static and survive ResetAll,
 * so tests zero them by hand.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/event_trigger.h"

namespace {

struct Counted : Vorn::TSingleton<Counted> {
    Counted() { ++constructed; }
    // Calling S() in here works because the instance is stored before the hook runs; stored later,
    // the call would find none and construct another.
    void OnSingletonInit() override {
        ++initialised;
        // The hook sees the stored instance.
        sameInHook = &Counted::S() == this;
    }
    static inline int constructed = 0;
    static inline int initialised = 0;
    static inline bool sameInHook = false;
};

struct FailingHook : Vorn::TSingleton<FailingHook> {
    void OnSingletonInit() override {
        ++calls;
        throw std::runtime_error("hook failed");
    }
    static inline int calls = 0;
};

struct FailingConstructor : Vorn::TSingleton<FailingConstructor> {
    FailingConstructor() {
        // Throws on the first attempt only, so that a retry can succeed.
        if (++attempts == 1) {
            throw std::runtime_error("constructor failed");
        }
    }
    static inline int attempts = 0;
};

class PlainSingletonTest : public ::testing::Test {
protected:
    // An instance left by an earlier test would make Exists() true and skip the construction under
    // test.
    void SetUp() override { Vorn::Singletons::ResetAll(); }
    void TearDown() override { Vorn::Singletons::ResetAll(); }
};

TEST_F(PlainSingletonTest, CreatedOnceOnFirstUseAndInitialisedOnce) {
    Counted::constructed = Counted::initialised = 0;
    EXPECT_FALSE(Counted::Exists());
    Counted& first = Counted::S();
    EXPECT_EQ(&Counted::S(), &first);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::initialised, 1);
    EXPECT_TRUE(Counted::sameInHook);
}

TEST_F(PlainSingletonTest, ResetAllGivesAFreshInstance) {
    Counted::constructed = Counted::initialised = 0;
    Counted::S();
    Vorn::Singletons::ResetAll();
    EXPECT_FALSE(Counted::Exists());
    Counted::S();
    EXPECT_EQ(Counted::constructed, 2);
    EXPECT_EQ(Counted::initialised, 2);
}

TEST_F(PlainSingletonTest, AFailingHookKeepsTheInstanceAndIsNotRunAgain) {
    FailingHook::calls = 0;
    EXPECT_THROW(FailingHook::S(), std::runtime_error);
    // The instance was stored before the hook threw, so later calls return it without running the
    // hook again.
    EXPECT_TRUE(FailingHook::Exists());
    EXPECT_NO_THROW(FailingHook::S());
    EXPECT_EQ(FailingHook::calls, 1);
}

TEST_F(PlainSingletonTest, AFailingConstructorStoresNothing) {
    FailingConstructor::attempts = 0;
    EXPECT_THROW(FailingConstructor::S(), std::runtime_error);
    // Nothing was stored, so the next S() constructs anew, which makes two attempts.
    EXPECT_FALSE(FailingConstructor::Exists());
    EXPECT_NO_THROW(FailingConstructor::S());
    EXPECT_EQ(FailingConstructor::attempts, 2);
}

TEST_F(PlainSingletonTest, FirstStepTriggerIsReplacedAndNeverRun) {
    using EventTriggerSystem::EventTriggerManager;
    int calls = 0;
    EventTriggerManager::S().InitFirstStepGuideTrigger([&] { ++calls; });
    const auto* first = EventTriggerManager::S().firstGuideStepTrigger();
    // The callbacks add 1 and 10, so the total would tell which one ran; 0 proves that neither
    // did.
    EventTriggerManager::S().InitFirstStepGuideTrigger([&] { calls += 10; });
    const auto* second = EventTriggerManager::S().firstGuideStepTrigger();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->HasTriggerEvent());
    EXPECT_TRUE(second->checkStack().empty());
    EXPECT_EQ(calls, 0);
}

}  // namespace
