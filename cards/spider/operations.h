#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"

#include "cards/card.h"
#include "cards/pile.h"
#include "cards/step.h"

namespace CardGame::Spider {

class Table;

using Json = engine::Json;

// Thrown by the readers of operations, steps and step lists on malformed input.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Operations and steps write themselves as JSON and are read back against a table.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual Json Serialize() const = 0;
    // Throws FormatError when the value is malformed or names a card or pile the table lacks.
    virtual void Deserialize(Table& table, const Json& value) = 0;
};

class SpiderOperation : public Operation, public ISerializable {
public:
    enum class OperationType : int {
        Group = 0,
        Flip = 1,
        Active = 2,
        PileTrans = 3,
        Snapshot = 4,
        Error = 5,
        ShowWinAnimation = 6,
        EndWinAnimation = 7,
        MagicAnimation = 8,
    };

    virtual OperationType type() const = 0;
};

using OperationList = std::vector<std::shared_ptr<SpiderOperation>>;

// Operations applied in order and reverted in reverse order.
class OperationGroup : public SpiderOperation {
public:
    OperationGroup() = default;
    explicit OperationGroup(OperationList operations) : m_operations(std::move(operations)) {}

    const OperationList& operations() const { return m_operations; }
    void Add(std::shared_ptr<SpiderOperation> operation);

    void Apply() override;
    void Revert() override;
    OperationType type() const override { return OperationType::Group; }
    Json Serialize() const override;
    void Deserialize(Table& table, const Json& value) override;

private:
    OperationList m_operations;
};

// Base of the operations on one card; the JSON value is the card's identity.
class CardOperation : public SpiderOperation {
public:
    CardOperation() = default;
    explicit CardOperation(Card* card) : m_card(card) {}

    Card* card() const { return m_card; }

    Json Serialize() const override;
    void Deserialize(Table& table, const Json& value) override;

protected:
    Card* m_card = nullptr;
};

// Turns a card over.
class OperationFlip : public CardOperation {
public:
    using CardOperation::CardOperation;
    void Apply() override { m_card->faceUp = !m_card->faceUp; }
    void Revert() override { m_card->faceUp = !m_card->faceUp; }
    OperationType type() const override { return OperationType::Flip; }
};

// Toggles whether a card may be picked up.
class OperationActive : public CardOperation {
public:
    using CardOperation::CardOperation;
    void Apply() override { m_card->beCanTouch = !m_card->beCanTouch; }
    void Revert() override { m_card->beCanTouch = !m_card->beCanTouch; }
    OperationType type() const override { return OperationType::Active; }
};

// Marks a refused move; names the card to shake and changes nothing.
class OperationError : public CardOperation {
public:
    using CardOperation::CardOperation;
    void Apply() override {}
    void Revert() override {}
    OperationType type() const override { return OperationType::Error; }
};

// Moves cards between piles. With both positions -1 the top `length` cards move onto the top
// of `to`; otherwise the cards from fromPosition upwards are inserted at toPosition of `to`.
// Recorded with toPosition = the count of `to` before the move, Revert undoes it exactly.
class OperationPileTrans : public SpiderOperation {
public:
    OperationPileTrans() = default;
    OperationPileTrans(Pile* from, Pile* to, int length, int fromPosition, int toPosition)
        : m_pileFrom(from),
          m_pileTo(to),
          m_moveLength(length),
          m_fromPosition(fromPosition),
          m_toPosition(toPosition) {}

    Pile* from() const { return m_pileFrom; }
    Pile* to() const { return m_pileTo; }
    int moveLength() const { return m_moveLength; }
    int fromPosition() const { return m_fromPosition; }
    int toPosition() const { return m_toPosition; }

    void Apply() override;
    void Revert() override;
    OperationType type() const override { return OperationType::PileTrans; }
    Json Serialize() const override;
    void Deserialize(Table& table, const Json& value) override;

    // The card movement. A move that names no card, a length beyond the pile or a pile moving
    // onto itself logs an error and moves nothing.
    static void MoveCard(Pile& from, Pile& to, int length, int fromPosition, int toPosition);
    // Whether MoveCard would move exactly `length` cards, inserted at or appended after an
    // existing place of `to`.
    static bool MovesExactly(const Pile& from, const Pile& to, int length, int fromPosition,
                             int toPosition);
    // Whether Revert would undo a move of exactly this many cards.
    bool RevertsExactly() const {
        return MovesExactly(*m_pileTo, *m_pileFrom, m_moveLength, m_toPosition, m_fromPosition);
    }

protected:
    Pile* m_pileFrom = nullptr;
    Pile* m_pileTo = nullptr;
    int m_moveLength = 0;
    int m_fromPosition = -1;
    int m_toPosition = -1;
};

// One card gathered by the magic wand. Apply moves the card itself to the top of `to` and
// keeps its pile reference; Revert is the transfer's revert by positions. Read back from JSON
// it has no card: it can be reverted, not applied.
class OperationMagicAnimation : public OperationPileTrans {
public:
    OperationMagicAnimation() = default;
    OperationMagicAnimation(Pile* from, Pile* to, Card* card, int fromPosition, int toPosition)
        : OperationPileTrans(from, to, 1, fromPosition, toPosition), m_card(card) {}

    Card* card() const { return m_card; }

    void Apply() override;
    OperationType type() const override { return OperationType::MagicAnimation; }

private:
    Card* m_card = nullptr;
};

// Lays out the table from one of two snapshot texts.
class OperationSnapshot : public SpiderOperation {
public:
    void Apply() override;
    void Revert() override;
    OperationType type() const override { return OperationType::Snapshot; }
    Json Serialize() const override;
    void Deserialize(Table& table, const Json& value) override;

private:
    std::string m_oldSnapshot;
    std::string m_newSnapshot;
    Table* m_table = nullptr;
};

// Base of the two win-animation operations; the JSON value is 0 and Revert does nothing.
class TableOperation : public SpiderOperation {
public:
    TableOperation() = default;
    explicit TableOperation(Table* table) : m_table(table) {}

    void Revert() override {}
    Json Serialize() const override { return 0; }
    void Deserialize(Table& table, const Json& value) override;

protected:
    Table* m_table = nullptr;
};

// Empties tableau and stock and deals the collection piles, bottom cards first, into the
// animation pile (aces first, kings last). Card pile references stay unchanged.
class OperationShowWinAnimation : public TableOperation {
public:
    using TableOperation::TableOperation;
    void Apply() override;
    OperationType type() const override { return OperationType::ShowWinAnimation; }
};

// Empties every pile and puts all 104 cards, in identity order, into the deal-cards pile.
class OperationEndWinAnimation : public TableOperation {
public:
    using TableOperation::TableOperation;
    void Apply() override;
    OperationType type() const override { return OperationType::EndWinAnimation; }
};

// An operation as it stands in a list: {"<type>": value}.
Json SerializeOperationEntry(const SpiderOperation& operation);
// The type of such an entry's key; throws FormatError unless it is a small decimal number.
int ParseTypeKey(const std::string& key);
// Reads a list of operation entries whose types are all among `allowed`; throws FormatError
// otherwise, naming `where` the list stands.
OperationList ReadOperationEntries(Table& table, const Json& list,
                                   std::initializer_list<SpiderOperation::OperationType> allowed,
                                   const char* where);
// Reads an integer member, throwing FormatError when it is missing or not a 32-bit integer.
int ReadIntMember(const Json& object, const char* key);

}  // namespace CardGame::Spider
