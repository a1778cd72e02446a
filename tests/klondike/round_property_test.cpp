/*
 * Plays 1000 seeded random games and checks after each action that no card is lost or doubled and
 * that the piles keep their face and order rules. One random engine feeds the deals, the rounds'
 * own draws and the player, so an added or dropped draw changes everything after it. Games that
 * are not won are unwound with Undo and must end at the serialized deal with no points.
 */
#include <gtest/gtest.h>

#include <random>

#include "klondike/round.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Status = Round::Status;

// Face-down cards only at the bottom of a tableau pile with its top face up; the waste face up,
// the hand face down; each foundation one suit from the ace up, face up.
::testing::AssertionResult PilesAreSound(const Table& table) {
    for (const Pile& pile : table.tableau.piles) {
        bool faceUpSeen = false;
        for (const Card* card : pile.cards) {
            if (faceUpSeen && !card->faceUp) {
                return ::testing::AssertionFailure() << "tableau pile " << pile.index()
                                                     << " has a face-down card above a face-up one";
            }
            faceUpSeen = faceUpSeen || card->faceUp;
        }
        if (!pile.Empty() && !pile.Top()->faceUp) {
            return ::testing::AssertionFailure()
                   << "tableau pile " << pile.index() << " has a face-down top";
        }
    }
    for (const Card* card : table.waste.pile.cards) {
        if (!card->faceUp) {
            return ::testing::AssertionFailure() << "a face-down waste card";
        }
    }
    for (const Card* card : table.hand.pile.cards) {
        if (card->faceUp) {
            return ::testing::AssertionFailure() << "a face-up hand card";
        }
    }
    for (const Pile& pile : table.foundation.piles) {
        for (int position = 0; position < pile.Count(); ++position) {
            const Card& card = *pile.GetCardAtIndex(position);
            // Values count from 0 for the ace, so a card's value must equal its place: the third
            // card, at position 2, must be a three. The suit is compared with the bottom card,
            // since a foundation is not tied to a suit by its index.
            if (!card.faceUp || card.value != position || card.suit != pile.cards[0]->suit) {
                return ::testing::AssertionFailure()
                       << "foundation " << pile.index() << " is out of order";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class RandomPlayer {
public:
    explicit RandomPlayer(std::mt19937& engine) : m_engine(engine) {}

    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_engine); }

    // A face-up tableau card or the top of the hand, the waste or a foundation; now and then any
    // card at all.
    Card& SomeCard(Table& table) {
        std::vector<Card*> cards;
        for (const Pile& pile : table.tableau.piles) {
            for (Card* card : pile.cards) {
                if (card->faceUp) {
                    cards.push_back(card);
                }
            }
        }
        for (const Pile* pile :
             {&table.hand.pile, &table.waste.pile, &table.foundation.piles[0],
              &table.foundation.piles[1], &table.foundation.piles[2], &table.foundation.piles[3]}) {
            if (!pile->Empty()) {
                cards.push_back(pile->Top());
            }
        }
        // About one pick in ten is from the whole deck, which also brings in buried and face-down
        // cards.
        if (cards.empty() || Below(10) == 0) {
            return table.GetCard(Below(Table::kCardCount));
        }
        return *cards[static_cast<size_t>(Below(static_cast<int>(cards.size())))];
    }

    // One random action of the player or of the auto-completion; a magic-minded player mostly
    // uses the wand.
    void Act(Round& round, bool magicMinded) {
        Table& table = round.table();
        // One roll decides everything below. An ordinary player taps on 0 to 44, clicks the hand
        // on 45 to 54, drags on 55 to 74, uses the wand on 75 to 79, shuffles on 80 to 84 and
        // undoes on the rest. A magic-minded one uses the wand on 0 to 59, so it makes neither
        // taps nor hand clicks.
        const int roll = Below(100);
        if (round.status() == Status::Autocompletable && roll < 30) {
            round.AutoComplete();
        }
        // The status is read again rather than chained to the check above, so a completion that
        // has just begun plays its first step in the same action.
        if (round.status() == Status::Autocompleting) {
            round.DoAutoCompleteStep();
        } else if (magicMinded && roll < 60) {
            round.Magic();
        } else if (roll < 45) {
            round.CardClicked(SomeCard(table));
        } else if (roll < 55) {
            round.PileClicked(table.hand.pile);
        } else if (roll < 75) {
            Card& card = SomeCard(table);
            if (round.GetCardCanBeOperatedManually(card)) {
                auto drops = round.GetCardManualSolutions(card);
                if (!drops.empty()) {
                    round.ApplyStep(std::move(
                        drops[static_cast<size_t>(Below(static_cast<int>(drops.size())))]));
                }
            }
        } else if (roll < 80) {
            round.Magic();
        } else if (roll < 85) {
            round.Shuffle();
        } else {
            round.Undo();
        }
    }

private:
    std::mt19937& m_engine;
};

TEST(RoundProperty, RandomPlayKeepsEveryCardInOnePileAndUndoRestoresTheDeal) {
    std::mt19937 engine(20261227);
    const RandomRange random = [&engine](int min, int max) {
        // RandomRange leaves out max, while the distribution includes its upper end.
        return std::uniform_int_distribution<int>(min, max - 1)(engine);
    };
    RandomPlayer player(engine);
    const Testing::LogErrors errors;
    int undoneRounds = 0;
    int wins = 0;
    for (int game = 0; game < 1000; ++game) {
        const GameMode mode = game % 2 == 0 ? GameMode::Draw1Card : GameMode::Draw3Cards;
        Round round(mode, Table::Deal(Table::RandomDeal(random)), random);
        const std::string deal = round.table().Serialize();
        ASSERT_TRUE(round.Start());
        // Games 3, 7, 11 and so on; these are odd, so they all draw three.
        const bool magicMinded = game % 4 == 3;
        const int actions = 20 + player.Below(80);
        for (int action = 0; action < actions; ++action) {
            player.Act(round, magicMinded);
            ASSERT_TRUE(Testing::EveryCardOnce(round.table())) << "game " << game;
            ASSERT_TRUE(PilesAreSound(round.table())) << "game " << game;
        }
        // A won round refuses Undo, so it can't be unwound.
        if (round.status() == Status::Win) {
            ++wins;
            continue;
        }
        // Leave auto-completion so the undo stack can be unwound.
        round.Stop();
        round.Start();
        const int moves = round.moves();
        int undone = 0;
        while (round.Undo()) {
            ++undone;
        }
        ASSERT_EQ(round.table().Serialize(), deal) << "game " << game;
        EXPECT_EQ(round.scores(), 0) << "game " << game;
        // Each undo counts as a move itself, so the count grows while the points go back to 0.
        EXPECT_EQ(round.moves(), moves + undone);
        ++undoneRounds;
    }
    // No step was ever refused by the operations that carry it out.
    EXPECT_TRUE(errors.lines().empty()) << errors.lines().front();
    // The seeded play reaches both ends.
    EXPECT_GT(wins, 0);
    // Guards against a run in which too few games reach the undo check for it to mean much.
    EXPECT_GT(undoneRounds, 500);
}

}  // namespace
}  // namespace CardGame::Solitaire
