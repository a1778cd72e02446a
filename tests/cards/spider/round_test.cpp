/*
 * Tests a Spider round through its public calls: dealing, taps, drags, stock deals, undo, the
 * clock, scoring, auto-completion and the magic wand. A test usually starts a valid deal, replaces
 * the table with a small layout and then acts as the table canvas would, with CheckCollect called
 * after a move to take completed runs away. The round tracks status, score, moves and steps, and
 * the tests read these next to the described piles. Because the builder works on the table
 * directly, a test that depends on the status of its layout calls RefreshStatus first.
 */
#include "cards/spider/round.h"

#include <gtest/gtest.h>

#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::Describe;
using testing::IdentityDeal;
using testing::TableBuilder;
using Status = Round::Status;

// Twelve cards, one ace of spades short of a complete run.
constexpr const char* kSpadesKingToTwo = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S";

class SpiderRound : public ::testing::Test {
protected:
    // A dealt round whose table is then laid out by the caller.
    TableBuilder Layout(GameMode mode = GameMode::FourSuit) {
        // Starts a new deal on each call, so steps, score and moves begin at zero even when a test
        // lays out several tables in turn.
        round.InitByDatas(IdentityDeal(), mode);
        return TableBuilder(*round.table());
    }
    // The pile must hold a card, because Top returns null for an empty one.
    Card& TopOf(int pile) { return *round.table()->tableau[pile].Top(); }
    Pile& Tableau(int pile) { return round.table()->tableau[pile]; }

    std::function<void(bool force)> onSave;
    // The first two hooks, which belong to the clock, are left empty. The save hook looks up
    // onSave at the time of the call, so a test can set it after the round exists.
    Round round{RoundHooks{nullptr, nullptr, [this](bool force) {
                               if (onSave) {
                                   onSave(force);
                               }
                           }}};
};

TEST_F(SpiderRound, NewRoundOfEveryMode) {
    for (GameMode mode :
         {GameMode::OneSuit, GameMode::TwoSuit, GameMode::ThreeSuit, GameMode::FourSuit}) {
        Round fresh;
        EXPECT_EQ(fresh.status(), Status::Standby);
        EXPECT_EQ(fresh.table(), nullptr);
        ASSERT_TRUE(fresh.InitByDatas(IdentityDeal(), mode));
        EXPECT_EQ(fresh.status(), Status::Playing);
        EXPECT_EQ(fresh.gameMode(), mode);
        EXPECT_EQ(fresh.score(), 0);
        EXPECT_EQ(fresh.moves(), 0);
        EXPECT_FALSE(fresh.CanUndo_RefreshUndoIcon());
        fresh.RefreshOneFrame(5);
        EXPECT_EQ(fresh.timePassed(), 0);  // the clock waits for the first step
    }
    Round random;
    random.InitByRandom(GameMode::TwoSuit);
    EXPECT_TRUE(Table::IsValidDeal(random.defaultDatas()));
    const Table::Deal before = random.defaultDatas();
    Table::Deal bad = IdentityDeal();
    // Now card 1 appears twice and card 0 is missing. The refused deal must leave the previous
    // deal and mode in place.
    bad[0] = 1;
    EXPECT_FALSE(random.InitByDatas(bad, GameMode::OneSuit));
    EXPECT_EQ(random.defaultDatas(), before);
    EXPECT_EQ(random.gameMode(), GameMode::TwoSuit);
}

TEST_F(SpiderRound, MoveAndUndoRestoreTheDeal) {
    round.InitByDatas(IdentityDeal(), GameMode::OneSuit);
    const std::string dealt = round.table()->Serialize();
    // Deal bytes 94..103 are the face-up cards: values 3..12 of the second spade deck.
    auto step = round.OnCardClick(TopOf(0));  // the four goes onto the five of pile 1
    ASSERT_TRUE(step);
    EXPECT_EQ(step->solutionType, UserSolutionType::MoveCards);
    EXPECT_EQ(round.score(), 10);  // uncovered a face-down card
    EXPECT_TRUE(round.is_tap);
    EXPECT_TRUE(round.isDirty());
    ASSERT_TRUE(round.Undo());
    EXPECT_EQ(round.table()->Serialize(), dealt);
    // An undo counts as a move too, so one move and its undo make two. The score, in contrast,
    // goes back.
    EXPECT_EQ(round.moves(), 2);
    EXPECT_EQ(round.undoNum(), 1);
    EXPECT_EQ(round.score(), 0);
    EXPECT_FALSE(round.Undo());
}

TEST_F(SpiderRound, ClockRunsOnlyWhilePlayingAfterTheFirstStep) {
    std::function<void(float)> tick;
    std::vector<int> cancelled;
    RoundHooks hooks;
    // Catches the callback so that the test can advance the clock by hand, and hands out 7 as the
    // id that a later cancel has to name.
    hooks.postFrameUpdate = [&](std::function<void(float)> callback) {
        tick = std::move(callback);
        return 7;
    };
    hooks.cancelFrameUpdate = [&](int id) { cancelled.push_back(id); };
    {
        Round clocked(hooks);
        clocked.InitByDatas(IdentityDeal(), GameMode::OneSuit);
        ASSERT_TRUE(tick);
        tick(3);
        EXPECT_EQ(clocked.timePassed(), 0);
        clocked.OnPileClick();
        tick(2.5f);
        tick(1);
        // 2.5 + 1 gives 3.5 seconds, reported as 3 because the fraction is cut off.
        EXPECT_EQ(clocked.timePassed(), 3);
        clocked.Pause();
        tick(10);
        clocked.Resume();
        tick(0.75f);
        // The half second from before the pause is kept: 3.5 + 0.75 = 4.25, so the clock shows 4.
        // Had the pause dropped the fraction, it would still show 3.
        EXPECT_EQ(clocked.timePassed(), 4);
        clocked.Stop();
        tick(10);
        EXPECT_EQ(clocked.timePassed(), 4);

        clocked.InitByDatas(IdentityDeal(), GameMode::OneSuit);  // a new deal cancels the old
        EXPECT_EQ(cancelled, std::vector<int>{7});
        TableBuilder builder(*clocked.table());
        // Eight collected runs are the whole game, so the next refresh finds a win and cancels the
        // callback.
        builder.Collected(Card::Spade).Collected(Card::Spade).Collected(Card::Spade);
        builder.Collected(Card::Spade).Collected(Card::Spade).Collected(Card::Spade);
        builder.Collected(Card::Spade).Collected(Card::Spade);
        clocked.RefreshStatus(false);
        EXPECT_EQ(clocked.status(), Status::Win);
        EXPECT_EQ(cancelled, (std::vector<int>{7, 7}));
    }
    EXPECT_EQ(cancelled.size(), 2u);  // nothing left to cancel when the round goes
    auto discarded = std::make_unique<Round>(hooks);
    discarded->InitByDatas(IdentityDeal(), GameMode::OneSuit);
    cancelled.clear();
    discarded.reset();  // a discarded round leaves no callback behind
    EXPECT_EQ(cancelled, std::vector<int>{7});
}

TEST_F(SpiderRound, StatusMachine) {
    // No move and no stock: Failed, counted at every refresh; a tap then shakes the card.
    Layout()
        .Tableau(0, "KS")
        .Tableau(1, "KH")
        .Tableau(2, "KC")
        .Tableau(3, "KD")
        .Tableau(4, "KS")
        .Tableau(5, "KH")
        .Tableau(6, "KC")
        .Tableau(7, "KD")
        .Tableau(8, "5H")
        .Tableau(9, "5D");
    // No king can be placed on another card, and the fives would need a six or an empty pile.
    round.RefreshStatus(false);
    EXPECT_EQ(round.status(), Status::Failed);
    EXPECT_TRUE(round.isDie());
    round.RefreshStatus(false);
    EXPECT_EQ(round.dieNum(), 2);
    // The shake comes back as a step but is not stored, so there is nothing to undo afterwards.
    const auto shake = round.OnCardClick(TopOf(8));
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->solutionType, UserSolutionType::NoSolution);
    EXPECT_FALSE(round.CanUndo_RefreshUndoIcon());

    // An empty pile always leaves a hint: Failed is left at the next refresh.
    Tableau(9).ClearCards();
    round.RefreshStatus(false);
    // With the stock empty and the cards face up, the free pile turns the dead end straight into a
    // state that can be completed automatically.
    EXPECT_EQ(round.status(), Status::Autocompletable);
}

TEST_F(SpiderRound, AutocompletableStaysInOneSuitAndIsRecomputedOtherwise) {
    for (GameMode mode : {GameMode::OneSuit, GameMode::TwoSuit}) {
        Layout(mode).Tableau(0, "KS QS").Tableau(1, "JS TS").Tableau(2, "KS");
        round.RefreshStatus(false);
        ASSERT_EQ(round.status(), Status::Autocompletable);
        // Turns a card face down behind the round's back, which breaks the condition for
        // auto-completion. In one suit the status is kept once reached; in two suits it is worked
        // out again.
        Tableau(0).GetCardAtIndex(0)->faceUp = false;
        round.RefreshStatus(false);
        EXPECT_EQ(round.status(),
                  mode == GameMode::OneSuit ? Status::Autocompletable : Status::Playing);
    }
    Layout().Tableau(0, "KS QS").Stock(0, "5H");
    round.RefreshStatus(false);
    EXPECT_EQ(round.status(), Status::Playing);  // the stock still holds cards
}

TEST_F(SpiderRound, ActionsAreRefusedInStandbyAutocompletingAndWin) {
    // Each of these three functions leaves at least one step in the history, so a refused Undo is
    // due to the status and not to an empty list.
    const auto autocompleting = [this] {
        Layout().Tableau(0, "KS QS").Tableau(1, "JS TS").Tableau(2, "9H");
        round.RefreshStatus(false);
        round.OnCardClick(TopOf(1));
        EXPECT_TRUE(round.AutoComplete());
    };
    const auto standby = [this] {
        round.InitByDatas(IdentityDeal(), GameMode::OneSuit);
        round.OnPileClick();
        round.Stop();
    };
    const auto win = [this] {
        round.InitByDatas(IdentityDeal(), GameMode::OneSuit);
        round.OnPileClick();
        round.Victory();
    };
    const std::vector<std::tuple<const char*, std::function<void()>, Status, bool>> cases = {
        {"standby", standby, Status::Standby, true},
        {"autocompleting", autocompleting, Status::Autocompleting, false},
        {"win", win, Status::Win, false},
    };
    // The undo icon and Undo itself can disagree: in Standby the icon is still offered while the
    // call is refused.
    for (const auto& [name, reach, status, undoIcon] : cases) {
        reach();
        ASSERT_EQ(round.status(), status) << name;
        // Comparing the saved text shows that a refused call changes nothing that is stored,
        // including counters such as the moves.
        const std::string before = round.jsonString();
        Card* card = round.table()->tableau[0].Top();
        // Pile 0 can be empty in one of these states. A collected card is tapped instead, which
        // needs collection pile 0 to hold one.
        if (card == nullptr) {
            card = round.table()->collection[0].Top();
        }
        EXPECT_EQ(round.OnCardClick(*card), nullptr) << name;
        EXPECT_EQ(round.OnPileClick(), nullptr) << name;
        EXPECT_FALSE(round.Undo()) << name;
        EXPECT_EQ(round.CanUndo_RefreshUndoIcon(), undoIcon) << name;
        EXPECT_EQ(round.jsonString(), before) << name;
    }
}

TEST_F(SpiderRound, TapsOnCardsThatCannotMoveAreRefused) {
    // Gives three reasons for a refusal: the king is face down, the nine is covered by an eight of
    // another suit, and the ace has already been collected.
    Layout().Tableau(0, "dKH 9S 8H").Tableau(1, "9D").Collected(Card::Spade);
    Card& faceDown = *Tableau(0).GetCardAtIndex(0);
    Card& untouchable = *Tableau(0).GetCardAtIndex(1);
    Card& collected = *round.table()->collection[0].Top();
    for (Card* card : {&faceDown, &untouchable, &collected}) {
        EXPECT_EQ(round.OnCardClick(*card), nullptr);
    }
    EXPECT_TRUE(round.OnDrag(collected).empty());
    EXPECT_EQ(round.moves(), 0);
    EXPECT_FALSE(round.is_tap);
}

TEST_F(SpiderRound, DragOffersTheDropsAndAppliesTheChosenOne) {
    Layout().Tableau(0, "5S").Tableau(1, "6H").Tableau(2, "6S").Stock(0, "AH");
    auto drops = round.OnDrag(TopOf(0));
    // The two sixes accept the five, and the empty piles add at least one more drop.
    ASSERT_GE(drops.size(), 3u);
    // Relies on the order of the drops: index 1 is the six in pile 1. Afterwards that six is face
    // up but not touchable, because a spade covers it.
    const auto chosen = round.OnDragEnd(drops[1]);  // onto the six of hearts
    ASSERT_EQ(chosen, drops[1]);
    EXPECT_EQ(Describe(Tableau(1)), "!6H 5S");
    EXPECT_TRUE(round.is_move);
    EXPECT_EQ(round.moves(), 1);
    EXPECT_EQ(round.OnDragEnd(nullptr), nullptr);
}

TEST_F(SpiderRound, StockDealsFromTheLowestPileEvenOntoEmptyPiles) {
    round.InitByDatas(IdentityDeal(), GameMode::TwoSuit);
    // An empty tableau pile must not block the deal. It receives one card each time, so after deal
    // n, counted from 0, it holds n + 1 cards.
    Tableau(3).ClearCards();  // the cards of pile 3 leave the table
    for (int deal = 0; deal < Hand::kPileCount; ++deal) {
        const auto step = round.OnPileClick();
        ASSERT_TRUE(step) << deal;
        EXPECT_EQ(step->solutionType, UserSolutionType::Draw);
        EXPECT_TRUE(round.table()->hand[deal].Empty());
        EXPECT_EQ(Tableau(3).Count(), deal + 1);
        EXPECT_TRUE(Tableau(3).Top()->faceUp);
    }
    // The five stock piles are used up, so a sixth click is refused and adds no move.
    EXPECT_EQ(round.OnPileClick(), nullptr);
    EXPECT_EQ(round.moves(), 5);
}

TEST_F(SpiderRound, CollectionPointsByUncoveredCardsAndOneUndo) {
    struct Case {
        const char* target;
        const char* source;
        int points;
    };
    // A collected run is worth 120, and each face-down card that gets uncovered adds 10. In the
    // fourth case moving the ace uncovers one card and taking the run away another: 120 + 10 + 10
    // = 140. In the last case the 4H under the run is already face up and earns nothing, which
    // leaves 130.
    const std::vector<Case> cases = {
        {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS", 120},
        {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "dAD AS", 130},
        {"dAH KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS", 130},
        {"dAH KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "dAD AS", 140},
        {"4H KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "dAD AS", 130},
    };
    for (const auto& c : cases) {
        Layout().Tableau(0, c.target).Tableau(1, c.source).Tableau(2, "KH");
        const std::string before = round.table()->Serialize();
        ASSERT_TRUE(round.OnCardClick(TopOf(1))) << c.source;
        // The tap alone does not collect; it places the ace on the two, and this call takes the
        // finished run away.
        const auto collected = round.CheckCollect();
        ASSERT_TRUE(collected) << c.target;
        EXPECT_EQ(collected->solutionType, UserSolutionType::Collect);
        EXPECT_EQ(round.table()->collection[0].Count(), 13);
        // Collected runs lie with the ace at the bottom and the king on top.
        EXPECT_EQ(round.table()->collection[0].GetCardAtIndex(0)->value, Card::VA);
        EXPECT_EQ(round.score(), c.points) << c.target << " / " << c.source;
        // The move and the collection it caused share one entry in the history, so the single Undo
        // below takes back both.
        EXPECT_EQ(round.userSteps().size(), 1u);
        EXPECT_EQ(round.CheckCollect(), nullptr);  // nothing more to collect

        ASSERT_TRUE(round.Undo());
        EXPECT_EQ(round.table()->Serialize(), before);
        EXPECT_EQ(round.score(), 0);
    }
}

TEST_F(SpiderRound, RunsCompletedByADealScoreOneCollection) {
    Layout()
        .Tableau(0, kSpadesKingToTwo)
        .Tableau(1, kSpadesKingToTwo)
        .Stock(0, "AS AS 5H 5H 5D 5D 5C 5C 9H 9H");
    ASSERT_TRUE(round.OnPileClick());
    const auto collected = round.CheckCollect();
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->operations.size(), 2u);
    EXPECT_EQ(round.table()->collection[1].Count(), 13);
    // Two runs collected together score 120 once, not 240.
    EXPECT_EQ(round.score(), 120);
    ASSERT_TRUE(round.Undo());
    EXPECT_EQ(round.score(), 0);
    // The single undo puts both runs back and returns the ten dealt cards to the stock pile.
    EXPECT_EQ(round.table()->hand[0].Count(), 10);
}

TEST_F(SpiderRound, TheLastCollectionWinsWithTheTimeBonus) {
    TableBuilder builder = Layout();
    // Seven runs are collected and the second spade run is left in three pieces, so two taps
    // finish the game.
    for (Card::Suit suit : {Card::Spade, Card::Heart, Card::Heart, Card::Club, Card::Club,
                            Card::Diamond, Card::Diamond}) {
        builder.Collected(suit);
    }
    builder.Tableau(0, "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S").Tableau(1, "2S").Tableau(2, "AS");
    round.RefreshStatus(false);
    // This first step also starts the clock; time advanced before it would not count.
    ASSERT_TRUE(round.OnCardClick(TopOf(1)));
    // The run now reaches from the king to the two and is still one card short.
    EXPECT_EQ(round.CheckCollect(), nullptr);
    round.RefreshOneFrame(100.9f);
    ASSERT_TRUE(round.OnCardClick(TopOf(2)));
    ASSERT_TRUE(round.CheckCollect());
    EXPECT_EQ(round.status(), Status::Win);
    // The 100.9 seconds count as 100, so the bonus is 2000000 / 100 = 20000 on top of the 120 for
    // the run.
    EXPECT_EQ(round.score(), 120 + 2000000 / 100);
    round.RefreshStatus(false);
    EXPECT_EQ(round.status(), Status::Win);
    EXPECT_FALSE(round.Undo());

    EXPECT_TRUE(round.ShowWinAnimation());
    EXPECT_EQ(round.table()->animationArea.pile.Count(), 104);
    EXPECT_TRUE(round.EndWinAnimation());
    EXPECT_EQ(round.table()->dealCardsArea.pile.Count(), 104);
    // A new deal leaves the Win status, and without it both animation calls are refused.
    round.InitByDatas(IdentityDeal(), GameMode::OneSuit);
    EXPECT_FALSE(round.ShowWinAnimation());
    EXPECT_FALSE(round.EndWinAnimation());
}

TEST_F(SpiderRound, AutoCompletionPlaysToTheWin) {
    TableBuilder builder = Layout();
    for (Card::Suit suit :
         {Card::Spade, Card::Heart, Card::Club, Card::Club, Card::Diamond, Card::Diamond}) {
        builder.Collected(suit);
    }
    // The spade and the heart run are each split between the seven and the six, so one step per
    // suit joins them.
    builder.Tableau(0, "KS QS JS TS 9S 8S 7S")
        .Tableau(1, "6S 5S 4S 3S 2S AS")
        .Tableau(2, "KH QH JH TH 9H 8H 7H")
        .Tableau(3, "6H 5H 4H 3H 2H AH");
    round.RefreshStatus(false);
    ASSERT_EQ(round.status(), Status::Autocompletable);
    ASSERT_TRUE(round.AutoComplete());
    // Auto-completion is already running, so starting it a second time is refused.
    EXPECT_FALSE(round.AutoComplete());
    int steps = 0;
    while (round.status() != Status::Win && round.DoAutoCompleteStep()) {
        // The step does not collect by itself. Without this call the finished runs would stay in
        // the tableau and the win would not be reached.
        round.CheckCollect();
        ASSERT_LT(++steps, 10);
    }
    EXPECT_EQ(round.status(), Status::Win);
    EXPECT_EQ(steps, 2);
}

TEST_F(SpiderRound, AutoCompletionStepIsRefusedWithHiddenCardsOrStock) {
    Layout().Tableau(0, "dKS QS");
    EXPECT_FALSE(round.DoAutoCompleteStep());
    Layout().Tableau(0, "KS QS").Stock(2, "5H");
    EXPECT_FALSE(round.DoAutoCompleteStep());
    // No card is hidden and the stock is empty, but the nine of hearts does not belong to the run
    // above it.
    Layout().Tableau(0, "9H KS QS");
    EXPECT_FALSE(round.DoAutoCompleteStep());
    EXPECT_TRUE(round.userSteps().empty());
}

TEST_F(SpiderRound, AutoCompletionEndsWhenNoStepIsLeft) {
    // Kings and jacks alone: nothing moves anywhere.
    TableBuilder builder = Layout();
    // Fills all ten piles, so there is no empty pile to move to, and no queen is there to take a
    // jack.
    const char* tops[] = {"KS", "KH", "KC", "KD", "KS", "KH", "KC", "KD", "JS", "JH"};
    for (int pile = 0; pile < Tableau::kPileCount; ++pile) {
        builder.Tableau(pile, tops[pile]);
    }
    EXPECT_FALSE(round.DoAutoCompleteStep());
    EXPECT_TRUE(round.userSteps().empty());
    EXPECT_EQ(round.moves(), 0);
}

class SpiderMagic : public SpiderRound {
protected:
    // Scatters a complete spade run over four piles. Three parts lie on other cards, two of them
    // face down, so the wand has to gather the run and also repair what it leaves behind.
    void LayOutMagicTable() {
        Layout()
            .Tableau(0, "dAH KS")
            .Tableau(1, "dAD QS JS")
            .Tableau(2, "9D TS")
            .Tableau(3, "9S 8S 7S 6S 5S 4S 3S 2S AS")
            .Tableau(4, "KH");
    }
};

TEST_F(SpiderMagic, GathersCollectsRepairsAndUndoes) {
    std::vector<bool> saves;
    std::string savedRecord;
    // Stores the record at the moment of saving, so the test can see how far the wand had got by
    // then.
    onSave = [&](bool force) {
        saves.push_back(force);
        savedRecord = round.jsonString();
    };
    LayOutMagicTable();
    const std::string before = round.table()->Serialize();

    // Returns the king of the gathered run. The thirteen cards wait on the animation pile until
    // UseMagicTest moves them on.
    Card* king = round.CanMagic(EMagicPosition::Big);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->value, Card::VK);
    EXPECT_EQ(saves, std::vector<bool>{true});
    EXPECT_EQ(round.GetUserExtraInfo("DoMagic"), "true");
    EXPECT_EQ(round.magic_position_big, 1);
    EXPECT_EQ(round.table()->animationArea.pile.Count(), 13);
    // The round was stored as it stood before the wand.
    EXPECT_NE(savedRecord.find("\"m_userStepsSnapshot\":\"[]\""), std::string::npos);

    const auto step = round.UseMagicTest();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->solutionType, UserSolutionType::Magic);
    EXPECT_EQ(Describe(round.table()->collection[0]), "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    EXPECT_TRUE(round.table()->animationArea.pile.Empty());
    // The two aces that lay face down are now turned up, but the score stays at 120: unlike an
    // ordinary collection, the wand gives no points for uncovered cards.
    EXPECT_EQ(Describe(Tableau(0)), "AH");
    EXPECT_EQ(Describe(Tableau(1)), "AD");
    EXPECT_EQ(Describe(Tableau(2)), "9D");
    EXPECT_TRUE(Tableau(3).Empty());
    EXPECT_EQ(round.score(), 120);
    EXPECT_EQ(round.status(), Status::Autocompletable);

    // One undo takes back the whole wand, with the gathering, the collection and the turned cards.
    ASSERT_TRUE(round.Undo());
    EXPECT_EQ(round.table()->Serialize(), before);
    EXPECT_EQ(round.score(), 0);
}

TEST_F(SpiderMagic, ASecondWandWaitsUntilTheFirstRunHasLeftTheAnimationPile) {
    Layout()
        .Tableau(0, "dAH KS")
        .Tableau(1, "dAD QS JS")
        .Tableau(2, "9D TS")
        .Tableau(3, "9S 8S 7S 6S 5S 4S 3S 2S AS")
        .Tableau(4, "KH QH JH TH 9H 8H 7H")
        .Tableau(5, "6H 5H 4H 3H 2H AH");
    const std::string before = round.table()->Serialize();
    ASSERT_NE(round.CanMagic(EMagicPosition::Big), nullptr);
    EXPECT_EQ(round.CanMagic(EMagicPosition::Big), nullptr);
    EXPECT_EQ(round.magic_position_big, 1);
    EXPECT_EQ(round.table()->animationArea.pile.Count(), 13);
    // The refused call adds neither a use nor a step.
    EXPECT_EQ(round.userSteps().size(), 1u);

    ASSERT_TRUE(round.UseMagicTest());
    ASSERT_NE(round.CanMagic(EMagicPosition::Big), nullptr) << "the next wand, once collected";
    ASSERT_TRUE(round.UseMagicTest());
    // Each wand is a single step, so two undos lead back to the layout.
    ASSERT_TRUE(round.Undo());
    ASSERT_TRUE(round.Undo());
    EXPECT_EQ(round.table()->Serialize(), before);
}

TEST_F(SpiderMagic, CountsUsesByPosition) {
    // None still performs the wand but raises no counter. Each case begins with a new deal, which
    // sets the counters back to zero.
    const std::vector<std::tuple<EMagicPosition, int, int, int>> cases = {
        {EMagicPosition::None, 0, 0, 0},
        {EMagicPosition::Big, 1, 0, 0},
        {EMagicPosition::Banner, 0, 1, 0},
        {EMagicPosition::Logo, 0, 0, 1},
    };
    for (const auto& [position, big, banner, logo] : cases) {
        LayOutMagicTable();
        ASSERT_NE(round.CanMagic(position), nullptr);
        EXPECT_EQ(round.magic_position_big, big);
        EXPECT_EQ(round.magic_position_banner, banner);
        EXPECT_EQ(round.magic_position_logo, logo);
    }
}

TEST_F(SpiderMagic, RefusedWithoutARunOrWithoutAGatheredStep) {
    Layout().Tableau(0, "KS QS").Tableau(1, "5H");
    EXPECT_EQ(round.CanMagic(EMagicPosition::Big), nullptr);
    EXPECT_EQ(round.magic_position_big, 0);
    // The DoMagic entry is written just for a wand that takes place, so a refused one leaves it
    // absent.
    EXPECT_EQ(round.GetUserExtraInfo("DoMagic"), std::nullopt);
    // There is no step at all yet; the second call below covers a history that ends in another
    // kind of step.
    EXPECT_EQ(round.UseMagicTest(), nullptr);
    round.OnCardClick(TopOf(1));
    const int score = round.score();
    EXPECT_EQ(round.UseMagicTest(), nullptr);  // the top step is an ordinary move
    EXPECT_EQ(round.score(), score);
    EXPECT_EQ(round.userSteps().size(), 1u);
}

TEST_F(SpiderMagic, RefusedWhenNoCollectionPileIsFree) {
    TableBuilder builder = Layout(GameMode::TwoSuit);
    for (Card::Suit suit :
         {Card::Spade, Card::Spade, Card::Spade, Card::Heart, Card::Heart, Card::Heart}) {
        builder.Collected(suit);
    }
    // Six runs and these two single cards occupy all eight collection piles. The spade run in the
    // tableau is complete, so the missing place in the collection is what causes the refusal.
    builder.Collection(6, "AH")
        .Collection(7, "2H")
        .Tableau(0, "KS")
        .Tableau(1, "QS JS")
        .Tableau(2, "TS")
        .Tableau(3, "9S 8S 7S 6S 5S 4S 3S 2S AS");
    const std::string before = round.table()->Serialize();
    EXPECT_EQ(round.CanMagic(EMagicPosition::Big), nullptr);
    // The check for a free pile has to come before any card moves, or a refused wand would leave
    // the run on the animation pile.
    EXPECT_EQ(round.table()->Serialize(), before);
    EXPECT_TRUE(round.userSteps().empty());
    EXPECT_EQ(round.magic_position_big, 0);
    EXPECT_EQ(round.GetUserExtraInfo("DoMagic"), std::nullopt);
}

TEST_F(SpiderRound, ExtraInfo) {
    int saves = 0;
    RoundHooks hooks;
    // Forced saves add 1 and others 100, so the total of 2 below means two forced saves and no
    // unforced one.
    hooks.saveGame = [&](bool force) { saves += force ? 1 : 100; };
    Round withHooks(hooks);
    withHooks.InitByDatas(IdentityDeal(), GameMode::OneSuit);
    EXPECT_EQ(withHooks.GetUserExtraInfo("game_mode"), std::nullopt);
    EXPECT_FALSE(withHooks.IsChallenge());
    withHooks.SetUserExtraInfo("game_mode", "challenge");
    withHooks.SetUserExtraInfo("stage_id", "12");
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(withHooks.IsChallenge());
    EXPECT_EQ(withHooks.GetUserExtraInfo("stage_id"), "12");

    SavedRound saved = *SavedRound::Parse(withHooks.jsonString());
    EXPECT_EQ(saved.m_userExtraData, "{\"game_mode\":\"challenge\",\"stage_id\":\"12\"}");
    // Text that is not a JSON object is dropped without failing the resume. A number is accepted
    // and read back as text, so 5 becomes "5".
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"not json", std::nullopt},
        {"[1,2]", std::nullopt},
        {"{\"n\":5,\"game_mode\":\"x\"}", "5"},
    };
    for (const auto& [text, n] : cases) {
        saved.m_userExtraData = text;
        Round resumed;
        ASSERT_TRUE(resumed.InitDataBySavedObj(saved));
        EXPECT_EQ(resumed.GetUserExtraInfo("n"), n) << text;
        // Holds for the last case too: game_mode is present there, but its value is not
        // "challenge".
        EXPECT_FALSE(resumed.IsChallenge());
    }
}

}  // namespace
}  // namespace CardGame::Spider
