/*
 * Turns a tap or a drag into steps that describe the move without applying it. Each search
 * branches on the region of the card's pile, looks up target piles by card index through
 * NextCards, and wraps the operation built by Moves in a step with its score bits. A tap yields at
 * most one step, with a foundation preferred to the tableau; a drag yields one step for each
 * target. For a tap, null means there is nothing to react to, while a NoSolution step means the
 * card was playable but had nowhere to go.
 */
#include "klondike/user_solution.h"

#include <algorithm>

#include "klondike/moves.h"
#include "klondike/next_cards.h"
#include "klondike/operations.h"
#include "klondike/score_rule.h"

namespace CardGame::Solitaire {

namespace {

using Type = SolitaireRegion::Type;

// Takes ownership of the operation; a step made here holds exactly one.
std::unique_ptr<UserStep> MakeStep(UserSolutionType type, int scoreHints,
                                   std::unique_ptr<Operation> operation) {
    auto step = std::make_unique<UserStep>(type);
    step->scoreHints = scoreHints;
    step->operations.push_back(std::move(operation));
    return step;
}

// Carries no score bits. It is a real step rather than null, so the caller can tell a refused tap
// from an ignored one.
std::unique_ptr<UserStep> NoSolution(Card& card) {
    return MakeStep(UserSolutionType::NoSolution, 0, std::make_unique<OperationError>(card));
}

// Counts from 0 at the bottom. A card that is not in the pile gives the pile's size, so callers
// pass the card's own pile.
int PositionOf(const Card& card, const Pile& pile) {
    return static_cast<int>(std::find(pile.cards.begin(), pile.cards.end(), &card) -
                            pile.cards.begin());
}

// The NextCards results are indexed by card index, and this is the index used on them.
size_t Slot(const Card& card) {
    return static_cast<size_t>(card.index());
}

// The region of the pile holding the card, or null for a card outside a Klondike pile.
const SolitaireRegion* RegionOf(const Card& card) {
    return card.pile == nullptr ? nullptr : SolitaireRegion::Of(*card.pile);
}

}  // namespace

std::unique_ptr<UserStep> UserAutomaticSolution::Find(Card& card, Table& table) const {
    const SolitaireRegion* region = RegionOf(card);
    if (region == nullptr) {
        return nullptr;
    }
    // A non-null region implies a non-null pile link, so the dereference needs no check of its
    // own.
    Pile& pile = *card.pile;
    const bool isTop = pile.Top() == &card;
    switch (region->type()) {
        case Type::Waste: {
            if (!isTop) {
                return nullptr;
            }
            // Tried before the tableau, so a card that could go to either place goes to its
            // foundation.
            if (Pile* home = NextCards::Foundation(table)[Slot(card)]) {
                return MakeStep(UserSolutionType::WasteToFoundation, ScoreRule::WasteToFoundation,
                                Moves::MoveTop(pile, *home, 1));
            }
            // The entry is copied into a local, so the list does not depend on the lifetime of
            // what NextCards returns. The first pile in the requested order is taken, and the
            // empty test guards front().
            const PileList targets = NextCards::Tableau(table, FindOrder::L2R)[Slot(card)];
            if (!targets.empty()) {
                return MakeStep(UserSolutionType::WasteToTableau, ScoreRule::WasteToTableau,
                                Moves::MoveTop(pile, *targets.front(), 1));
            }
            return NoSolution(card);
        }
        case Type::Hand:
            if (!isTop) {
                return nullptr;
            }
            // No target search is needed: a top card in the hand proves there is something to
            // draw. The game mode decides how many cards are asked for.
            return MakeStep(UserSolutionType::Draw, 0,
                            Moves::Draw(pile, table.waste.pile, Moves::DrawCount(m_gameMode)));
        case Type::Foundation: {
            if (!isTop) {
                return nullptr;
            }
            const PileList targets = NextCards::Tableau(table, FindOrder::L2R)[Slot(card)];
            if (!targets.empty()) {
                return MakeStep(UserSolutionType::FoundationToTableau,
                                ScoreRule::FoundationToTableau,
                                Moves::MoveTop(pile, *targets.front(), 1));
            }
            return NoSolution(card);
        }
        case Type::Tableau: {
            if (!card.faceUp) {
                return nullptr;
            }
            // A foundation move takes one card, so only the top card is considered. A card with
            // others above it goes straight to the tableau search.
            if (isTop) {
                if (Pile* home = NextCards::Foundation(table)[Slot(card)]) {
                    int bits = ScoreRule::TableauToFoundation;
                    // The move is built in its own statement before bits goes to MakeStep. Keep
                    // them apart, because C++ does not fix the order in which the arguments of one
                    // call are evaluated.
                    auto move = Moves::MoveTopWithUncover(pile, *home, 1, bits);
                    return MakeStep(UserSolutionType::TableauToFoundation, bits, std::move(move));
                }
            }
            const PileList targets = NextCards::Tableau(table, FindOrder::L2R)[Slot(card)];
            if (!targets.empty()) {
                int bits = 0;
                // The card moves with everything above it: in a pile of 5, a card at position 2
                // gives a length of 3.
                auto move = Moves::MoveTopWithUncover(pile, *targets.front(),
                                                      pile.Count() - PositionOf(card, pile), bits);
                return MakeStep(UserSolutionType::TableauSwap, bits, std::move(move));
            }
            return NoSolution(card);
        }
        // The shuffle and animation piles end up here and answer with a refusal; the drag search
        // gives no steps for them.
        default:
            return NoSolution(card);
    }
}

std::unique_ptr<UserStep> UserAutomaticSolution::Find(Pile& pile, Table& table) const {
    Pile& waste = table.waste.pile;
    // Compares addresses, so only this table's own hand pile qualifies. The hand must be used up
    // and the waste must hold cards, otherwise there is nothing to turn over.
    if (&pile != &table.hand.pile || !pile.Empty() || waste.Empty()) {
        return nullptr;
    }
    return MakeStep(UserSolutionType::WasteToHand, ScoreRule::WasteToHand,
                    Moves::Recycle(waste, pile));
}

// Applies the same conditions as the drag search below, so a card refused here gets no steps
// there. True does not promise a target, since the search can still come back empty. Hand cards
// are not draggable; they are handled by tapping.
bool UserManualSolution::CanBeOperatedManually(const Card& card) {
    const SolitaireRegion* region = RegionOf(card);
    if (region == nullptr) {
        return false;
    }
    switch (region->type()) {
        case Type::Tableau:
            return card.faceUp;
        case Type::Foundation:
        case Type::Waste:
            return card.pile->Top() == &card;
        default:
            return false;
    }
}

std::vector<std::unique_ptr<UserStep>> UserManualSolution::Find(Card& card, Table& table) {
    std::vector<std::unique_ptr<UserStep>> steps;
    const SolitaireRegion* region = RegionOf(card);
    if (region == nullptr) {
        return steps;
    }
    Pile& pile = *card.pile;
    const bool isTop = pile.Top() == &card;
    switch (region->type()) {
        case Type::Waste: {
            if (!isTop) {
                break;
            }
            // FoundationLists gives a list where the tap search asks for a single pile, so a card
            // with several possible foundations gets a step for each and the drop can choose among
            // them.
            const PileList homes = NextCards::FoundationLists(table)[Slot(card)];
            for (Pile* home : homes) {
                steps.push_back(MakeStep(UserSolutionType::WasteToFoundation,
                                         ScoreRule::WasteToFoundation,
                                         Moves::MoveTop(pile, *home, 1)));
            }
            const PileList targets = NextCards::TableauLists(table)[Slot(card)];
            for (Pile* target : targets) {
                steps.push_back(MakeStep(UserSolutionType::WasteToTableau,
                                         ScoreRule::WasteToTableau,
                                         Moves::MoveTop(pile, *target, 1)));
            }
            break;
        }
        case Type::Foundation: {
            if (!isTop) {
                break;
            }
            const PileList targets = NextCards::TableauLists(table)[Slot(card)];
            for (Pile* target : targets) {
                steps.push_back(MakeStep(UserSolutionType::FoundationToTableau,
                                         ScoreRule::FoundationToTableau,
                                         Moves::MoveTop(pile, *target, 1)));
            }
            break;
        }
        case Type::Tableau: {
            if (!card.faceUp) {
                break;
            }
            if (isTop) {
                const PileList homes = NextCards::FoundationLists(table)[Slot(card)];
                for (Pile* home : homes) {
                    // Declared inside the loop so that each step starts from the same bits and
                    // nothing carries over from one target to the next.
                    int bits = ScoreRule::TableauToFoundation;
                    auto move = Moves::MoveTopWithUncover(pile, *home, 1, bits);
                    steps.push_back(
                        MakeStep(UserSolutionType::TableauToFoundation, bits, std::move(move)));
                }
            }
            // Depends only on the dragged card, so it is worked out once for all targets. For the
            // top card it is 1.
            const int length = pile.Count() - PositionOf(card, pile);
            const PileList targets = NextCards::TableauLists(table)[Slot(card)];
            for (Pile* target : targets) {
                int bits = 0;
                auto move = Moves::MoveTopWithUncover(pile, *target, length, bits);
                steps.push_back(MakeStep(UserSolutionType::TableauSwap, bits, std::move(move)));
            }
            break;
        }
        default:
            break;
    }
    return steps;
}

}  // namespace CardGame::Solitaire
