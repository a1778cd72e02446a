/*
 * Plays the table's animations in small frames and checks how long they take, where the cards are
 * on the way and what the canvas reports. A test binds a layout or a deal, acts through the canvas
 * as a player or owner would, then steps frames while reading the running tag, the finished tags,
 * the sounds and the move count. Several tests break an animation off by a cancel, by hiding the
 * game or by destroying the table, and check what remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "klondike/view/animations/table_animation_moves.h"
#include "klondike/view/animations/table_animation_win.h"
#include "tests/klondike/view/klondike_view_fixture.h"

namespace CardGame::Solitaire::Testing {
namespace {

class TableAnimationsTest : public KlondikeViewTest {
protected:
    static constexpr double kFrame = 0.005;

    // Frames of 5 ms until `done` or `limit` seconds; the time it took.
    template <class Done>
    double TimeUntil(Done done, double limit = 5) {
        // The condition is tested before the first frame, so one that is already met returns 0. A
        // timeout is no error here, it just returns about `limit`; a test that depends on the
        // awaited phase has to assert it afterwards.
        double t = 0;
        while (!done() && t < limit) {
            Step(kFrame);
            t += kFrame;
        }
        return t;
    }

    std::vector<std::string> CombSounds() const {
        std::vector<std::string> combs;
        for (const std::string& name : Sounds()) {
            if (name.starts_with("Comb")) {
                combs.push_back(name);
            }
        }
        return combs;
    }
};

TEST_F(TableAnimationsTest, AStatusChangeFollowsTheSpeedSettingAndEndsJustAfterTheLastCard) {
    struct Case {
        Setting::AnimationSpeed speed;
        double seconds;
    };
    for (const Case& c :
         {Case{Setting::AnimationSpeed::Slow, 0.35}, Case{Setting::AnimationSpeed::Normal, 0.25},
          Case{Setting::AnimationSpeed::Fast, 0.175}}) {
        DataMgr::S().settings().animationSpeed = c.speed;
        Bind(NearlyWon());
        canvas->OnCardDidClicked(ViewNamed("XS"));
        ASSERT_EQ(Running(), "UserOperationSucceed");
        const double took = TimeUntil([this] { return canvas->tableAnimation() == nullptr; });
        // The 0.011 allows about two 5 ms frames: at the slow speed 0.349 to 0.371 s pass.
        EXPECT_NEAR(took, c.seconds + 0.01, 0.011) << static_cast<int>(c.speed);
    }
    // Nothing to move: all 52 report at once, and it ends 0.01 s later.
    DataMgr::S().settings().animationSpeed = Setting::AnimationSpeed::Normal;
    canvas->DoRealCardUIStatusChangedAnimation(0.25f);
    EXPECT_NEAR(TimeUntil([this] { return canvas->tableAnimation() == nullptr; }), 0.01, 0.006);
}

TEST_F(TableAnimationsTest, TheDealFliesCardsOneAfterAnotherAndTurnsOnlyTheSevenTops) {
    BindDeal(3);
    canvas->ShowGame(true);
    TimeUntil([this] { return Running() == "Licensing"; });
    ASSERT_EQ(Running(), "Licensing");
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), "DealCards");
    const PileUI* last = PileView(Type::Tableau, 6);
    CardUI* first = PileView(Type::Tableau, 0)->cardUIs().front().get();
    CardUI* top = last->cardUIs().back().get();
    const engine::Vector3 handAt = PileView(Type::Hand)->pileBaseUI()->position();
    // Two frames, 0.01 s in, the first card has not left the stock; by the fourth, at 0.02 s, it
    // is on its way.
    Step(kFrame, 2);
    EXPECT_NEAR(first->transform()->position().x, handAt.x, 0.5f);
    Step(kFrame, 2);
    EXPECT_GT(std::abs(first->transform()->position().x - handAt.x), 0.1f);
    // The 28th card leaves 0.42 s after the start.
    Step(kFrame, 80);
    EXPECT_NEAR(top->transform()->position().x, handAt.x, 0.5f);
    // The 4 + 80 frames already played are 84 * 0.005 = 0.42 s, added back to count from the
    // deal's start. The last card leaves about then, so some 0.6 s remain until the end at 1.02 s.
    const double took = TimeUntil([this] { return canvas->tableAnimation() == nullptr; }) + 0.42;
    EXPECT_NEAR(took, 1.02, 0.03);
    int up = 0;
    for (int i = 0; i < Table::kCardCount; ++i) {
        up += canvas->GetCardUI(i)->isFaceUp() ? 1 : 0;
    }
    // One card face up for each tableau column; the other 21 dealt cards and the 24 left in the
    // stock stay face down.
    EXPECT_EQ(up, 7);
    EXPECT_TRUE(top->movable());
    EXPECT_EQ(finishedTags, (std::vector<std::string>{"StartedFold", "Licensing"}));
}

TEST_F(TableAnimationsTest, CancellingTheDealEndsItAtOnceAndLaysTheTableOut) {
    BindDeal(5);
    canvas->ShowGame(true);
    TimeUntil([this] { return Running() == "Licensing"; });
    // This is 0.1 s in, well before the last card leaves at 0.42 s, so the cancel also has to
    // place cards that never flew.
    Step(kFrame, 20);
    canvas->CancelCurrentAnimation();
    EXPECT_EQ(finishedTags.back(), "Licensing");
    EXPECT_EQ(canvas->tableAnimation(), nullptr);
    EXPECT_TRUE(PileView(Type::Tableau, 6)->cardUIs().back()->movable());
}

TEST_F(TableAnimationsTest, ARefusedTapShakesTheCardsAboveAndACancelSnapsThemBack) {
    // No black nine for the run of the eight of hearts.
    Layout layout;
    layout.tableau = {"2C", "", "", "", "", "_5D 8H 7S 6H", "3D"};
    Bind(layout);
    CardUI* eight = ViewNamed("8H");
    const engine::Vector3 sixAt = ViewNamed("6H")->transform()->position();
    canvas->OnCardDidClicked(eight);
    EXPECT_EQ(Running(), "UserOperationWrong");
    EXPECT_EQ(invalids, 1);
    EXPECT_EQ(moves, 0);
    const std::vector<std::string> sounds = Sounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], "Error");
    EXPECT_EQ(sounds.back(), "Move");
    // The seven rides on the eight and the six on the seven.
    EXPECT_EQ(ViewNamed("7S")->transform()->parent(), eight->transform());
    EXPECT_EQ(ViewNamed("6H")->transform()->parent(), ViewNamed("7S")->transform());
    // The cancel comes 0.1 s into the shake, while the cards still hang on one another. It has to
    // return them to the column's container as well as to their places; a card left under its
    // neighbour would go on moving with it.
    Step(kFrame, 20);
    canvas->CancelCurrentAnimation();
    const auto* column = dynamic_cast<SolitaireTableauPile*>(PileView(Type::Tableau, 5));
    EXPECT_EQ(ViewNamed("7S")->transform()->parent(), column->cardsContainer());
    EXPECT_EQ(ViewNamed("6H")->transform()->parent(), column->cardsContainer());
    EXPECT_NEAR(ViewNamed("6H")->transform()->position().y, sixAt.y, 0.01f);

    // Played out, the shake ends by itself and starts nothing.
    canvas->OnCardDidClicked(eight);
    Settle();
    EXPECT_EQ(finishedTags.back(), "UserOperationWrong");
    EXPECT_EQ(ViewNamed("6H")->transform()->parent(), column->cardsContainer());
}

TEST_F(TableAnimationsTest, FoundationMovesCountTheComboSoundsThatTableauMovesRestart) {
    Layout layout;
    layout.foundation = {"AS", "", "", ""};
    layout.tableau = {"KH KS QS JS XS 9S 8S 7S 6S 5S 4S 3S 2S", "_2C 5H", "6C", "", "", "", ""};
    layout.hand = "_9C _9D";
    Bind(layout);
    // Three home, a draw that keeps the count, a tableau move that restarts it, one more.
    for (const char* name : {"2S", "3S", "4S", "9D", "5H", "5S"}) {
        canvas->OnCardDidClicked(ViewNamed(name));
    }
    EXPECT_EQ(CardNamed("5H").pile, &round->table().tableau.piles[2]);
    EXPECT_EQ(CombSounds(), (std::vector<std::string>{"Comb1", "Comb2", "Comb3", "Comb1"}));
    // Eight more go home after the single Comb1, ending on Comb9; with the six taps before them
    // that makes 14 moves.
    for (const char* name : {"6S", "7S", "8S", "9S", "XS", "JS", "QS", "KS"}) {
        canvas->OnCardDidClicked(ViewNamed(name));
    }
    Settle();
    const std::vector<std::string> combs = CombSounds();
    EXPECT_EQ(std::vector<std::string>(combs.end() - 3, combs.end()),
              (std::vector<std::string>{"Comb7", "Comb8", "Comb9"}));
    EXPECT_TRUE(SolitaireRegion::Is(*CardNamed("KS").pile, Type::Foundation));
    EXPECT_EQ(moves, 14);
}

TEST_F(TableAnimationsTest, TenCollectionsInARowWrapBackToTheFirstSound) {
    Layout layout;
    layout.foundation = {"AS", "", "", ""};
    layout.tableau = {"KH KS QS JS XS 9S 8S 7S 6S 5S 4S 3S 2S", "", "", "", "", "", ""};
    Bind(layout);
    // Eleven taps, from the two to the queen, are one more than there are sounds.
    for (const char* name : {"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "XS", "JS", "QS"}) {
        canvas->OnCardDidClicked(ViewNamed(name));
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) {
        expected.push_back("Comb" + std::to_string(i));
    }
    expected.push_back("Comb1");
    EXPECT_EQ(CombSounds(), expected);
}

TEST_F(TableAnimationsTest, TheWandWaitsForTheOwnersAnimationThenMovesTheCard) {
    Bind(NearlyWon());
    // Without an owner it moves the card in one status change.
    canvas->Magic();
    EXPECT_EQ(finishedTags, (std::vector<std::string>{"Magic"}));
    EXPECT_EQ(Running(), "UserOperationSucceed");
    EXPECT_EQ(moves, 1);
    Settle();

    ActionVoid<> ownerDone;
    std::vector<std::any> info;
    std::vector<std::string> stopped;
    canvas->playExternalAnimationDelegate = [&](const std::string& tag, ActionVoid<> done,
                                                const std::vector<std::any>& extra) {
        EXPECT_EQ(tag, "Magic");
        // Returning true tells the canvas that the owner plays the animation and will call `done`.
        // Keeping the callback lets the test hold the wand open for as long as it likes.
        ownerDone = std::move(done);
        info = extra;
        return true;
    };
    canvas->stopExternalAnimationDelegate = [&](const std::string& tag) { stopped.push_back(tag); };
    canvas->Magic();
    EXPECT_EQ(Running(), "Magic");
    ASSERT_EQ(info.size(), 1u);
    // The round already records the wand's step while the card's view waits, and the owner is
    // given the world position where that view still lies.
    const auto* target = dynamic_cast<const MagicStep*>(round->lastStep());
    ASSERT_NE(target, nullptr);
    const auto where = std::any_cast<engine::Vector3>(info[0]);
    EXPECT_EQ(where, canvas->GetCardUI(target->targetCard->index())->transform()->position());
    // A second of frames changes nothing: the wand's wait ends when the owner says so, not by a
    // time of its own.
    Play(1);
    EXPECT_EQ(Running(), "Magic");
    ownerDone();
    EXPECT_EQ(Running(), "UserOperationSucceed");
    EXPECT_EQ(moves, 2);
    Settle();

    // A cancelled wand animation tells the owner to stop.
    canvas->Magic();
    canvas->CancelCurrentAnimation();
    EXPECT_EQ(stopped, (std::vector<std::string>{"Magic"}));
}

TEST_F(TableAnimationsTest, UndoAndShuffleReportAtOnceAndOnlyRelayAfterwards) {
    Bind(NearlyWon());
    canvas->OnCardDidClicked(ViewNamed("XS"));
    Settle();
    canvas->Undo();
    EXPECT_EQ(Running(), "Undo");
    // Reported before a frame has run: the tap counted 1, the undo adds 1, and the shuffle below
    // makes it 3.
    EXPECT_EQ(moves, 2);
    Settle();
    EXPECT_EQ(CardNamed("XS").pile, &round->table().tableau.piles[1]);
    canvas->Shuffle();
    EXPECT_EQ(Running(), "Shuffle");
    EXPECT_EQ(moves, 3);
    Settle();
    EXPECT_EQ(finishedTags.back(), "Shuffle");
}

TEST_F(TableAnimationsTest, TheDeveloperWinRunsTheWholeWinAndLeavesNoRound) {
    BindDeal(7);
    canvas->ShowGame(true);
    Settle();
    finishedTags.clear();
    canvas->TestWinDirectly();
    Settle();
    Settle();
    EXPECT_EQ(finishedTags, (std::vector<std::string>{"UserOperationSucceed", "Win", "EndWin",
                                                      "UserOperationSucceed"}));
    EXPECT_EQ(canvas->gameRound(), nullptr);
    EXPECT_EQ(PileView(Type::Hand)->cardUIs().size(), 52u);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), "Win");
}

TEST_F(TableAnimationsTest, FallingCardsDriftWithinTheirColumnsBand) {
    for (int column = 0; column < 4; ++column) {
        // The nominal values run 360, 280, 200, 120, so column 0 may drift from 280 to 440 and
        // column 3 from 40 to 200. Neighbouring bands overlap, and their limits are included.
        const float nominal = 360.0f - 80.0f * static_cast<float>(column);
        for (const float u : {0.0f, 0.5f, 1.0f}) {
            const float drift = TableAnimationWinFall::Drift(column, u);
            EXPECT_LE(std::abs(drift - nominal), 80.0f) << column << " " << u;
        }
    }
}

TEST_F(TableAnimationsTest, HidingTheGameMidWinCancelsTheGatheringAndKeepsTheRound) {
    BindDeal(9);
    canvas->ShowGame(true);
    Settle();
    canvas->TestWinDirectly();
    TimeUntil([this] { return Running() == "Win"; });
    ASSERT_EQ(Running(), "Win");
    Step(kFrame, 40);
    canvas->HideGame();
    EXPECT_EQ(canvas->tableAnimation(), nullptr);
    // Three seconds give a callback left over from the win time to fire; if one ended the round,
    // the canvas would no longer hold it.
    Play(3);
    // The cancelled win ends, but its gathering never ends the round.
    EXPECT_EQ(canvas->gameRound(), round.get());
    EXPECT_EQ(PileView(Type::Hand)->cardUIs().size(), 52u);
    EXPECT_FALSE(PileView(Type::Hand)->cardUIs().front()->gameObject()->activeSelf());
}

TEST_F(TableAnimationsTest, DestroyingTheTableMidDealOrMidWinLeavesNothingBehind) {
    for (const std::string phase : {"Licensing", "Win"}) {
        SCOPED_TRACE(phase);
        // The first pass destroyed the canvas, so the second builds its own and gives it a frame
        // before binding.
        if (canvas == nullptr) {
            canvas = SolitaireTableCanvas::Create(root());
            Step(0.01);
        }
        BindDeal(11);
        canvas->ShowGame(true);
        if (phase == "Win") {
            Settle();
            canvas->TestWinDirectly();
        }
        TimeUntil([&] { return Running() == phase; });
        ASSERT_EQ(Running(), phase);
        Step(kFrame, 30);
        // Without tweens in flight, the zero checked after the destruction would prove nothing.
        ASSERT_GT(engine::TweenManager::ActiveCount(), 0) << "cards in flight";
        const std::size_t sounds = Sounds().size();
        const std::size_t finished = finishedTags.size();
        const Round::Status status = round->status();
        const int movesBefore = moves;
        engine::Object::DestroyImmediate(canvas->gameObject());
        // The pointer dangles after DestroyImmediate; clearing it also tells the next pass to
        // create a table.
        canvas = nullptr;
        Play(3);
        EXPECT_EQ(engine::TweenManager::ActiveCount(), 0) << "no tween of a card view left";
        EXPECT_EQ(Sounds().size(), sounds) << "no sound of a timer left";
        EXPECT_EQ(finishedTags.size(), finished) << "no animation ends later";
        EXPECT_EQ(moves, movesBefore);
        EXPECT_EQ(round->status(), status) << "the round is left as it was";
        // The round has to outlive the table for the status check above; it is freed before the
        // next pass binds a new deal.
        round.reset();
    }
}

}  // namespace
}  // namespace CardGame::Solitaire::Testing
