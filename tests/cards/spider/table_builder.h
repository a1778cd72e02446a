#pragma once

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "cards/spider/table.h"

namespace CardGame::Spider::testing {

// The deal 0, 1, ..., 103.
inline Table::Deal IdentityDeal() {
    Table::Deal deal{};
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    return deal;
}

// Lays out a table by card names. A name is a rank (A 2-9 T J Q K) and a suit (S H C D),
// prefixed with "d" for a face-down card: "dKS QS JS" is a face-down king under a face-up queen
// and jack of spades. In every tableau pile the face-up same-suit descending run on top is
// touchable, the rest not; stock cards lie face down. Cards the layout does not name lie in no
// pile.
class TableBuilder {
public:
    explicit TableBuilder(Table& table) : m_table(table), m_used(Table::kCardCount, false) {
        for (auto* region : {&table.tableau.piles, &table.hand.piles, &table.collection.piles}) {
            for (auto& pile : *region) {
                pile->ClearCards();
            }
        }
        table.animationArea.pile.ClearCards();
        table.dealCardsArea.pile.ClearCards();
        for (auto& card : table.cards) {
            card->pile = nullptr;
            card->faceUp = false;
            card->beCanTouch = false;
        }
    }

    TableBuilder& Tableau(int index, const std::string& names) {
        Pile& pile = m_table.tableau[index];
        for (const std::string& name : Split(names)) {
            const bool faceDown = name[0] == 'd';
            Place(Take(faceDown ? name.substr(1) : name), pile, !faceDown, false);
        }
        for (int i = pile.Count() - 1; i >= 0; --i) {
            Card* card = pile.GetCardAtIndex(i);
            const Card* above = i + 1 < pile.Count() ? pile.GetCardAtIndex(i + 1) : nullptr;
            const bool continues =
                above == nullptr ||
                (above->beCanTouch && card->suit == above->suit && card->value == above->value + 1);
            if (!card->faceUp || !continues) {
                break;
            }
            card->beCanTouch = true;
        }
        return *this;
    }

    TableBuilder& Stock(int index, const std::string& names) {
        for (const std::string& name : Split(names)) {
            Place(Take(name), m_table.hand[index], false, false);
        }
        return *this;
    }

    // Fills the next collection pile with a whole run of the suit, ace at the bottom.
    TableBuilder& Collected(Card::Suit suit) {
        Pile& pile = m_table.collection[m_collected++];
        for (int value = 0; value < Card::kValueCount; ++value) {
            Place(Take(suit, static_cast<Card::Value>(value)), pile, true, true);
        }
        return *this;
    }

    // Lays face-up cards on a collection pile, bottom first, whether or not they make a run.
    TableBuilder& Collection(int index, const std::string& names) {
        for (const std::string& name : Split(names)) {
            Place(Take(name), m_table.collection[index], true, true);
        }
        return *this;
    }

    // Puts every unused card face down under the cards of a tableau pile.
    TableBuilder& RestUnder(int index) {
        Pile& pile = m_table.tableau[index];
        std::vector<Card*> rest;
        for (auto& card : m_table.cards) {
            if (!m_used[static_cast<size_t>(card->cardID)]) {
                m_used[static_cast<size_t>(card->cardID)] = true;
                card->pile = &pile;
                rest.push_back(card.get());
            }
        }
        pile.cards.insert(pile.cards.begin(), rest.begin(), rest.end());
        return *this;
    }

    Card* Take(const std::string& name) {
        static const std::string ranks = "A23456789TJQK";
        static const std::string suits = "SHCD";
        const size_t value = ranks.find(name[0]);
        const size_t suit = suits.find(name[1]);
        if (name.size() != 2 || value == std::string::npos || suit == std::string::npos) {
            ADD_FAILURE() << "bad card name " << name;
            return m_table.GetCard(0);
        }
        return Take(static_cast<Card::Suit>(suit), static_cast<Card::Value>(value));
    }

    Card* Take(Card::Suit suit, Card::Value value) {
        for (auto& card : m_table.cards) {
            if (!m_used[static_cast<size_t>(card->cardID)] && card->suit == suit &&
                card->value == value) {
                m_used[static_cast<size_t>(card->cardID)] = true;
                return card.get();
            }
        }
        ADD_FAILURE() << "no card left of suit " << suit << " value " << value;
        return m_table.GetCard(0);
    }

private:
    static std::vector<std::string> Split(const std::string& names) {
        std::istringstream stream(names);
        std::vector<std::string> parts;
        for (std::string part; stream >> part;) {
            parts.push_back(part);
        }
        return parts;
    }

    static void Place(Card* card, Pile& pile, bool faceUp, bool canTouch) {
        card->faceUp = faceUp;
        card->beCanTouch = canTouch;
        card->pile = &pile;
        pile.AddCard(card);
    }

    Table& m_table;
    std::vector<bool> m_used;
    int m_collected = 0;
};

// "KS QS JS" style names of a pile, bottom to top; face-down cards prefixed with "d" and
// untouchable face-up cards with "!".
inline std::string Describe(const Pile& pile) {
    static const std::string ranks = "A23456789TJQK";
    static const std::string suits = "SHCD";
    std::string text;
    for (const Card* card : pile.cards) {
        if (!text.empty()) {
            text += ' ';
        }
        if (!card->faceUp) {
            text += 'd';
        } else if (!card->beCanTouch) {
            text += '!';
        }
        text += ranks[static_cast<size_t>(card->value)];
        text += suits[static_cast<size_t>(card->suit)];
    }
    return text;
}

// Every card lies in exactly one pile of the table and names that pile.
inline ::testing::AssertionResult EveryCardInOnePile(const Table& table) {
    std::vector<int> seen(Table::kCardCount, 0);
    std::vector<const Pile*> piles;
    for (const auto* region : {&table.tableau.piles, &table.hand.piles, &table.collection.piles}) {
        for (const auto& pile : *region) {
            piles.push_back(pile.get());
        }
    }
    piles.push_back(&table.animationArea.pile);
    piles.push_back(&table.dealCardsArea.pile);
    for (const Pile* pile : piles) {
        for (const Card* card : pile->cards) {
            ++seen[static_cast<size_t>(card->cardID)];
            if (card->pile != pile) {
                return ::testing::AssertionFailure()
                       << "card " << card->cardID << " does not name its pile";
            }
        }
    }
    for (int id = 0; id < Table::kCardCount; ++id) {
        if (seen[static_cast<size_t>(id)] != 1) {
            return ::testing::AssertionFailure()
                   << "card " << id << " lies in " << seen[static_cast<size_t>(id)] << " piles";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace CardGame::Spider::testing
