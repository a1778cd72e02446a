/*
 * Exercises the round's rules on small hand-written positions: which actions each status accepts,
 * how moves and points are counted, and how the status follows from the steps found on the table.
 * Started builds a round from a layout, fixes its random source and starts it; CardNamed then
 * finds cards in the round's own table. No engine runs here, so timePassed stays at 0 unless
 * TestWinDirectly sets it.
 */
#include "klondike/round.h"

#include <gtest/gtest.h>

#include "klondike/operations.h"
#include "klondike/score_rule.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Status = Round::Status;
using Testing::CardIndex;
using Testing::Describe;
using Testing::EveryCardOnce;
using Testing::Layout;
using Testing::MakeTable;

// Ignores the upper bound, so value must be less than the width of the ranges asked for; Fixed(0)
// picks the lowest number each time.
RandomRange Fixed(int value) {
    return [value](int min, int) { return min + value; };
}

std::unique_ptr<Round> Started(const Layout& layout, GameMode mode = GameMode::Draw1Card) {
    auto round = std::make_unique<Round>(mode, MakeTable(layout), Fixed(0));
    EXPECT_TRUE(round->Start());
    return round;
}

Card& CardNamed(Round& round, std::string_view name) {
    return round.table().GetCard(CardIndex(name));
}

std::string Suit(char suit, const char* ranks = "A23456789XJQK") {
    std::string pile;
    for (const char* rank = ranks; *rank != '\0'; ++rank) {
        pile += std::string(1, *rank) + suit + " ";
    }
    return pile;
}

// Every card home but the top `missing` hearts, which lie one per tableau pile.
Layout NearlyWon() {
    return {.foundation = {Suit('S'), Suit('H', "A23456789X"), Suit('C'), Suit('D')},
            .tableau = {"KH", "QH", "JH"}};
}

std::vector<ComSolutionType> HintTypes(const Round& round) {
    std::vector<ComSolutionType> types;
    for (const auto& step : round.nextHintSteps()) {
        types.push_back(step->solutionType);
    }
    return types;
}

TEST(RoundStandby, RefusesEveryActionAndChangesNothing) {
    // The position has playable cards, such as 2S for the foundation that holds AS, so the
    // refusals below come from the status and not from the table.
    Round round(
        GameMode::Draw1Card,
        MakeTable(
            {.foundation = {"AS"}, .waste = "2S", .hand = "_3D", .tableau = {"_KH 2H", "", "QC"}}),
        Fixed(0));
    const std::string before = round.table().Serialize();
    EXPECT_EQ(round.status(), Status::Standby);
    EXPECT_EQ(round.CardClicked(CardNamed(round, "2S")), nullptr);
    EXPECT_EQ(round.CardClicked(CardNamed(round, "3D")), nullptr);
    EXPECT_FALSE(round.PileClicked(round.table().hand.pile));
    EXPECT_FALSE(round.GetCardCanBeOperatedManually(CardNamed(round, "2H")));
    // The search for drops answers even in standby; it is ApplyStep that refuses the result.
    EXPECT_FALSE(
        round.ApplyStep(std::move(round.GetCardManualSolutions(CardNamed(round, "2S")).at(0))));
    EXPECT_FALSE(round.Undo());
    EXPECT_FALSE(round.Magic());
    EXPECT_FALSE(round.Shuffle());
    EXPECT_FALSE(round.AutoComplete());
    EXPECT_FALSE(round.DoAutoCompleteStep());
    EXPECT_FALSE(round.ShowWinAnimation());
    EXPECT_EQ(round.table().Serialize(), before);
    EXPECT_EQ(round.moves(), 0);
    EXPECT_EQ(round.scores(), 0);
    EXPECT_EQ(round.timePassed(), 0);
    EXPECT_EQ(round.noSolutionSteps(), 0);
    EXPECT_TRUE(round.nextHintSteps().empty());
    EXPECT_EQ(round.lastStep(), nullptr);

    EXPECT_TRUE(round.Start());
    EXPECT_EQ(round.status(), Status::Playing);
    // Start is refused once play is on. The hints checked next come from the search made by the
    // first Start.
    EXPECT_FALSE(round.Start());
    EXPECT_FALSE(round.nextHintSteps().empty());
}

TEST(RoundStandby, AMissingTableIsLoggedAndPlaysAsAnEmptyTable) {
    Testing::LogErrors errors;
    Round round(GameMode::Draw1Card, nullptr, Fixed(0));
    EXPECT_EQ(errors.lines().size(), 1u);
    EXPECT_TRUE(round.Start());
    // With no cards there is no step to find, which counts as failed rather than won.
    EXPECT_EQ(round.status(), Status::Failed);
}

TEST(RoundPlay, AppliedTapsAreCountedScoredAndUndoneWithTheirPoints) {
    auto round = Started({.foundation = {"AS"}, .waste = "9D", .tableau = {"_KH 2S", "XC"}});
    const UserStep* step = round->CardClicked(CardNamed(*round, "2S"));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->solutionType, UserSolutionType::TableauToFoundation);
    EXPECT_EQ(round->lastStep(), step);
    EXPECT_EQ(round->moves(), 1);
    // 10 for the card sent home and 5 for the king that turns face up when 2S leaves it.
    EXPECT_EQ(round->scores(), 15);

    ASSERT_NE(round->CardClicked(CardNamed(*round, "9D")), nullptr);
    EXPECT_EQ(round->scores(), 20);
    EXPECT_TRUE(round->Undo());
    EXPECT_EQ(round->scores(), 15);
    EXPECT_TRUE(round->Undo());
    EXPECT_EQ(round->scores(), 0);
    // Two taps and two undos: points are given back, moves are not.
    EXPECT_EQ(round->moves(), 4);
    EXPECT_EQ(Describe(round->table().tableau.piles[0]), "_KH 2S");
    EXPECT_FALSE(round->Undo());
    EXPECT_EQ(round->moves(), 4);
}

TEST(RoundPlay, ARefusedTapIsReturnedButNotAppliedPushedOrCounted) {
    auto round = Started({.hand = "_8D", .tableau = {"_KH 5S", "5H"}});
    const std::string before = round->table().Serialize();
    const UserStep* step = round->CardClicked(CardNamed(*round, "5S"));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->solutionType, UserSolutionType::NoSolution);
    // The reference cast throws if the first operation is of another type, and comparing addresses
    // checks for the card object itself, not an equal one.
    EXPECT_EQ(&dynamic_cast<const OperationError&>(*step->operations[0]).card(),
              &CardNamed(*round, "5S"));
    EXPECT_EQ(round->lastStep(), nullptr);
    EXPECT_EQ(round->moves(), 0);
    EXPECT_EQ(round->table().Serialize(), before);
    // A face-down card under another gives no step at all, where the open 5S gave one that says
    // NoSolution.
    EXPECT_EQ(round->CardClicked(CardNamed(*round, "KH")), nullptr);
}

TEST(RoundPlay, DropsComeFromTheDragFinderAndAreAppliedByApplyStep) {
    auto round = Started({.waste = "AD", .tableau = {"_KH 2S"}});
    EXPECT_TRUE(round->GetCardCanBeOperatedManually(CardNamed(*round, "AD")));
    EXPECT_FALSE(round->GetCardCanBeOperatedManually(CardNamed(*round, "KH")));
    auto drops = round->GetCardManualSolutions(CardNamed(*round, "AD"));
    ASSERT_EQ(drops.size(), 5u);  // four foundations, then onto 2S
    // Index 4 follows the four empty foundations, each of which would take an ace.
    EXPECT_TRUE(round->ApplyStep(std::move(drops[4])));
    EXPECT_EQ(Describe(round->table().tableau.piles[0]), "_KH 2S AD");
    EXPECT_EQ(round->scores(), 5);
    EXPECT_FALSE(round->ApplyStep(nullptr));
    EXPECT_EQ(round->moves(), 1);
}

TEST(RoundHints, ATrailingDrawIsOfferedOnlyWhenNothingElseIs) {
    auto round = Started({.waste = "9D", .hand = "_3H", .tableau = {"_KH XC"}});
    // The hand could be drawn from, but 9D fits on XC, so the draw is left out.
    EXPECT_EQ(HintTypes(*round), (std::vector{ComSolutionType::WasteToTableau}));
    ASSERT_TRUE(round->CardClicked(CardNamed(*round, "9D")));
    EXPECT_EQ(HintTypes(*round), (std::vector{ComSolutionType::Draw}));
}

// 24 cards in the stock, none of which can ever be played.
Layout OnlyDraws() {
    // No stock card is an ace for the foundations or a king for an empty pile, and 2H would take
    // only a black ace. The one ace on the tableau lies hidden under 2H, which itself has nowhere
    // to go.
    return {.hand =
                "_3S _4S _5S _6S _7S _8S _9S _XS _JS _QS _3H _4H _5H _6H _7H _8H _9H _XH "
                "_JH _QH _3C _3D _4C _4D",
            .tableau = {"_AS 2H"}};
}

TEST(RoundStatus, DrawingThroughTheWholeStockWithNothingElseToDoFails) {
    auto round = Started(OnlyDraws());
    // The search at Start finds only a draw and counts 1; each of the next 23 draws adds 1, which
    // makes 24.
    EXPECT_EQ(round->noSolutionSteps(), 1);
    for (int draw = 1; draw < 24; ++draw) {
        ASSERT_TRUE(round->CardClicked(*round->table().hand.pile.Top()));
        EXPECT_EQ(round->status(), Status::Playing);
    }
    EXPECT_EQ(round->noSolutionSteps(), 24);
    ASSERT_TRUE(round->CardClicked(*round->table().hand.pile.Top()));
    // Only the recycle remains: the counter neither grows nor resets.
    EXPECT_EQ(round->noSolutionSteps(), 24);
    EXPECT_EQ(round->status(), Status::Playing);
    EXPECT_EQ(HintTypes(*round), (std::vector{ComSolutionType::WasteToHand}));

    ASSERT_TRUE(round->PileClicked(round->table().hand.pile));
    // The recycle makes drawing possible again, and this count is one more than the 24 cards of
    // the stock.
    EXPECT_EQ(round->noSolutionSteps(), 25);
    EXPECT_EQ(round->status(), Status::Failed);
    EXPECT_TRUE(round->nextHintSteps().empty());

    // Failed is not final: an undo resets the counter and play goes on.
    EXPECT_TRUE(round->Undo());
    EXPECT_EQ(round->status(), Status::Playing);
    // After the undo the recycle is again the only step, and that adds nothing to the reset
    // counter.
    EXPECT_EQ(round->noSolutionSteps(), 0);
}

TEST(RoundStatus, NoMoveAtAllFails) {
    auto round = Started({.tableau = {"_AS 2H"}});
    EXPECT_EQ(round->status(), Status::Failed);
    EXPECT_TRUE(round->nextHintSteps().empty());
    // Unlike standby, a failed round still answers taps and lets the wand be used.
    EXPECT_EQ(round->CardClicked(CardNamed(*round, "2H"))->solutionType,
              UserSolutionType::NoSolution);
    EXPECT_TRUE(round->Magic());
}

TEST(RoundStatus, AutocompletableNeedsNoHiddenTableauCardAndInDrawThreeAnEmptyStock) {
    // The face-down 8D is in the hand, not the tableau, so it holds back only the draw-three
    // round.
    const Layout open = {.hand = "_8D", .tableau = {"KH", "QC"}};
    EXPECT_EQ(Started(open, GameMode::Draw1Card)->status(), Status::Autocompletable);
    EXPECT_EQ(Started(open, GameMode::Draw3Cards)->status(), Status::Playing);
    // In draw three the waste must be empty as well as the hand.
    EXPECT_EQ(Started({.waste = "8D", .tableau = {"KH", "QC"}}, GameMode::Draw3Cards)->status(),
              Status::Playing);
    EXPECT_EQ(Started({.tableau = {"_8D KH", "QC"}}, GameMode::Draw1Card)->status(),
              Status::Playing);
    EXPECT_EQ(Started(NearlyWon(), GameMode::Draw3Cards)->status(), Status::Autocompletable);
}

TEST(RoundStatus, WinningAddsTheTimeBonusOnceAndEndsPlay) {
    auto round = Started(NearlyWon());
    ASSERT_TRUE(round->CardClicked(CardNamed(*round, "JH")));
    ASSERT_TRUE(round->CardClicked(CardNamed(*round, "QH")));
    EXPECT_EQ(round->scores(), 20);
    ASSERT_TRUE(round->CardClicked(CardNamed(*round, "KH")));
    EXPECT_EQ(round->status(), Status::Win);
    // At time 0 the bonus divides by 25, which gives 28000 on top of 10 for each card.
    EXPECT_EQ(round->scores(), 30 + 700000 / 25);  // no clock runs without the engine

    const std::string won = round->table().Serialize();
    EXPECT_FALSE(round->Undo());
    EXPECT_EQ(round->CardClicked(CardNamed(*round, "KH")), nullptr);
    EXPECT_FALSE(round->Magic());
    EXPECT_TRUE(round->nextHintSteps().empty());
    EXPECT_EQ(round->scores(), 30 + 28000);
    EXPECT_EQ(round->moves(), 3);
    EXPECT_EQ(round->table().Serialize(), won);

    // Stopped and started again, the won round is not paid twice.
    round->Stop();
    ASSERT_TRUE(round->Start());
    EXPECT_EQ(round->status(), Status::Win);
    EXPECT_EQ(round->scores(), 30 + 28000);
}

TEST(RoundStatus, NoStepIsAppliedAfterAWin) {
    auto round = Started(NearlyWon());
    // Taken while the player may still move, so the step itself is valid and only the status can
    // refuse it. Hearts is the one foundation that takes the jack.
    auto drop = round->GetCardManualSolutions(CardNamed(*round, "JH"));
    ASSERT_EQ(drop.size(), 1u);
    ASSERT_TRUE(round->AutoComplete());
    // Auto-completion is under way here, so the player's step is refused before the win as well.
    EXPECT_FALSE(round->ApplyStep(std::move(drop[0])));
    // Ends by itself, since the call returns false once the round is won.
    while (round->DoAutoCompleteStep()) {
    }
    EXPECT_EQ(round->status(), Status::Win);
    EXPECT_EQ(round->moves(), 3);
    const std::string won = round->table().Serialize();

    // The last search's steps are stale once won: neither can be replayed.
    EXPECT_FALSE(round->DoAutoCompleteStep());
    EXPECT_FALSE(round->GetCardCanBeOperatedManually(CardNamed(*round, "KH")));
    // The search still offers steps for a card in a won round, so ApplyStep must check the status
    // itself.
    auto late = round->GetCardManualSolutions(CardNamed(*round, "KH"));
    ASSERT_FALSE(late.empty());
    EXPECT_FALSE(round->ApplyStep(std::move(late[0])));
    EXPECT_EQ(round->table().Serialize(), won);
    EXPECT_EQ(round->moves(), 3);
    EXPECT_TRUE(EveryCardOnce(round->table()));
}

TEST(RoundAutoComplete, PlaysTheFirstFoundStepUntilWonAndRefusesThePlayerMeanwhile) {
    auto round = Started(NearlyWon());
    // Autocompletable is only an offer; steps are played after AutoComplete accepts it.
    EXPECT_FALSE(round->DoAutoCompleteStep());
    EXPECT_TRUE(round->AutoComplete());
    EXPECT_FALSE(round->AutoComplete());
    EXPECT_EQ(round->status(), Status::Autocompleting);
    EXPECT_EQ(round->CardClicked(CardNamed(*round, "JH")), nullptr);
    EXPECT_FALSE(round->Undo());

    ASSERT_TRUE(round->DoAutoCompleteStep());
    EXPECT_EQ(round->status(), Status::Autocompleting);
    // Pile 2 held JH, the only card that fits on the ten of hearts.
    EXPECT_EQ(Describe(round->table().tableau.piles[2]), "");
    ASSERT_TRUE(round->DoAutoCompleteStep());
    ASSERT_TRUE(round->DoAutoCompleteStep());
    EXPECT_EQ(round->status(), Status::Win);
    EXPECT_EQ(round->scores(), 30 + 700000 / 25);
}

TEST(RoundWinAnimation, OnlyInWinAndNeverPushedCountedOrScored) {
    auto round = Started(NearlyWon());
    EXPECT_FALSE(round->ShowWinAnimation());
    EXPECT_FALSE(round->EndWinAnimation());
    round->TestWinDirectly();
    // TestWinDirectly draws its own counters, so the baseline is read after it.
    const int moves = round->moves();
    const int scores = round->scores();
    const SolitaireStep* last = round->lastStep();

    EXPECT_TRUE(round->ShowWinAnimation());
    EXPECT_EQ(round->table().animationArea.pile.Count(), 52);
    EXPECT_FALSE(round->ShowWinAnimation());  // the foundations are empty now
    EXPECT_EQ(round->table().animationArea.pile.Count(), 52);
    EXPECT_TRUE(round->EndWinAnimation());
    // Ending the animation takes the cards on to the hand, not back to the foundations, yet moves,
    // points and last step must stay as they were.
    EXPECT_EQ(round->table().hand.pile.Count(), 52);
    EXPECT_TRUE(EveryCardOnce(round->table()));
    EXPECT_EQ(round->moves(), moves);
    EXPECT_EQ(round->scores(), scores);
    EXPECT_EQ(round->lastStep(), last);
}

TEST(RoundDeveloperWin, PutsEveryCardHomeAndDrawsTheCounters) {
    // Fixed(0) gives the same deal each time, and Fixed(7) makes each counter its range's minimum
    // plus 7, so 120, 200 and 4000 become 127, 207 and 4007.
    Round round(GameMode::Draw3Cards, Table::Deal(Table::RandomDeal(Fixed(0))), Fixed(7));
    ASSERT_TRUE(round.Start());
    round.TestWinDirectly();
    EXPECT_EQ(round.status(), Status::Win);
    for (int suit = 0; suit < 4; ++suit) {
        const Pile& pile = round.table().foundation.piles[static_cast<size_t>(suit)];
        ASSERT_EQ(pile.Count(), 13);
        for (int value = 0; value < 13; ++value) {
            EXPECT_EQ(pile.GetCardAtIndex(value)->index(), suit * 13 + value);
            EXPECT_TRUE(pile.GetCardAtIndex(value)->faceUp);
        }
    }
    EXPECT_TRUE(EveryCardOnce(round.table()));
    EXPECT_FLOAT_EQ(round.timePassed(), 127);
    EXPECT_EQ(round.moves(), 207);
    // The drawn score stands alone, with no time bonus added, and the restart below adds none
    // either.
    EXPECT_EQ(round.scores(), 4007);
    round.Stop();
    ASSERT_TRUE(round.Start());
    EXPECT_EQ(round.status(), Status::Win);
    EXPECT_EQ(round.scores(), 4007);
}

TEST(RoundStop, ReturnsToStandbyUntilStartedAgain) {
    auto round = Started({.waste = "9D", .hand = "_3H", .tableau = {"_KH XC"}});
    round->Stop();
    EXPECT_EQ(round->status(), Status::Standby);
    EXPECT_EQ(round->CardClicked(CardNamed(*round, "9D")), nullptr);
    EXPECT_TRUE(round->nextHintSteps().empty());
    EXPECT_TRUE(round->Start());
    EXPECT_NE(round->CardClicked(CardNamed(*round, "9D")), nullptr);
}

TEST(RoundBoosters, MagicAndShuffleArePushedResetTheDrawCounterAndUndo) {
    auto round = Started(OnlyDraws());
    for (int draw = 0; draw < 3; ++draw) {
        ASSERT_TRUE(round->CardClicked(*round->table().hand.pile.Top()));
    }
    // 1 from Start and 3 from the draws.
    EXPECT_EQ(round->noSolutionSteps(), 4);
    const std::string before = round->table().Serialize();

    ASSERT_TRUE(round->Shuffle());
    EXPECT_EQ(round->noSolutionSteps(), 1);  // reset, then the next draw-only refresh
    EXPECT_EQ(round->scores(), 0);
    EXPECT_TRUE(EveryCardOnce(round->table()));
    ASSERT_TRUE(round->Undo());
    EXPECT_EQ(round->table().Serialize(), before);

    ASSERT_TRUE(round->Magic());
    const auto* magic = dynamic_cast<const MagicStep*>(round->lastStep());
    ASSERT_NE(magic, nullptr);
    // AS is the hidden card under 2H; the other aces are parked in the shuffle area.
    EXPECT_EQ(magic->targetCard->index(), CardIndex("AS"));
    ASSERT_TRUE(round->Undo());
    EXPECT_EQ(round->table().Serialize(), before);
    // 3 draws, the shuffle, the wand and 2 undos.
    EXPECT_EQ(round->moves(), 7);
}

}  // namespace
}  // namespace CardGame::Solitaire
