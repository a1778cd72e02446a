/*
 * Turns piles written as card names into the serialized text that Table::Deserialize reads, and
 * turns piles back into such names, so tests can set up and compare positions in readable form.
 * MakeTable goes through TableText, where one record of used cards is shared by all piles so that
 * a card named twice fails the test. EveryCardOnce checks a table after moves, and LogErrors
 * gathers engine errors through a log subscription.
 */
#include "tests/klondike/position.h"

#include <sstream>

namespace CardGame::Solitaire::Testing {

namespace {

// The place of a letter is the card's numeric value or suit, so both strings must keep the order
// of Card::value and Card::suit; Describe reads them the other way round.
constexpr std::string_view kRanks = "A23456789XJQK";
constexpr std::string_view kSuits = "SHCD";

void AppendPile(const std::string& names, std::array<bool, 52>& used, std::string& text) {
    std::istringstream words(names);
    std::string word;
    bool first = true;
    while (words >> word) {
        const bool faceDown = word.front() == '_';
        const int index = CardIndex(faceDown ? std::string_view(word).substr(1) : word);
        EXPECT_FALSE(used[static_cast<size_t>(index)]) << word << " named twice";
        used[static_cast<size_t>(index)] = true;
        text += first ? "" : ",";
        text += std::to_string(index) + (faceDown ? "-0" : "-1");
        first = false;
    }
}

}  // namespace

int CardIndex(std::string_view name) {
    EXPECT_EQ(name.size(), 2u) << name;
    const size_t rank = kRanks.find(name[0]);
    const size_t suit = kSuits.find(name[1]);
    EXPECT_NE(rank, std::string_view::npos) << name;
    EXPECT_NE(suit, std::string_view::npos) << name;
    // For "QC" the suit is 2 and the rank 11, which gives 2 * 13 + 11 = 37.
    return static_cast<int>(suit * 13 + rank);
}

std::string TableText(const Layout& layout) {
    std::array<bool, 52> used{};
    std::string text;
    for (const std::string& pile : layout.foundation) {
        AppendPile(pile, used, text);
        text += '/';
    }
    AppendPile(layout.waste, used, text);
    text += '/';
    AppendPile(layout.hand, used, text);
    text += '/';
    for (const std::string& pile : layout.tableau) {
        AppendPile(pile, used, text);
        text += '/';
    }
    // The last section takes the leftover cards, so the text accounts for all 52; it has no
    // closing slash, unlike the sections before it.
    bool first = true;
    for (int index = 0; index < 52; ++index) {
        if (!used[static_cast<size_t>(index)]) {
            text += first ? "" : ",";
            text += std::to_string(index) + "-0";
            first = false;
        }
    }
    return text;
}

std::unique_ptr<Table> MakeTable(const Layout& layout) {
    auto table = std::make_unique<Table>();
    EXPECT_TRUE(table->Deserialize(TableText(layout)));
    return table;
}

std::string Describe(const Pile& pile) {
    std::string text;
    for (const Card* card : pile.cards) {
        text += text.empty() ? "" : " ";
        text += card->faceUp ? "" : "_";
        text += kRanks[static_cast<size_t>(card->value)];
        text += kSuits[static_cast<size_t>(card->suit)];
    }
    return text;
}

::testing::AssertionResult EveryCardOnce(const Table& table) {
    std::array<int, 52> seen{};
    std::vector<const Pile*> piles;
    for (const Pile& pile : table.tableau.piles) {
        piles.push_back(&pile);
    }
    for (const Pile& pile : table.foundation.piles) {
        piles.push_back(&pile);
    }
    for (const Pile* pile : {&table.hand.pile, &table.waste.pile, &table.shuffleArea.pile,
                             &table.animationArea.pile}) {
        piles.push_back(pile);
    }
    for (const Pile* pile : piles) {
        for (const Card* card : pile->cards) {
            // A card can sit in one pile and still point to another, which the count below would
            // miss.
            if (card->pile != pile) {
                return ::testing::AssertionFailure()
                       << "card " << card->index() << " has a stale pile link";
            }
            ++seen[static_cast<size_t>(card->index())];
        }
    }
    for (int index = 0; index < 52; ++index) {
        // 0 means the card was lost, 2 or more that it was added to a pile without leaving
        // another.
        if (seen[static_cast<size_t>(index)] != 1) {
            return ::testing::AssertionFailure() << "card " << index << " lies in "
                                                 << seen[static_cast<size_t>(index)] << " piles";
        }
    }
    return ::testing::AssertionSuccess();
}

LogErrors::LogErrors()
    : m_handle(engine::Log::Subscribe([this](const engine::LogEntry& entry) {
          if (entry.type == engine::LogType::Error) {
              m_lines.push_back(entry.message);
          }
      })) {}

LogErrors::~LogErrors() {
    // The callback holds this, so it must be gone before m_lines is.
    engine::Log::Unsubscribe(m_handle);
}

}  // namespace CardGame::Solitaire::Testing
