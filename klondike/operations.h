#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/pile.h"
#include "cards/step.h"

namespace CardGame::Solitaire {

class Table;

class SolitaireOperation : public Operation {};

// Turns a card over.
class OperationFlip final : public SolitaireOperation {
public:
    explicit OperationFlip(Card& card) : m_card(&card) {}

    void Apply() override { m_card->faceUp = !m_card->faceUp; }
    void Revert() override { m_card->faceUp = !m_card->faceUp; }

    Card& card() const { return *m_card; }

private:
    Card* m_card;
};

// Moves cards between piles. With both positions -1 the top `moveLength` cards of `from` go, in
// order, onto the top of `to`; otherwise `moveLength` cards starting at `fromPosition` (0 =
// bottom) are inserted before position `toPosition` of `to` (its card count: on top). Revert
// restores both piles exactly.
class OperationPileTrans final : public SolitaireOperation {
public:
    OperationPileTrans(Pile& from, Pile& to, int moveLength, int fromPosition = -1,
                       int toPosition = -1);

    void Apply() override;
    void Revert() override;

    Pile& from() const { return *m_pileFrom; }
    Pile& to() const { return *m_pileTo; }
    int moveLength() const { return m_moveLength; }

    // Moves the cards and sets their pile links. A move that does not fit the piles is refused
    // (logged) and changes nothing.
    static void MoveCard(Pile& from, Pile& to, int length, int fromPosition, int toPosition);

private:
    Pile* m_pileFrom;
    Pile* m_pileTo;
    int m_moveLength;
    int m_fromPosition;
    int m_toPosition;
};

// Operations applied in list order and reverted in reverse order.
class OperationGroup final : public SolitaireOperation {
public:
    explicit OperationGroup(std::vector<std::unique_ptr<Operation>> operations)
        : m_operations(std::move(operations)) {}

    void Apply() override;
    void Revert() override;

    const std::vector<std::unique_ptr<Operation>>& operations() const { return m_operations; }

private:
    std::vector<std::unique_ptr<Operation>> m_operations;
};

// Marks the tapped card of a refused tap; changes nothing.
class OperationError final : public SolitaireOperation {
public:
    explicit OperationError(Card& card) : m_card(&card) {}

    void Apply() override {}
    void Revert() override {}

    Card& card() const { return *m_card; }

private:
    Card* m_card;
};

// Replaces the whole table by a table text: the new one forward, the old one backward.
class OperationSnapshot final : public SolitaireOperation {
public:
    OperationSnapshot(Table& table, std::string oldSnapshot, std::string newSnapshot)
        : m_oldSnapshot(std::move(oldSnapshot)),
          m_newSnapshot(std::move(newSnapshot)),
          m_table(&table) {}

    void Apply() override;
    void Revert() override;

private:
    std::string m_oldSnapshot;
    std::string m_newSnapshot;
    Table* m_table;
};

// Gathers the full foundations into the animation pile: the four aces in foundation order at the
// bottom, then the twos, up to the kings. Does nothing unless every foundation holds 13 cards.
// Not revertible.
class OperationShowWinAnimation final : public SolitaireOperation {
public:
    explicit OperationShowWinAnimation(Table& table) : m_table(&table) {}

    void Apply() override;
    void Revert() override {}

private:
    Table* m_table;
};

// Gathers all 52 cards into the hand in index order, keeping their faces. Not revertible.
class OperationEndWinAnimation final : public SolitaireOperation {
public:
    explicit OperationEndWinAnimation(Table& table) : m_table(&table) {}

    void Apply() override;
    void Revert() override {}

private:
    Table* m_table;
};

}  // namespace CardGame::Solitaire
