/*
 * Checks that a Sequence plays tweens, callbacks, intervals and nested sequences at the right
 * times on one timeline. A test builds a sequence, advances time in steps and compares the
 * animated values and the recorded events with a worked-out list. Events carry the frame in which
 * they fired, so both their order and their timing are checked. Most tweens are linear, which
 * makes the values in between easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

class SequenceTest : public TweenTest {
protected:
    // The 1-based frame at 60 frames a second in which each event was recorded.
    std::vector<std::pair<std::string, int>> events;
    // Only a label for events; it does not drive the clock. A test that calls Step or
    // TweenManager::Update directly must raise it itself, or events keep the old number.
    int frame = 0;

    // Reads the frame when the callback runs, not when it is made. The callback holds a pointer to
    // the fixture, so it must not run after the test has ended.
    std::function<void()> Record(std::string name) {
        return [this, name] { events.emplace_back(name, frame); };
    }

    // Raises the number before the step, so callbacks of the first step record frame 1.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            Step();
        }
    }
};

TEST_F(SequenceTest, EntriesRunInTheFrameThatCrossesTheirTime) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Sequence sequence = Sequence::Create();
    sequence.Append(Linear(a, 1.0f, 0.3f).OnComplete(Record("a done")))
        .Insert(0.2f, Linear(b, 1.0f, 0.1f).OnStart(Record("b start")))
        .InsertCallback(0.2f, Record("callback 0.2"))
        .AppendCallback(Record("callback 0.3"))
        .Append(Linear(c, 1.0f, 0.5f).OnStart(Record("c start")))
        .InsertCallback(0.55f, Record("callback 0.55"))
        .OnComplete(Record("sequence done"));
    // Append places c at 0.3, the end so far, and it ends at 0.8. The inserted entries all lie
    // before that and do not lengthen the sequence.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.8f);

    // The first inserted entries are due at 0.2 s, which is frame 12, so nothing may have fired
    // after 11 frames.
    RunFrames(11);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b, 0.0f);
    // Runs well past the end at frame 48, so an event fired twice would show up in the list.
    RunFrames(60);
    // Frames are time * 60: 0.3 s is 18 and 0.55 s is 33. Within frame 18, the tween that ends
    // comes first, then the callback, then the tween that starts.
    const std::vector<std::pair<std::string, int>> expected = {
        {"b start", 12}, {"callback 0.2", 12},  {"a done", 18},        {"callback 0.3", 18},
        {"c start", 18}, {"callback 0.55", 33}, {"sequence done", 48},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, OneLongFrameFiresEverythingInTimeOrder) {
    float a = 0.0f;
    Sequence sequence = Sequence::Create();
    sequence.InsertCallback(0.5f, Record("late"))
        .InsertCallback(0.0f, Record("first"))
        .Insert(0.1f, Linear(a, 1.0f, 0.2f).OnComplete(Record("tween")))
        .OnComplete(Record("done"));
    RunFrames(1);
    // One update covers the rest of the timeline. The tween ends at 0.3 and must complete before
    // the callback at 0.5, although that callback was added first. The frame number is not raised
    // here, so every event shows 1.
    TweenManager::Update(5.0f, 5.0f);
    const std::vector<std::pair<std::string, int>> expected = {
        {"first", 1}, {"tween", 1}, {"late", 1}, {"done", 1}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, JoinAndIntervalsPlaceEntries) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Sequence sequence = Sequence::Create();
    // Join starts b together with a at 0, and the interval moves c to 0.3. The prepended 0.1 then
    // shifts everything: b starts at 0.1 (frame 6), c at 0.4 (frame 24), and the whole lasts 0.5.
    sequence.Append(Linear(a, 1.0f, 0.2f))
        .Join(Linear(b, 1.0f, 0.1f).OnStart(Record("b start")))
        .AppendInterval(0.1f)
        .Append(Linear(c, 1.0f, 0.1f).OnStart(Record("c start")))
        .PrependInterval(0.1f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    RunFrames(30);
    const std::vector<std::pair<std::string, int>> expected = {{"b start", 6}, {"c start", 24}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, TweensReadTheirStartValueWhenTheyStart) {
    float x = 0.0f;
    Sequence::Create().Append(Linear(x, 10.0f, 0.1f)).Append(Linear(x, 20.0f, 0.1f));
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    // Now at 0.15 s, half way through the second tween. It gives 15 because it started from 10;
    // had it read x when it was appended, it would have started from 0 and given 10.
    Step(2, 0.05f);
    EXPECT_FLOAT_EQ(x, 15.0f);
    Step(1, 0.05f);
    EXPECT_EQ(x, 20.0f);
}

// A card flip: turn to the edge, swap the face half way, turn back from the edge.
TEST_F(SequenceTest, AHalfThatStartsWhenTheFirstEndsStartsFromItsEnd) {
    float angle = 0.0f;
    bool faceUp = false;
    std::vector<float> atSwap;
    auto turn = [&](float to) {
        return Tween::To([&] { return angle; }, [&](float v) { angle = v; }, to, 0.15f)
            .SetEase(Ease::Linear);
    };
    Sequence::Create()
        .Insert(0.1f, turn(85.0f))
        .InsertCallback(0.25f,
                        [&] {
                            faceUp = true;
                            atSwap.push_back(angle);
                            Record("swap")();
                        })
        .Insert(0.25f, turn(0.0f))
        .OnComplete(Record("done"));
    // Frame 14 is 0.233 s, so the first turn has run 0.133 of its 0.15 s and stands near 75.6.
    RunFrames(14);
    EXPECT_FALSE(faceUp);
    EXPECT_GT(angle, 75.0f);
    // Frame 15 is 0.25 s, where the first turn ends, the swap runs and the second turn starts. The
    // swap must already see exactly 85, and the second turn must start from there.
    RunFrames(1);
    EXPECT_TRUE(faceUp);
    EXPECT_EQ(atSwap, std::vector<float>{85.0f});
    EXPECT_NEAR(angle, 85.0f, 1e-3f);
    RunFrames(9);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"swap", 15}, {"done", 24}}));
}

TEST_F(SequenceTest, NestedSequencesRunOnTheirParentsTimeline) {
    float x = 0.0f;
    Sequence inner = Sequence::Create();
    inner.InsertCallback(0.1f, Record("inner 0.1"))
        .Append(Linear(x, 1.0f, 0.2f).SetDelay(0.05f))
        .OnComplete(Record("inner done"));
    Sequence outer = Sequence::Create();
    outer.Insert(0.2f, inner).AppendCallback(Record("outer end")).OnComplete(Record("outer done"));
    // The inner callback at 0.1 s counts: 0.2 + 0.1 + 0.05 + 0.2.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.55f);
    RunFrames(40);
    // The inner callback fires at 0.2 + 0.1 = 0.3 s, frame 18. Everything else falls on 0.55 s,
    // frame 33, and fires from the inside out.
    const std::vector<std::pair<std::string, int>> expected = {
        {"inner 0.1", 18}, {"inner done", 33}, {"outer end", 33}, {"outer done", 33}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(inner.IsAlive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    float x = 0.0f;
    Sequence::Create()
        .InsertCallback(0.0f, Record("begin"))
        .Append(Linear(x, 1.0f, 0.5f))
        .AppendCallback(Record("end"))
        .SetLoops(2)
        .OnComplete(Record("done"));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        ++frame;
        Step(1, 0.25f);
        seen.push_back(x);
    }
    // At 0.5 s the first pass ends and the second begins in the same step, so x is already back at
    // 0 and "end" is followed by "begin". After the last pass nothing restarts, and x stays at 1.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
    const std::vector<std::pair<std::string, int>> expected = {
        {"begin", 1}, {"end", 2}, {"begin", 2}, {"end", 4}, {"done", 4}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float x = 0.0f;
    float y = 0.0f;
    Sequence::Create()
        .Append(Linear(x, 1.0f, 0.5f))
        .Append(Linear(y, 1.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Record("done"));
    std::vector<std::pair<float, float>> seen;
    for (int i = 0; i < 8; ++i) {
        ++frame;
        Step(1, 0.25f);
        seen.emplace_back(x, y);
    }
    // Each pass takes 1 s. The turn after the fourth step keeps (1, 1) where a restart would jump
    // back. On the way back y returns to 0 before x moves, the reverse of the way out.
    const std::vector<std::pair<float, float>> expected = {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f},
                                                           {1.0f, 1.0f}, {1.0f, 0.5f}, {1.0f, 0.0f},
                                                           {0.5f, 0.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"done", 8}}));
}

TEST_F(SequenceTest, KillingStopsOrCompletesEveryEntry) {
    for (bool complete : {false, true}) {
        events.clear();
        float a = 0.0f;
        float b = 0.0f;
        Tween first = Linear(a, 1.0f, 0.5f);
        Sequence sequence = Sequence::Create();
        sequence.Append(first)
            .AppendCallback(Record("callback"))
            .Append(Linear(b, 1.0f, 0.5f))
            .SetId("deal")
            .OnComplete(Record("complete"))
            .OnKill(Record("kill"));
        Step(1, 0.25f);
        // The count is 1 because the sequence counts as one; its entries are killed with it but
        // not counted.
        EXPECT_EQ(TweenManager::Kill("deal", complete), 1);
        EXPECT_FALSE(sequence.IsAlive());
        EXPECT_FALSE(first.IsAlive());
        if (complete) {
            EXPECT_EQ(a, 1.0f);
            EXPECT_EQ(b, 1.0f);
            // Completing runs the rest of the timeline, including the callback that was not yet
            // due.
            EXPECT_EQ(events.size(), 3u);  // callback, complete, kill
        } else {
            EXPECT_EQ(a, 0.5f);
            EXPECT_EQ(b, 0.0f);
            // A plain kill leaves the values where they are and runs only OnKill. The frame is 0
            // because this test never raises it.
            EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"kill", 0}}));
        }
        // Further steps show that no entry of the killed sequence goes on moving.
        Step(4, 0.25f);
        EXPECT_EQ(b, complete ? 1.0f : 0.0f);
    }
}

TEST_F(SequenceTest, KillsByTargetAndFromItsOwnCallback) {
    int card = 0;
    float x = 0.0f;
    Sequence byTarget = Sequence::Create();
    // The address of card serves only to identify the target; its value is never used.
    byTarget.Append(Linear(x, 1.0f, 1.0f)).SetTarget(&card);
    Sequence selfKilling = Sequence::Create();
    // The sequence is killed from inside its own update. The next callback is due at the same
    // moment but must not run, and the tween after it must not start.
    selfKilling.AppendCallback([&] { selfKilling.Kill(); })
        .AppendCallback(Record("after kill"))
        .Append(Linear(x, 5.0f, 1.0f));
    Step(1, 0.5f);
    EXPECT_EQ(TweenManager::KillTarget(&card), 1);
    EXPECT_FALSE(byTarget.IsAlive());
    EXPECT_FALSE(selfKilling.IsAlive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(SequenceTest, RefusesTweensInUseAndEntriesAfterItStarted) {
    std::vector<std::string> errors;
    const int listener = Log::Subscribe([&](const LogEntry& entry) {
        if (entry.type == LogType::Error) {
            errors.push_back(entry.message);
        }
    });
    float x = 0.0f;
    Tween running = Linear(x, 1.0f, 1.0f);
    Step(1, 0.1f);
    // A refused call logs an error and leaves the sequence as it was. All three refusals are tried
    // on this one, so its duration must still be 1 at the end.
    Sequence sequence = Sequence::Create();
    sequence.AppendInterval(1.0f);
    sequence.Append(running);  // already started
    Tween nested = Linear(x, 1.0f, 1.0f);
    Sequence::Create().Append(nested);
    sequence.Append(nested);  // already in another sequence
    Step(1, 0.1f);
    sequence.AppendInterval(1.0f);  // after the start
    // The listener holds a reference to errors, so it must be removed before that vector goes out
    // of scope.
    Log::Unsubscribe(listener);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(running.IsAlive());
    EXPECT_EQ(sequence.Duration(), 1.0f);
}

// A refusal shake: out, four sways of a straight path back and forth, and back home.
TEST_F(SequenceTest, ShakeOfCardLastsItsDurationAndEndsWhereItStarted) {
    struct Point {
        float x = 0, y = 0, z = 0;
    };
    Point position{100, 50, 0};
    const float duration = 0.2f;
    auto moveX = [&](float to, float seconds) {
        return Tween::To([&] { return position.x; }, [&](float v) { position.x = v; }, to, seconds)
            .SetEase(Ease::Linear);
    };
    // The parts add up to the duration: 0.02 + 4 * 0.04 + 0.02 = 0.2 s, or 12 frames. An even
    // number of yoyo passes ends back at 92, from where the last move leads home to 100.
    auto start = [&] {
        Sequence::Create()
            .Append(moveX(92, duration / 10))
            .Append(Tween::Path([&] { return position; }, [&](Point p) { position = p; },
                                std::vector<Point>{{92, 50, 0}, {108, 50, 0}}, duration / 5)
                        .SetEase(Ease::Linear)
                        .SetLoops(4, LoopType::Yoyo))
            .Append(moveX(100, duration / 10))
            .OnComplete(Record("done"));
    };
    start();
    RunFrames(12);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"done", 12}}));
    EXPECT_EQ(position.x, 100.0f);
    EXPECT_EQ(position.y, 50.0f);

    // Sampled finely, it sways over the whole width.
    start();
    float lowest = position.x;
    float highest = position.x;
    // 200 steps of 1 ms cover the whole shake. The path moves 16 units in 40 ms, or 0.4 in each
    // step, so a sample falls within 0.5 of both extremes.
    for (int i = 0; i < 200; ++i) {
        Step(1, 0.001f);
        lowest = std::min(lowest, position.x);
        highest = std::max(highest, position.x);
    }
    EXPECT_NEAR(lowest, 92.0f, 0.5f);
    EXPECT_NEAR(highest, 108.0f, 0.5f);
    EXPECT_EQ(position.x, 100.0f);
}

}  // namespace
}  // namespace engine
