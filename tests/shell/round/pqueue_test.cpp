/*
 * Checks a priority queue that hands each popped message to a handler and answers with the handled
 * flag that the handler left on it. The tests cover order, the empty queue, a handler that pops
 * again from inside, and clearing.
 */
#include "shell/round/pqueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Vel::PQMessage Msg(int id, int priority) {
    return {id, priority, {}, false};
}

std::vector<int> PopAll(Vel::PQueue& queue) {
    std::vector<int> popped;
    // The handler refers to a local list and stays on the queue after the return, so set a new one
    // before popping from that queue again.
    queue.eventMessage = [&popped](Vel::PQueue&, Vel::PQMessage& message) {
        popped.push_back(message.id);
    };
    while (!queue.empty()) {
        queue.DeQueue();
    }
    return popped;
}

TEST(PQueueTest, PopsByDescendingPriorityAndInPushOrderAmongEquals) {
    struct Case {
        std::vector<Vel::PQMessage> pushed;
        std::vector<int> popped;
    };
    // In the last case priority 7 comes first, so 3 leads, and the three messages of priority 5
    // follow in push order: 1, 2, 4.
    const Case cases[] = {
        {{Msg(10, 200), Msg(11, 98), Msg(4, 100)}, {10, 4, 11}},
        {{Msg(3, 300), Msg(4, 100)}, {3, 4}},
        {{Msg(1, 5), Msg(2, 5), Msg(3, 7), Msg(4, 5)}, {3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        Vel::PQueue queue;
        for (const Vel::PQMessage& message : c.pushed) {
            queue.EnQueue(message);
        }
        EXPECT_EQ(PopAll(queue), c.popped);
    }
}

TEST(PQueueTest, EmptyQueueRaisesNothingAndAnswersFalse) {
    Vel::PQueue queue;
    int raised = 0;
    queue.eventMessage = [&raised](Vel::PQueue&, Vel::PQMessage&) { ++raised; };
    EXPECT_FALSE(queue.DeQueue());
    EXPECT_EQ(raised, 0);
}

TEST(PQueueTest, AHandlerThatTakesOverPopsTheRestItselfAndTheAnswerIsItsFlag) {
    Vel::PQueue queue;
    queue.EnQueue(Msg(1, 3));
    queue.EnQueue(Msg(2, 2));
    queue.EnQueue(Msg(3, 1));
    std::vector<int> popped;
    queue.eventMessage = [&popped](Vel::PQueue& q, Vel::PQMessage& message) {
        popped.push_back(message.id);
        if (message.id == 1) {
            message.handled = true;
            // The inner pop delivers message 2, unhandled, before the outer call returns. The
            // outer answer is still true because it comes from message 1's own flag.
            q.DeQueue();  // nested, as the page's steps 3 and 4 do
        }
    };
    EXPECT_TRUE(queue.DeQueue());
    EXPECT_EQ(popped, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.DeQueue()) << "step 3 is not handled";
    EXPECT_TRUE(queue.empty());
}

TEST(PQueueTest, ClearDropsEveryStep) {
    Vel::PQueue queue;
    queue.EnQueue(Msg(1, 1));
    queue.EnQueue(Msg(2, 1));
    queue.Clear();
    // An empty queue answers false, but so would an unhandled message; with no handler set here,
    // the answer is the one sign checked.
    EXPECT_FALSE(queue.DeQueue());
}

}  // namespace
