/*
 * Finds the moves a Klondike table allows and returns them as steps that have not been carried
 * out. Each search asks NextCards which piles would take which card, looks its candidate cards up
 * in those slots and builds a ComStep from the operations in Moves. HintSolution runs the searches
 * in a fixed order and joins their results. Since nothing is applied during a search, a step of
 * several operations must work out its later positions from the table as it stands before the
 * first one.
 */
#include "klondike/com_solution.h"

#include <array>
#include <iterator>
#include <optional>

#include "klondike/moves.h"
#include "klondike/score_rule.h"

namespace CardGame::Solitaire {

namespace {

// Any order but L2R reverses the piles, so entry 0 is then the last pile. The pointers lead into
// the table and are good only as long as it is.
std::array<Pile*, Tableau::kPileCount> TableauInOrder(Table& table, FindOrder order) {
    std::array<Pile*, Tableau::kPileCount> ordered{};
    for (size_t i = 0; i < ordered.size(); ++i) {
        ordered[i] = &table.tableau.piles[order == FindOrder::L2R ? i : ordered.size() - 1 - i];
    }
    return ordered;
}

std::array<Pile*, Foundation::kPileCount> FoundationInOrder(Table& table, FindOrder order) {
    std::array<Pile*, Foundation::kPileCount> ordered{};
    for (size_t i = 0; i < ordered.size(); ++i) {
        ordered[i] = &table.foundation.piles[order == FindOrder::L2R ? i : ordered.size() - 1 - i];
    }
    return ordered;
}

// The NextCards slots are indexed by card: the entry at a card's index holds the pile or piles
// that would take that card next.
size_t Slot(const Card& card) {
    return static_cast<size_t>(card.index());
}

std::unique_ptr<ComStep> MakeStep(ComSolutionType type, int scoreHints,
                                  std::unique_ptr<Operation> operation) {
    auto step = std::make_unique<ComStep>(type);
    step->scoreHints = scoreHints;
    step->operations.push_back(std::move(operation));
    return step;
}

}  // namespace

ComSteps ComSolutionTableauToFoundation::Find(Table& table, FindOrder) const {
    ComSteps steps;
    const auto foundation = GetFoundationNextCardsConditions(table);
    for (Pile& pile : table.tableau.piles) {
        if (pile.Empty()) {
            continue;
        }
        Pile* target = foundation[Slot(*pile.Top())];
        if (target == nullptr) {
            continue;
        }
        // The call may add TableauUncover to bits, so it stands in its own statement before
        // MakeStep reads them; as arguments of one call their order would not be fixed.
        int bits = ScoreRule::TableauToFoundation;
        auto move = Moves::MoveTopWithUncover(pile, *target, 1, bits);
        steps.push_back(MakeStep(ComSolutionType::TableauToFoundation, bits, std::move(move)));
    }
    return steps;
}

ComSteps ComSolutionWasteToFoundation::Find(Table& table, FindOrder) const {
    ComSteps steps;
    Pile& waste = table.waste.pile;
    if (waste.Empty()) {
        return steps;
    }
    Pile* target = GetFoundationNextCardsConditions(table)[Slot(*waste.Top())];
    if (target != nullptr) {
        steps.push_back(MakeStep(ComSolutionType::WasteToFoundation, ScoreRule::WasteToFoundation,
                                 Moves::MoveTop(waste, *target, 1)));
    }
    return steps;
}

// Moves the run from the first face-up card to the top, with one step for each pile that takes it.
// A pile of five with three face down moves two cards and turns over the one at index 2.
ComSteps ComSolutionTableauSwapSingle::Find(Table& table, FindOrder order) const {
    ComSteps steps;
    const auto tableau = GetTableauNextCardsConditions(table, order);
    for (Pile* pile : TableauInOrder(table, order)) {
        const int faceDown = Moves::FaceDownCount(*pile);
        // True both for an empty pile and for one without a face-up card, so the index below is
        // valid.
        if (faceDown == pile->Count()) {
            continue;
        }
        const Card& first = *pile->GetCardAtIndex(faceDown);
        // A king already at the bottom of its pile would only swap one empty pile for another.
        if (first.value == Card::VK && faceDown == 0) {
            continue;
        }
        for (Pile* target : tableau[Slot(first)]) {
            int bits = 0;
            auto move = Moves::MoveTopWithUncover(*pile, *target, pile->Count() - faceDown, bits);
            steps.push_back(MakeStep(ComSolutionType::TableauSwapSingle, bits, std::move(move)));
        }
    }
    return steps;
}

ComSteps ComSolutionWasteToTableau::Find(Table& table, FindOrder order) const {
    ComSteps steps;
    Pile& waste = table.waste.pile;
    if (waste.Empty()) {
        return steps;
    }
    const auto tableau = GetTableauNextCardsConditions(table, order);
    for (Pile* target : tableau[Slot(*waste.Top())]) {
        steps.push_back(MakeStep(ComSolutionType::WasteToTableau, ScoreRule::WasteToTableau,
                                 Moves::MoveTop(waste, *target, 1)));
    }
    return steps;
}

// Tries each split inside a face-up run. With two cards face down, then 8, 7 and 6, position 3
// moves the 7 and 6 away, sends the 8 to its foundation and turns over the card at index 1.
ComSteps ComSolutionTableauSwapComplex::Find(Table& table, FindOrder order) const {
    ComSteps steps;
    const auto tableau = GetTableauNextCardsConditions(table, order);
    std::optional<NextCards::FoundationSlots> foundation;
    for (Pile* pile : TableauInOrder(table, order)) {
        const int count = pile->Count();
        // Starting one past the first face-up card ensures that the card at position - 1 is face
        // up and can go to its foundation.
        for (int position = Moves::FaceDownCount(*pile) + 1; position < count; ++position) {
            const PileList& targets = tableau[Slot(*pile->GetCardAtIndex(position))];
            if (targets.empty()) {
                continue;
            }
            // The foundation slots are worked out at most once per search, and only when some part
            // of a run has somewhere to go.
            if (!foundation) {
                foundation = GetFoundationNextCardsConditions(table);
            }
            Pile* home = (*foundation)[Slot(*pile->GetCardAtIndex(position - 1))];
            if (home == nullptr) {
                continue;
            }
            int bits = ScoreRule::TableauToFoundation;
            auto step = std::make_unique<ComStep>(ComSolutionType::TableauSwapComplex);
            // Only the first target in search order is used, so a position gives at most one step.
            step->operations.push_back(Moves::MoveTop(*pile, *targets.front(), count - position));
            // The pile still counts the cards that the first operation will take, so the number
            // left, position - 1, is passed in and not derived from its count.
            step->operations.push_back(
                Moves::WithUncover(Moves::MoveTop(*pile, *home, 1), *pile, position - 1, bits));
            step->scoreHints = bits;
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

// Builds a chain of three moves onto one tableau pile. With a red 6 on a foundation, a black 5 on
// the waste and a run starting with a red 4, a pile ending in a black 7 receives the 6, the 5 and
// then the run. The operations must keep that order, as each card lies on the one before.
ComSteps ComSolutionFoundationBackflow::Find(Table& table, FindOrder order) const {
    ComSteps steps;
    Pile& waste = table.waste.pile;
    if (waste.Empty()) {
        return steps;
    }
    const Card& wasteTop = *waste.Top();
    const auto tableau = GetTableauNextCardsConditions(table, order);
    for (Pile* foundation : FoundationInOrder(table, order)) {
        if (foundation->Empty()) {
            continue;
        }
        const PileList& targets = tableau[Slot(*foundation->Top())];
        if (targets.empty() || !Moves::FitsOn(wasteTop, *foundation->Top())) {
            continue;
        }
        for (Pile* pile : TableauInOrder(table, order)) {
            const int faceDown = Moves::FaceDownCount(*pile);
            // The count is compared first, because a pile without a face-up card has nothing at
            // index faceDown.
            if (faceDown == pile->Count() ||
                !Moves::FitsOn(*pile->GetCardAtIndex(faceDown), wasteTop)) {
                continue;
            }
            for (Pile* target : targets) {
                int bits = ScoreRule::FoundationToTableau | ScoreRule::WasteToTableau;
                auto step = std::make_unique<ComStep>(ComSolutionType::FoundationBackflow);
                step->operations.push_back(Moves::MoveTop(*foundation, *target, 1));
                step->operations.push_back(Moves::MoveTop(waste, *target, 1));
                step->operations.push_back(
                    Moves::WithUncover(Moves::MoveTop(*pile, *target, pile->Count() - faceDown),
                                       *pile, faceDown, bits));
                step->scoreHints = bits;
                steps.push_back(std::move(step));
            }
        }
    }
    return steps;
}

// Gives at most one step: a draw while the hand has cards, a recycle when only the waste has some,
// and nothing when both are empty.
ComSteps ComSolutionDraw::Find(Table& table, FindOrder) const {
    ComSteps steps;
    Pile& hand = table.hand.pile;
    Pile& waste = table.waste.pile;
    if (!hand.Empty()) {
        steps.push_back(MakeStep(ComSolutionType::Draw, 0,
                                 Moves::Draw(hand, waste, Moves::DrawCount(m_gameMode))));
    } else if (!waste.Empty()) {
        steps.push_back(MakeStep(ComSolutionType::WasteToHand, ScoreRule::WasteToHand,
                                 Moves::Recycle(waste, hand)));
    }
    return steps;
}

ComSteps HintSolution::Find(Table& table, GameMode gameMode) {
    // These searches have no state and can be shared by all calls; the draw search carries the
    // game mode and is made anew each time.
    static const ComSolutionTableauToFoundation tableauToFoundation;
    static const ComSolutionWasteToFoundation wasteToFoundation;
    static const ComSolutionTableauSwapSingle tableauSwapSingle;
    static const ComSolutionWasteToTableau wasteToTableau;
    static const ComSolutionTableauSwapComplex tableauSwapComplex;
    static const ComSolutionFoundationBackflow foundationBackflow;
    const ComSolutionDraw draw(gameMode);
    const std::array<const ComSolution*, 7> searches = {&tableauToFoundation,
                                                        &wasteToFoundation,
                                                        &tableauSwapSingle,
                                                        &wasteToTableau,
                                                        &tableauSwapComplex,
                                                        &foundationBackflow,
                                                        &draw};

    ComSteps steps;
    for (const ComSolution* search : searches) {
        ComSteps found = search->Find(table, FindOrder::L2R);
        // The steps are held by unique_ptr, so they have to be moved across, not copied.
        steps.insert(steps.end(), std::make_move_iterator(found.begin()),
                     std::make_move_iterator(found.end()));
    }
    return steps;
}

}  // namespace CardGame::Solitaire
