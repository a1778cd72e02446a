/*
 * Builds the model of one game and converts it to and from text. Reading has two phases: the whole
 * text is first checked into plain index and flag pairs, and only a text that passes touches the
 * piles, so a refused one changes nothing. Dealing and reading both put cards down through one
 * helper that links card and pile, and writer and reader share one mapping from field number to
 * pile, so the field order cannot drift apart. Cards and piles refer to each other by address, so
 * neither vector may grow once a game is set up.
 */
#include "klondike/table.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/core/log.h"

namespace CardGame::Solitaire {

MultiPileRegion::MultiPileRegion(Type type, int index, int pileCount)
    : SolitaireRegion(type, index) {
    // Each pile is built in its final slot; without the reserve, growth would relocate piles built
    // earlier in the loop.
    piles.reserve(static_cast<size_t>(pileCount));
    for (int i = 0; i < pileCount; ++i) {
        piles.emplace_back(this, i);
    }
}

namespace {

// Sets the card's link as well as the pile's list. It does not take the card out of an earlier
// pile: Deal starts from empty piles, and Deserialize clears each pile before filling it.
void Place(Card& card, Pile& pile, bool faceUp) {
    card.faceUp = faceUp;
    card.pile = &pile;
    pile.AddCard(&card);
}

using ParsedPile = std::vector<std::pair<int, bool>>;

bool ParseNumber(std::string_view text, int& number) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use, so reaching the end is checked too:
    // "12x" stops after 12 and is refused. A number too large for int sets the error.
    return error == std::errc() && last == end;
}

// One "<index>-<flag>" entry.
bool ParseEntry(std::string_view entry, std::pair<int, bool>& card) {
    // The first dash splits the entry, so "12-1" gives 12 and 1. In "-5-1" the index part is empty
    // and is refused; in "5--1" the flag reads as -1 and fails the check below.
    const size_t dash = entry.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    int index = 0;
    int flag = 0;
    if (!ParseNumber(entry.substr(0, dash), index) || !ParseNumber(entry.substr(dash + 1), flag)) {
        return false;
    }
    // Later code indexes arrays and the card list with this value unchecked, so the range must be
    // settled here.
    if (index < 0 || index >= Table::kCardCount || (flag != 0 && flag != 1)) {
        return false;
    }
    card = {index, flag == 1};
    return true;
}

bool ParsePile(std::string_view field, ParsedPile& pile) {
    // An empty field is an empty pile, but an empty entry is an error: "3-1," leaves nothing after
    // the comma and is refused.
    if (field.empty()) {
        return true;
    }
    while (true) {
        const size_t comma = field.find(',');
        std::pair<int, bool> card;
        if (!ParseEntry(field.substr(0, comma), card)) {
            return false;
        }
        pile.push_back(card);
        if (comma == std::string_view::npos) {
            return true;
        }
        field.remove_prefix(comma + 1);
    }
}

// Splits and checks the whole text; the reason is set when it is refused.
bool ParseTableText(std::string_view text, std::array<ParsedPile, Table::kTextFieldCount>& piles,
                    std::string& reason) {
    // Shared by all fields, so a card repeated in another pile is caught as well.
    std::array<bool, Table::kCardCount> seen{};
    int field = 0;
    while (true) {
        // Tested before the field is parsed, so a fifteenth field never reaches past the end of
        // the array.
        if (field == Table::kTextFieldCount) {
            reason = "more than 14 fields";
            return false;
        }
        const size_t slash = text.find('/');
        if (!ParsePile(text.substr(0, slash), piles[static_cast<size_t>(field)])) {
            reason = "malformed card entry in field " + std::to_string(field);
            return false;
        }
        for (const auto& [index, faceUp] : piles[static_cast<size_t>(field)]) {
            if (seen[static_cast<size_t>(index)]) {
                reason = "card " + std::to_string(index) + " named twice";
                return false;
            }
            seen[static_cast<size_t>(index)] = true;
        }
        ++field;
        if (slash == std::string_view::npos) {
            break;
        }
        text.remove_prefix(slash + 1);
    }
    if (field != Table::kTextFieldCount) {
        reason = "fewer than 14 fields";
        return false;
    }
    for (size_t index = 0; index < seen.size(); ++index) {
        if (!seen[index]) {
            reason = "card " + std::to_string(index) + " missing";
            return false;
        }
    }
    return true;
}

// The pile of a table-text field; works for const and non-const tables.
template <typename TableType>
auto& TextFieldPile(TableType& table, int field) {
    // Expects a field from 0 to 13. Fields 6 to 12 fall through to the last line, so field 8 is
    // tableau pile 2.
    if (field < Foundation::kPileCount) {
        return table.foundation.piles[static_cast<size_t>(field)];
    }
    if (field == 4) {
        return table.waste.pile;
    }
    if (field == 5) {
        return table.hand.pile;
    }
    if (field == Table::kTextFieldCount - 1) {
        return table.shuffleArea.pile;
    }
    return table.tableau.piles[static_cast<size_t>(field - 6)];
}

}  // namespace

Table::Table() {
    cards.reserve(kCardCount);
    for (int i = 0; i < kCardCount; ++i) {
        // The card's position must equal its index, because GetCard looks cards up by position.
        cards.emplace_back(i);
    }
}

bool Table::IsValidDeal(std::span<const std::uint8_t> deal) {
    if (deal.size() != static_cast<size_t>(kCardCount)) {
        return false;
    }
    std::array<bool, kCardCount> seen{};
    for (std::uint8_t index : deal) {
        // The range test must come first, since the index is then used on the array. With 52
        // entries, all in range and none repeated, each index is present.
        if (index >= kCardCount || seen[index]) {
            return false;
        }
        seen[index] = true;
    }
    return true;
}

std::unique_ptr<Table> Table::Deal(std::span<const std::uint8_t> deal) {
    if (!IsValidDeal(deal)) {
        engine::Log::Error("Table::Deal: the deal is not a permutation of the 52 card indexes");
        return nullptr;
    }
    auto table = std::make_unique<Table>();
    size_t next = 0;
    for (Pile& pile : table->tableau.piles) {
        // Pile 0 takes entry 0, pile 1 entries 1 and 2, and so on to pile 6 with entries 21 to 27.
        const int size = pile.index() + 1;
        for (int i = 0; i < size; ++i) {
            Place(table->GetCard(deal[next++]), pile, i == size - 1);
        }
    }
    // The remaining 24 entries follow in order, so entry 51 is placed last.
    while (next < deal.size()) {
        Place(table->GetCard(deal[next++]), table->hand.pile, false);
    }
    return table;
}

std::vector<std::uint8_t> Table::RandomDeal(const RandomRange& random) {
    std::vector<std::uint8_t> deal(kCardCount);
    for (int i = 0; i < kCardCount; ++i) {
        deal[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < kCardCount; ++i) {
        std::swap(deal[static_cast<size_t>(i)], deal[static_cast<size_t>(random(0, kCardCount))]);
    }
    return deal;
}

std::string Table::Serialize() const {
    std::string text;
    text.reserve(512);
    for (int field = 0; field < kTextFieldCount; ++field) {
        // Separators are written for empty piles too, giving 13 slashes whatever the layout. Card
        // 12 face down under card 40 face up gives "12-0,40-1".
        if (field > 0) {
            text += '/';
        }
        const Pile& pile = TextFieldPile(*this, field);
        for (size_t i = 0; i < pile.cards.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += std::to_string(pile.cards[i]->index());
            text += pile.cards[i]->faceUp ? "-1" : "-0";
        }
    }
    return text;
}

bool Table::Deserialize(std::string_view serializedString) {
    std::array<ParsedPile, kTextFieldCount> parsed;
    std::string reason;
    if (!ParseTableText(serializedString, parsed, reason)) {
        engine::Log::Error("Table::Deserialize: refused a table text: " + reason);
        return false;
    }
    // This pile has no field in the text, so the loop below would leave its old cards listed there
    // as well as in their new piles.
    animationArea.pile.ClearCards();
    for (int field = 0; field < kTextFieldCount; ++field) {
        Pile& pile = TextFieldPile(*this, field);
        pile.ClearCards();
        for (const auto& [index, faceUp] : parsed[static_cast<size_t>(field)]) {
            Place(GetCard(index), pile, faceUp);
        }
    }
    return true;
}

}  // namespace CardGame::Solitaire
