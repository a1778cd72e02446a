/*
 * Steps a simulated engine and checks Timer and the BinaryHeap beneath it. Timed callbacks go into
 * one of two heaps, on the game clock with Post2Scale or on real time with Post2Really;
 * Post2Update adds per-frame callbacks. A step walks the real-time heap first, then the game heap,
 * then the per-frame callbacks. A timer fires once its clock is past the due time, not equal to
 * it, so a 0.5 s timer stepped by 0.25 s fires at 0.75 s. Fired entries return to an object pool.
 */
#include "framework/timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Timer;

class TimerTest : public EngineTest {
protected:
    Timer& timer() { return *Timer::S(); }

    // A heap callback that records its ticks.
    Vorn::Run<int> Record(std::vector<int>& ticks) {
        // The vector is held by reference, so it must outlive the timer, or the timer must be
        // cancelled first.
        return [&ticks](int tick) { ticks.push_back(tick); };
    }
};

TEST_F(TimerTest, IdsStartAtOneAndGrowWithEveryPost) {
    EXPECT_EQ(timer().Post2Scale([](int) {}, 1), 1);
    EXPECT_EQ(timer().Post2Update([](float) {}), 2);
    EXPECT_EQ(timer().Post2Really([](int) {}, 0), 3);
    Step(0.25, 3);
    // Recycled entries come back with new ids.
    EXPECT_EQ(timer().Post2Really([](int) {}, 0), 4);
}

TEST_F(TimerTest, OneShotGameTimerFiresAfterItsDelay) {
    Timer::S();
    // Starting with the clock at 10 s shows that the delay counts from the post, which gives a due
    // time of 12.
    Step(0.25, 40);
    ASSERT_FLOAT_EQ(timer().currentScaleTime(), 10.0f);
    std::vector<int> ticks;
    const int id = timer().Post2Scale(Record(ticks), 2);

    Step(0.25, 8);  // game clock 12.0: due, but not yet past due
    EXPECT_TRUE(ticks.empty());
    Step();
    EXPECT_THAT(ticks, ElementsAre(1));
    EXPECT_FALSE(timer().Cancel(id));
}

TEST_F(TimerTest, RepeatCounts) {
    // A repeat of 0 fires once, like 1, and -1 goes on until cancelled. Its next due time counts
    // from the firing step, so 20 steps, or 5 s, hold six ticks 0.75 s apart.
    const struct {
        int repeat;
        std::vector<int> ticks;
    } cases[] = {
        {3, {1, 2, 3}},
        {1, {1}},
        {0, {1}},
        {-1, {1, 2, 3, 4, 5, 6}},  // re-posted from the firing step: every 0.75 s
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.repeat);
        std::vector<int> ticks;
        const int id = timer().Post2Scale(Record(ticks), 0.5f, test.repeat);
        Step(0.25, 20);
        EXPECT_EQ(ticks, test.ticks);
        // The endless timer would otherwise go on writing into this pass's vector after it is
        // gone.
        timer().Cancel(id);
    }
}

TEST_F(TimerTest, HeapsFireBeforePerFrameCallbacksInOrderOfDueTime) {
    std::vector<std::string> order;
    Timer::S();
    timer().Post2Update([&](float) { order.push_back("frame"); });
    // Within each heap the later timer is posted first, so the expected order can't come from
    // posting order.
    timer().Post2Scale([&](int) { order.push_back("game 0.2"); }, 0.2f);
    timer().Post2Scale([&](int) { order.push_back("game 0.1"); }, 0.1f);
    timer().Post2Really([&](int) { order.push_back("real 0.2"); }, 0.2f);
    timer().Post2Really([&](int) { order.push_back("real 0.1"); }, 0.1f);
    Step();
    EXPECT_THAT(order, ElementsAre("real 0.1", "real 0.2", "game 0.1", "game 0.2", "frame"));
}

TEST_F(TimerTest, PerFrameCallbacksGetTheGameDelta) {
    std::vector<float> deltas;
    timer().Post2Update([&](float delta) { deltas.push_back(delta); });
    Step(0.25);
    engine::Time::SetTimeScale(2);
    Step(0.25);
    EXPECT_THAT(deltas, ElementsAre(0.25f, 0.5f));
}

// A host that sleeps between frames wakes in time for the next timer.
TEST_F(TimerTest, TellsTheEngineWhenTheNextTimerIsDue) {
    timer().Post2Scale([](int) {}, 2);
    // After the first step this timer has 4.75 s left, so the game timer, at 1.875 / 0.5 = 3.75 s,
    // is the nearer one.
    timer().Post2Really([](int) {}, 5);
    engine::Time::SetTimeScale(0.5f);
    Step(0.25);
    // 2 game seconds less the frame's 0.125, at half speed.
    EXPECT_NEAR(engine().SecondsUntilDue(), 3.75, 1e-3);
    engine::Time::SetTimeScale(0);
    Step(0.25);
    EXPECT_NEAR(engine().SecondsUntilDue(), 4.5, 1e-3) << "game time stands still";
    timer().Post2Update([](float) {});
    Step(0.25);
    EXPECT_NEAR(engine().SecondsUntilDue(), 4.25, 1e-3)
        << "a per-frame callback takes whatever delta the frame has";
}

TEST_F(TimerTest, TimeScaleZeroHaltsOnlyGameTime) {
    std::vector<int> game;
    std::vector<int> real;
    timer().Post2Scale(Record(game), 0.5f, -1);
    timer().Post2Really(Record(real), 0.5f, -1);
    engine::Time::SetTimeScale(0);
    Step(0.25, 8);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real.size(), 2u);  // at 0.75 and 1.5 s of real time
    engine::Time::SetTimeScale(1);
    // Game time goes on from where it stood, so three steps bring the 0.5 s timer past due.
    Step(0.25, 3);
    EXPECT_EQ(game.size(), 1u);
}

TEST_F(TimerTest, CancelledTimersNeverFire) {
    std::vector<int> ticks;
    const int id = timer().Post2Scale(Record(ticks), 0.5f);
    EXPECT_TRUE(timer().Cancel(id));
    EXPECT_TRUE(timer().Cancel(id));  // still registered until dropped from its heap
    Step(0.25, 4);
    EXPECT_TRUE(ticks.empty());
    // By now the due time has passed and the heap has dropped the entry, so its id is unknown.
    EXPECT_FALSE(timer().Cancel(id));
    EXPECT_FALSE(timer().Cancel(12345));
}

TEST_F(TimerTest, CallbacksMayCancelThemselves) {
    std::vector<int> ticks;
    // The ids are captured by reference, since the callbacks are written before the post returns
    // them.
    int heapId = 0;
    heapId = timer().Post2Scale(
        [&](int tick) {
            ticks.push_back(tick);
            if (tick == 2) {
                timer().Cancel(heapId);
            }
        },
        0, -1);
    int frames = 0;
    int frameId = 0;
    frameId = timer().Post2Update([&](float) {
        ++frames;
        timer().Cancel(frameId);
    });
    Step(0.25, 5);
    EXPECT_THAT(ticks, ElementsAre(1, 2));
    EXPECT_EQ(frames, 1);
}

TEST_F(TimerTest, PostsFromCallbacks) {
    std::vector<std::string> order;
    // The real-time heap runs first, so its callback can still add work to this step's game heap
    // and frame list.
    timer().Post2Really(
        [&](int) {
            order.push_back("real");
            // Delay 0 waits for the next step; a negative delay fires at the next heap walk.
            timer().Post2Scale([&](int) { order.push_back("zero"); }, 0);
            timer().Post2Scale([&](int) { order.push_back("negative"); }, -1);
            timer().Post2Update([&](float) { order.push_back("frame"); });
        },
        0);
    Step();
    EXPECT_THAT(order, ElementsAre("real", "negative", "frame"));
    Step();
    EXPECT_THAT(order, ElementsAre("real", "negative", "frame", "zero", "frame"));
}

TEST_F(TimerTest, CalendarTargets) {
    // Whole seconds count: 90.7 s becomes 90, and step 361 ends at 90.25 s, the first past it.
    // Targets in the past fire in the first step.
    const struct {
        const char* name;
        double offsetSeconds;
        int framesBeforeFiring;  // frames of 0.25 s of real time
    } cases[] = {
        {"two seconds past", -2, 1},
        {"half a second past", -0.5, 1},
        {"90.7 s ahead", 90.7, 361},  // fires after 90 s: the first step past 90 s
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LogCapture log;
        std::vector<int> ticks;
        Vorn::DateTime target = Vorn::DateTime::Now();
        target.wallClock += std::chrono::duration_cast<Vorn::DateTime::Duration>(
            std::chrono::duration<double>(test.offsetSeconds));
        timer().Post2Really(Record(ticks), target);
        Step(0.25, test.framesBeforeFiring - 1);
        EXPECT_TRUE(ticks.empty());
        Step();
        EXPECT_THAT(ticks, ElementsAre(1));
        EXPECT_TRUE(log.entries.empty());  // the past-time warning is below the log level
    }
}

TEST_F(TimerTest, AThrowingCallbackEndsOnlyThatStep) {
    std::vector<int> ticks;
    // The throw ends the first step and is logged as an exception; later steps go on, so the
    // repeating timer still ticks.
    timer().Post2Scale([](int) { throw std::runtime_error("callback failed"); }, 0);
    timer().Post2Scale(Record(ticks), 0.5f, -1);
    LogCapture log;
    Step(0.25, 4);
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "callback failed"));
    EXPECT_THAT(ticks, ElementsAre(1));  // at 0.75 s
}

TEST_F(TimerTest, HeapsGrowFromTenSlots) {
    // Nine entries fit in ten slots because the heap numbers its slots from 1. The tenth entry
    // forces growth to 16.
    for (int i = 0; i < 9; ++i) {
        timer().Post2Scale([](int) {}, 5);
    }
    EXPECT_EQ(timer().scaleHeapCapacity(), 10);
    timer().Post2Scale([](int) {}, 5);
    EXPECT_EQ(timer().scaleHeapCapacity(), 16);
    EXPECT_EQ(timer().unScaleHeapCapacity(), 10);
}

TEST_F(TimerTest, FiredEntriesArePooled) {
    auto& pool = Vorn::ObjectPool<Timer::TimeItem>::S();
    timer().Post2Scale([](int) {}, 0);
    timer().Post2Scale([](int) {}, 0);
    Step();
    EXPECT_EQ(pool.currentCount(), 2);
    // A new post takes a pooled entry instead of creating one, so currentCount falls to 1 and
    // createCount stays 2.
    timer().Post2Scale([](int) {}, 0);
    EXPECT_EQ(pool.currentCount(), 1);
    EXPECT_EQ(pool.createCount(), 2);
}

TEST(BinaryHeapTest, PopsInScoreOrderInBothModes) {
    struct Item : Vorn::IBinaryHeapElement {
        explicit Item(float score) : score(score) {}
        float sortScore() const override { return score; }
        // The heap reports an element's slot here; slots are numbered from 1, so the top must read
        // 1.
        void heapIndex(int index) override { slot = index; }
        float score;
        int slot = 0;
    };
    for (const auto mode : {Vorn::eBinaryHeapSortMode::kMin, Vorn::eBinaryHeapSortMode::kMax}) {
        Vorn::BinaryHeap<Item> heap(10, mode);
        // Eleven scores, with 3 twice, cover equal keys and one growth from 10 to 16 slots.
        for (const float score : {5.f, 1.f, 9.f, 3.f, 7.f, 3.f, 8.f, 0.f, 2.f, 6.f, 4.f}) {
            heap.Insert(std::make_unique<Item>(score));
        }
        EXPECT_EQ(heap.Top()->slot, 1);
        std::vector<float> popped;
        // Pop hands over ownership and gives null on the empty heap, which ends the loop.
        while (auto item = heap.Pop()) {
            popped.push_back(item->score);
        }
        std::vector<float> expected = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9};
        if (mode == Vorn::eBinaryHeapSortMode::kMax) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(popped, expected);
        EXPECT_EQ(heap.capacity(), 16);
    }
}

TEST(BinaryHeapTest, MisuseThrows) {
    struct Item : Vorn::IBinaryHeapElement {
        float sortScore() const override { return 0; }
        void heapIndex(int) override {}
    };
    Vorn::BinaryHeap<Item> heap(10, Vorn::eBinaryHeapSortMode::kMin);
    EXPECT_THROW(heap.Insert(nullptr), std::invalid_argument);
    EXPECT_THROW(heap.ResizeArray((1 << 30) + 1), std::length_error);
    heap.ResizeArray(26);
    EXPECT_EQ(heap.capacity(), 26);
    // A negative size lets the heap choose its next size, which from 26 slots is 42.
    heap.ResizeArray(-1);
    EXPECT_EQ(heap.capacity(), 42);
}

}  // namespace
