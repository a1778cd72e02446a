/*
 * Implements the reversible changes made to a Spider table and their JSON form. Reading splits a
 * list of entries into type keys and values, makes an empty operation for the key and lets it fill
 * itself, turning card ids and region and pile numbers into pointers into the given table.
 * Operations hold those pointers without owning the cards or piles, so the table has to outlive
 * them. A pile transfer is undone by the same movement with piles and positions swapped, which
 * works when operations are reverted in the opposite order of applying.
 */
#include "cards/spider/operations.h"

#include <algorithm>
#include <cstdint>

#include "cards/spider/table.h"
#include "engine/core/log.h"

namespace CardGame::Spider {

namespace {

// The number is fetched as 64 bits so that the range test comes before narrowing; 3000000000 is
// refused instead of turning negative.
int ReadInt(const Json& value, const char* what) {
    if (!value.is_number_integer()) {
        throw FormatError(std::string("expected an integer for ") + what);
    }
    const auto number = value.get<int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) {
        throw FormatError(std::string("integer out of range for ") + what);
    }
    return static_cast<int>(number);
}

Card* ReadCard(const Table& table, const Json& value) {
    const int id = ReadInt(value, "a card id");
    Card* card = table.GetCard(id);
    if (card == nullptr) {
        throw FormatError("card id out of range: " + std::to_string(id));
    }
    return card;
}

// The region number is checked before the cast, so GetPile is asked just for regions from 0 to
// DealCards. Its null for an index without a pile ends in the same FormatError.
Pile* ReadPile(const Table& table, const Json& type, const Json& index) {
    const int regionType = ReadInt(type, "a region type");
    const int pileIndex = ReadInt(index, "a pile index");
    Pile* pile = regionType >= 0 && regionType <= static_cast<int>(SpiderRegion::Type::DealCards)
                     ? table.GetPile(static_cast<SpiderRegion::Type>(regionType), pileIndex)
                     : nullptr;
    if (pile == nullptr) {
        throw FormatError("no pile " + std::to_string(pileIndex) + " in region " +
                          std::to_string(regionType));
    }
    return pile;
}

std::unique_ptr<SpiderOperation> MakeOperation(SpiderOperation::OperationType type) {
    switch (type) {
        case SpiderOperation::OperationType::Group:
            return std::make_unique<OperationGroup>();
        case SpiderOperation::OperationType::Flip:
            return std::make_unique<OperationFlip>();
        case SpiderOperation::OperationType::Active:
            return std::make_unique<OperationActive>();
        case SpiderOperation::OperationType::PileTrans:
            return std::make_unique<OperationPileTrans>();
        case SpiderOperation::OperationType::Snapshot:
            return std::make_unique<OperationSnapshot>();
        case SpiderOperation::OperationType::Error:
            return std::make_unique<OperationError>();
        case SpiderOperation::OperationType::MagicAnimation:
            return std::make_unique<OperationMagicAnimation>();
        default:
            return nullptr;
    }
}

}  // namespace

Json SerializeOperationEntry(const SpiderOperation& operation) {
    Json entry = Json::object();
    entry[std::to_string(static_cast<int>(operation.type()))] = operation.Serialize();
    return entry;
}

// Two digits at most keep std::stoi from overflowing, and the digit test shuts out signs and
// spaces. "08" passes as 8; "-1" and "100" throw.
int ParseTypeKey(const std::string& key) {
    if (key.empty() || key.size() > 2 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw FormatError("bad type key '" + key + "'");
    }
    return std::stoi(key);
}

OperationList ReadOperationEntries(Table& table, const Json& list,
                                   std::initializer_list<SpiderOperation::OperationType> allowed,
                                   const char* where) {
    OperationList operations;
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            throw FormatError("an operation entry is not an object");
        }
        for (const auto& [key, body] : entry.items()) {
            const int type = ParseTypeKey(key);
            const bool isAllowed = std::any_of(
                allowed.begin(), allowed.end(),
                [type](SpiderOperation::OperationType t) { return static_cast<int>(t) == type; });
            // A type outside the list is not built, so its value is not parsed. An exception drops
            // the operations read so far along with the local list.
            auto operation = isAllowed
                                 ? MakeOperation(static_cast<SpiderOperation::OperationType>(type))
                                 : nullptr;
            if (!operation) {
                throw FormatError("operation type " + std::to_string(type) + " not allowed in " +
                                  where);
            }
            operation->Deserialize(table, body);
            operations.push_back(std::move(operation));
        }
    }
    return operations;
}

int ReadIntMember(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
        throw FormatError(std::string("missing \"") + key + "\"");
    }
    return ReadInt(object.at(key), key);
}

void OperationGroup::Add(std::shared_ptr<SpiderOperation> operation) {
    m_operations.push_back(std::move(operation));
}

void OperationGroup::Apply() {
    for (auto& operation : m_operations) {
        operation->Apply();
    }
}

void OperationGroup::Revert() {
    // Positions in a later transfer count the cards as earlier members left them, so undoing from
    // the front would pick the wrong cards.
    for (auto it = m_operations.rbegin(); it != m_operations.rend(); ++it) {
        (*it)->Revert();
    }
}

Json OperationGroup::Serialize() const {
    Json list = Json::array();
    for (const auto& operation : m_operations) {
        list.push_back(SerializeOperationEntry(*operation));
    }
    return list;
}

void OperationGroup::Deserialize(Table& table, const Json& value) {
    if (!value.is_array()) {
        throw FormatError("an operation group is not an array");
    }
    using Type = OperationType;
    // Groups may hold groups, so this call can recurse. The member list is replaced once the whole
    // array has been read; an exception leaves the old one in place.
    m_operations = ReadOperationEntries(table, value,
                                        {Type::Flip, Type::Active, Type::PileTrans, Type::Snapshot,
                                         Type::Error, Type::MagicAnimation},
                                        "a group");
}

Json CardOperation::Serialize() const {
    return m_card->cardID;
}

void CardOperation::Deserialize(Table& table, const Json& value) {
    m_card = ReadCard(table, value);
}

// Take a source of 5 cards and a target of 4, with length 2, fromPosition 3 and toPosition 4:
// cards 3 and 4 land at indexes 4 and 5. Revert swaps the arguments, so it takes 2 cards from
// index 4 of the 6-card pile and inserts them at index 3 of the other, restoring both.
void OperationPileTrans::MoveCard(Pile& from, Pile& to, int length, int fromPosition,
                                  int toPosition) {
    const auto refuse = [&] {
        engine::Log::Error("OperationPileTrans MoveCard length = " + std::to_string(length) +
                           " fromPosition = " + std::to_string(fromPosition) +
                           " toPosition = " + std::to_string(toPosition));
    };
    // Inserting a pile's cards into itself would invalidate the iterators taken below, so the same
    // pile is refused before anything changes.
    if (&from == &to || length < 0) {
        refuse();
        return;
    }
    int start = 0;
    size_t insertAt = to.cards.size();
    if (fromPosition == -1 && toPosition == -1) {
        if (length > from.Count()) {
            refuse();
            return;
        }
        start = from.Count() - length;
    } else {
        // A lone -1 stands for index 0, the bottom card, on its own side.
        start = fromPosition == -1 ? 0 : fromPosition;
        if (start < 0 || start >= from.Count() || toPosition < -1) {
            refuse();
            return;
        }
        const int anchor = toPosition == -1 ? 0 : toPosition;
        if (anchor < to.Count()) {
            insertAt = static_cast<size_t>(anchor);
        }
    }
    // A length reaching past the top is cut, not refused: from index 3 of 5 cards, length 4 moves
    // 2.
    const int moved = std::min(length, from.Count() - start);
    const auto first = from.cards.begin() + start;
    const auto last = first + moved;
    // The references are changed while the iterators still point into the source; the erase comes
    // last because the insert reads from that range.
    for (auto it = first; it != last; ++it) {
        (*it)->pile = &to;
    }
    to.cards.insert(to.cards.begin() + static_cast<std::ptrdiff_t>(insertAt), first, last);
    from.cards.erase(first, last);
}

bool OperationPileTrans::MovesExactly(const Pile& from, const Pile& to, int length,
                                      int fromPosition, int toPosition) {
    if (&from == &to || length < 0) {
        return false;
    }
    if (fromPosition == -1 && toPosition == -1) {
        return length <= from.Count();
    }
    // Picks the start as MoveCard does but refuses what MoveCard would trim or append: length 4
    // from index 3 of 5 cards fails, and so does toPosition 6 in a pile of 4.
    const int start = fromPosition == -1 ? 0 : fromPosition;
    return start >= 0 && start < from.Count() && start + length <= from.Count() &&
           toPosition >= -1 && toPosition <= to.Count();
}

void OperationPileTrans::Apply() {
    MoveCard(*m_pileFrom, *m_pileTo, m_moveLength, m_fromPosition, m_toPosition);
}

void OperationPileTrans::Revert() {
    MoveCard(*m_pileTo, *m_pileFrom, m_moveLength, m_toPosition, m_fromPosition);
}

Json OperationPileTrans::Serialize() const {
    return Json::array({static_cast<int>(SpiderRegion::TypeOf(*m_pileFrom)), m_pileFrom->index(),
                        static_cast<int>(SpiderRegion::TypeOf(*m_pileTo)), m_pileTo->index(),
                        m_moveLength, m_fromPosition, m_toPosition});
}

void OperationPileTrans::Deserialize(Table& table, const Json& value) {
    if (!value.is_array() || value.size() != 7) {
        throw FormatError("a pile transfer is not an array of seven integers");
    }
    m_pileFrom = ReadPile(table, value[0], value[1]);
    m_pileTo = ReadPile(table, value[2], value[3]);
    m_moveLength = ReadInt(value[4], "a move length");
    m_fromPosition = ReadInt(value[5], "a from position");
    m_toPosition = ReadInt(value[6], "a to position");
    // The bounds are those of the whole deck, not of the two piles: saved steps are read against
    // the layout they led to, while their positions belong to earlier ones. The exact fit is
    // tested with RevertsExactly as the steps are undone.
    if (m_pileFrom == m_pileTo || m_moveLength < 0 || m_moveLength > Table::kCardCount ||
        m_fromPosition < -1 || m_fromPosition >= Table::kCardCount || m_toPosition < -1 ||
        m_toPosition >= Table::kCardCount) {
        throw FormatError("a pile transfer out of range");
    }
}

// Searching by pointer makes Apply independent of the recorded positions, which serve Revert and
// the JSON. After reading back, m_card stays null because the inherited Deserialize fills just the
// piles and numbers.
void OperationMagicAnimation::Apply() {
    if (m_card == nullptr) {
        engine::Log::Error("OperationMagicAnimation.Apply: no card");
        return;
    }
    auto& cards = m_pileFrom->cards;
    const auto it = std::find(cards.begin(), cards.end(), m_card);
    if (it == cards.end()) {
        engine::Log::Error("OperationMagicAnimation.Apply: the card is not in its pile");
        return;
    }
    cards.erase(it);
    m_pileTo->AddCard(m_card);
}

void OperationSnapshot::Apply() {
    m_table->Deserialize(m_newSnapshot);
}

void OperationSnapshot::Revert() {
    m_table->Deserialize(m_oldSnapshot);
}

Json OperationSnapshot::Serialize() const {
    return Json::array({m_oldSnapshot, m_newSnapshot});
}

void OperationSnapshot::Deserialize(Table& table, const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_string() || !value[1].is_string()) {
        throw FormatError("a snapshot operation is not an array of two strings");
    }
    // Only Deserialize sets the two texts and the table, so Apply and Revert need it to have run
    // first.
    m_oldSnapshot = value[0].get<std::string>();
    m_newSnapshot = value[1].get<std::string>();
    m_table = &table;
}

void TableOperation::Deserialize(Table& table, const Json& value) {
    ReadInt(value, "a table operation");
    m_table = &table;
}

void OperationShowWinAnimation::Apply() {
    if (m_table == nullptr) {
        return;
    }
    for (auto& pile : m_table->tableau.piles) {
        pile->ClearCards();
    }
    for (auto& pile : m_table->hand.piles) {
        pile->ClearCards();
    }
    Pile& target = m_table->animationArea.pile;
    // One card per pile is taken in each round, so equal ranks stay together: the bottom cards of
    // the collection piles first, then those that lay second. Erasing the front card brings the
    // next one up; a shorter pile is skipped once it runs out.
    for (int round = 0; round < Card::kValueCount; ++round) {
        for (auto& pile : m_table->collection.piles) {
            if (pile->Empty()) {
                continue;
            }
            target.AddCard(pile->cards.front());
            pile->cards.erase(pile->cards.begin());
        }
    }
}

void OperationEndWinAnimation::Apply() {
    if (m_table == nullptr) {
        return;
    }
    for (auto* region :
         {&m_table->tableau.piles, &m_table->collection.piles, &m_table->hand.piles}) {
        for (auto& pile : *region) {
            pile->ClearCards();
        }
    }
    m_table->animationArea.pile.ClearCards();
    Pile& target = m_table->dealCardsArea.pile;
    target.ClearCards();
    // Clearing the piles loses no card, because m_table->cards still holds them; its order becomes
    // the order of the deal pile.
    for (auto& card : m_table->cards) {
        target.AddCard(card.get());
    }
}

}  // namespace CardGame::Spider
