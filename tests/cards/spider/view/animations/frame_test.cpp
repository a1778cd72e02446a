/*
 * Checks how a group of table animations hands control from one member to the next, and how an
 * animation shown by outside code through the canvas's delegates reports its end. ManualAnimation
 * keeps the callback it receives until the test calls Finish, so the state between two members can
 * be inspected. `finished` counts reported ends and is not reset inside a test, so the expected
 * values add up from one animation to the next.
 */
#include "cards/spider/view/animations/table_animation.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/cards/spider/view/animations/animation_fixture.h"

namespace CardGame::Spider::testing {
namespace {

// A member that finishes when the test says so.
class ManualAnimation final : public TableAnimation {
public:
    ManualAnimation() : TableAnimation("") {}

    void DoAnimation(SpiderTableCanvas* /*tableUI*/, ActionVoid<> finishedAction) override {
        ++started;
        m_finished = std::move(finishedAction);
    }
    void Cancel() override { ++cancelled; }
    void Finish() { RaiseOnce(m_finished); }

    int started = 0;
    int cancelled = 0;

private:
    ActionVoid<> m_finished;
};

class FrameTest : public AnimationTest {
protected:
    // A group of `count` manual members; the members stay reachable.
    std::unique_ptr<TableAnimationGroup> Group(int count) {
        std::vector<TableAnimationPtr> animations;
        for (int i = 0; i < count; ++i) {
            auto member = std::make_unique<ManualAnimation>();
            // The raw pointer is taken before the move below empties `member`.
            members.push_back(member.get());
            animations.push_back(std::move(member));
        }
        return std::make_unique<TableAnimationGroup>("Collection", std::move(animations));
    }

    // Not owned: the pointers are valid only while the group that holds the members lives. A
    // second Group call appends to the list instead of restarting it.
    std::vector<ManualAnimation*> members;
};

TEST_F(FrameTest, GroupRunsItsMembersInTurnAndFinishesOnceAfterTheLast) {
    auto group = Group(2);
    Play(*group);
    EXPECT_EQ(members[0]->started, 1);
    EXPECT_EQ(members[1]->started, 0);
    members[0]->Finish();
    EXPECT_EQ(members[1]->started, 1);
    EXPECT_EQ(finished, 0);
    members[1]->Finish();
    EXPECT_EQ(finished, 1);
    // The index ends one past the last member, so 2 for two members.
    EXPECT_EQ(group->curAnimationIndex(), 2);

    auto empty = Group(0);
    Play(*empty);
    EXPECT_EQ(finished, 2) << "a group without members finishes at once";
}

TEST_F(FrameTest, CancellingAGroupCancelsOnlyTheMemberThatRuns) {
    auto group = Group(3);
    Play(*group);
    // Makes member 1 the running one, so the cancel has a finished, a running and a waiting member
    // to tell apart.
    members[0]->Finish();
    group->Cancel();
    EXPECT_EQ(members[0]->cancelled, 0);
    EXPECT_EQ(members[1]->cancelled, 1);
    EXPECT_EQ(members[2]->started, 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(FrameTest, ExternalAnimationFinishesAtOnceUnlessTheOwnerPlaysIt) {
    const std::vector<std::any> where{engine::Vector3{1, 2, 3}};
    TableAnimationExternal nobody("Magic", where);
    Play(nobody);
    EXPECT_EQ(finished, 1) << "no delegate";

    std::vector<std::string> asked;
    canvas->playExternalAnimationDelegate = [&asked](const std::string& tag, ActionVoid<>,
                                                     const std::vector<std::any>&) {
        asked.push_back(tag);
        // False declines the job, so the animation reports its end within Play and `finished` goes
        // from 1 to 2.
        return false;
    };
    TableAnimationExternal refused("Magic", where);
    Play(refused);
    EXPECT_EQ(finished, 2) << "a delegate that answers false";

    ActionVoid<> done;
    engine::Vector3 shownAt;
    canvas->playExternalAnimationDelegate = [&](const std::string& tag, ActionVoid<> finish,
                                                const std::vector<std::any>& info) {
        asked.push_back(tag);
        // Keeping the callback and answering true leaves the end to the owner: `finished` stays 2
        // until done() runs.
        done = std::move(finish);
        shownAt = std::any_cast<engine::Vector3>(info.at(0));
        return true;
    };
    std::vector<std::string> stopped;
    canvas->stopExternalAnimationDelegate = [&stopped](const std::string& tag) {
        stopped.push_back(tag);
    };
    TableAnimationExternal played("Magic", where);
    Play(played);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(shownAt.y, 2);
    done();
    EXPECT_EQ(finished, 3);
    played.Cancel();
    played.Cancel();
    EXPECT_EQ(asked, (std::vector<std::string>{"Magic", "Magic"}));
    EXPECT_EQ(stopped, std::vector<std::string>{"Magic"}) << "the table is forgotten once stopped";

    {
        TableAnimationExternal dropped("Magic", where);
        // The delegate is still set, so `done` now holds the callback of `dropped`, which is
        // destroyed at the closing brace before it is called.
        Play(dropped);
    }
    done();
    EXPECT_EQ(finished, 3) << "an end reported after the animation is gone reaches nothing";
}

}  // namespace
}  // namespace CardGame::Spider::testing
