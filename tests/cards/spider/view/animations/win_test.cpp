/*
 * Checks the two win animations: a theme clip played by the canvas's animator, and the fall of the
 * collected cards. In both, Cancel means skipping: it reports the finish at once, exactly one
 * time, whereas a cancelled move or deal reports nothing. WinTest gives the animator a controller
 * with one replaceable clip and follows its enabled state and the delayed sound. WinFallTest puts
 * the full deck into the animation area and follows the anchored positions of the views.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/animations/table_animation_win.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "tests/cards/spider/view/animations/animation_fixture.h"

namespace CardGame::Spider::testing {
namespace {

class WinTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        animator = canvas->gameObject()->GetComponent<engine::Animator>();
        if (animator == nullptr) {
            animator = canvas->gameObject()->AddComponent<engine::Animator>();
            // Disabled until a win is played; the tests expect it to be enabled during the run and
            // disabled again afterwards.
            animator->SetEnabled(false);
        }
        // The table's controller: one state playing the slot the theme clip replaces.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddClip(std::make_shared<engine::AnimationClip>("SolitaireDefault"));
        engine::AnimatorLayer layer;
        layer.name = "Base";
        // The state refers to its clip by name, which has to match the clip added to the
        // controller above.
        layer.states.push_back({"SolitaireStart", "SolitaireDefault", 1});
        controller->AddLayer(layer);
        animator->SetRuntimeAnimatorController(controller);
        // One second, the length the tests expect to read from the running state and from which
        // the end is timed.
        clip->SetLength(1);
    }

    engine::Animator* animator = nullptr;
    std::shared_ptr<engine::AnimationClip> clip = std::make_shared<engine::AnimationClip>("Theme");
};

TEST_F(WinTest, ThemeClipPlaysWithItsSoundAndFinishesAfterItsEnd) {
    for (int run = 0; run < 2; ++run) {  // a second win builds on the table's own controller
        engine::AudioDevice::ClearRecordedPlays();
        finished = 0;
        ResetClock();
        TableAnimationWin animation("Win", clip);
        Play(animation);
        EXPECT_TRUE(animator->enabled());
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1);
        // The sound is due about 0.45 s after the start, not with the first frame.
        RunTo(0.44);
        EXPECT_EQ(Plays("WinAnimation"), 0);
        RunTo(0.46);
        EXPECT_EQ(Plays("WinAnimation"), 1);
        // The finish comes near 1.31 s, about 0.3 s after the one-second clip has ended.
        RunTo(1.30);
        EXPECT_EQ(finished, 0);
        RunTo(1.32);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(animator->enabled());
    }
}

TEST_F(WinTest, SkippedWinFinishesOnceAtOnceWithoutItsSound) {
    // The order matters: the second round destroys the animator, which SetUp creates once per
    // test.
    for (const bool withAnimator : {true, false}) {
        if (!withAnimator) {
            engine::Object::DestroyImmediate(animator);
        }
        finished = 0;
        ResetClock();
        TableAnimationWin animation("Win", clip);
        Play(animation);
        RunTo(0.1);
        animation.Cancel();
        EXPECT_EQ(finished, 1) << withAnimator;
        // A second skip, and later the time at which the clip would have ended, must not add
        // another report.
        animation.Cancel();
        RunTo(2);
        EXPECT_EQ(finished, 1) << withAnimator;
        // The skip at 0.1 s comes before the sound is due at 0.45 s, so the planned sound has to
        // be dropped as well.
        EXPECT_EQ(Plays("WinAnimation"), 0) << withAnimator;
        if (withAnimator) {
            EXPECT_FALSE(animator->enabled());
        }
    }
}

class WinFallTest : public AnimationTest {
protected:
    // The win has moved every card into the animation area.
    void SetUp() override {
        AnimationTest::SetUp();
        Table& table = *round.table();
        const TableBuilder emptied(table);
        for (int id = 0; id < Table::kCardCount; ++id) {
            Card* card = table.GetCard(id);
            card->faceUp = true;
            // The card's link to its pile and the pile's list of cards are both set, so that the
            // two agree. Cards enter in ID order, which makes 103 the one collected last.
            card->pile = &table.animationArea.pile;
            table.animationArea.pile.AddCard(card);
        }
        ReloadAndSave();
    }

    engine::RectTransform* Fallen(int index) const {
        return ViewAt(Type::Animation, 0, index)->rectTransform();
    }
};

TEST_F(WinFallTest, CardsCollectedLastFallFirstAndAllLandOnOneHeight) {
    const engine::Vector2 first = Fallen(103)->anchoredPosition();
    const engine::Vector2 last = Fallen(0)->anchoredPosition();
    TableAnimationWinFall animation("Win");
    Play(animation);
    // Unlike the theme clip, the fall plays its sound as soon as it starts.
    EXPECT_EQ(Plays("WinAnimation"), 1);
    RunTo(0.01);
    EXPECT_NE(Fallen(103)->anchoredPosition(), first);
    // Card 0 is the last to fall: it still rests at 1.39 s and moves by 1.42 s. The finish near
    // 3.4 s leaves about two seconds for its fall.
    RunTo(1.39);
    EXPECT_EQ(Fallen(0)->anchoredPosition(), last);
    RunTo(1.42);
    EXPECT_NE(Fallen(0)->anchoredPosition(), last);
    RunTo(3.38);
    EXPECT_EQ(finished, 0);
    RunTo(3.42);
    EXPECT_EQ(finished, 1);
    for (int index = 0; index < Table::kCardCount; ++index) {
        EXPECT_FLOAT_EQ(Fallen(index)->anchoredPosition().y, Fallen(0)->anchoredPosition().y)
            << index;
    }
}

TEST_F(WinFallTest, CardsDriftAwayFromTheHandInPortraitAndTowardsItInLandscape) {
    struct Case {
        Setting::Hand hand;
        bool portrait;
        // The expected sign of the change in x; its size is not compared. With -1 the cards must
        // move towards smaller x, so that `moved * drift` is positive.
        float drift;
    };
    // The screen size is shared by the whole process, so it is remembered here and put back at the
    // end.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    for (const Case& c :
         {Case{Setting::Hand::Left, true, -1}, Case{Setting::Hand::Right, true, 1},
          Case{Setting::Hand::Left, false, 1}, Case{Setting::Hand::Right, false, -1}}) {
        AdaptMgr::S()->Reset();
        engine::Screen::SetSize(c.portrait ? 1080 : 1920, c.portrait ? 1920 : 1080);
        ASSERT_EQ(AdaptMgr::isPortrait(), c.portrait);
        DataMgr::S().settings().hand = c.hand;
        // The start positions read below depend on the new orientation and hand, so the table is
        // laid out again first.
        ReloadAndSave();
        // The first eight to fall, one from each collection pile, all drift the same way.
        std::vector<float> x0;
        for (int index = 96; index < Table::kCardCount; ++index) {
            x0.push_back(Fallen(index)->anchoredPosition().x);
        }
        ResetClock();
        TableAnimationWinFall animation("Win");
        Play(animation);
        RunTo(0.9);
        for (int index = 96; index < Table::kCardCount; ++index) {
            const float moved =
                Fallen(index)->anchoredPosition().x - x0[static_cast<size_t>(index - 96)];
            EXPECT_GT(moved * c.drift, 0) << index << " portrait " << c.portrait;
        }
        // Ends the fall before the next case lays out the same views again.
        animation.Cancel();
    }
    engine::Screen::SetSize(width, height);
}

TEST_F(WinFallTest, SkippedFallStopsTheCardsAndFinishesOnce) {
    TableAnimationWinFall animation("Win");
    Play(animation);
    RunTo(1);
    animation.Cancel();
    EXPECT_EQ(finished, 1);
    // At 1 s card 0 has not begun its fall, which is due near 1.4 s. Its unchanged position at 4 s
    // shows that falls still waiting are dropped too.
    const engine::Vector2 stopped = Fallen(0)->anchoredPosition();
    RunTo(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Fallen(0)->anchoredPosition(), stopped);
}

}  // namespace
}  // namespace CardGame::Spider::testing
