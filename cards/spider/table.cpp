/*
 * Builds the cards and piles of a Spider game from a deal, and saves and restores the layout as
 * text. The table owns the cards, while piles and regions hold plain pointers to them, so each
 * placement sets both the pile's list and the card's own pile pointer. A card's id is its index in
 * the card list, which lets deals and snapshots name cards by number. Serialize and Deserialize
 * share one pile order, given by SnapshotPile. A snapshot is parsed completely before the table is
 * touched, so a refused text leaves the layout as it was.
 */
#include "cards/spider/table.h"

#include <charconv>

#include "engine/core/log.h"

namespace CardGame::Spider {

namespace {

// Dealt cards are touchable exactly when face up. The pile pointer and the pile's list must change
// together, since code such as CardNode finds a card through its pile.
void Place(Card* card, Pile& pile, bool faceUp) {
    card->faceUp = faceUp;
    card->beCanTouch = faceUp;
    card->pile = &pile;
    pile.AddCard(card);
}

// Splits text on a separator; a text without the separator is one part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so the result has at least one part: "a/b/" gives
            // "a", "b" and "". The parts are views and stay valid only as long as the text does.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, so "12x" is refused rather than read as 12.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// One parsed card with its flags, held back until the whole snapshot has been accepted.
struct SnapshotEntry {
    Card* card;
    bool faceUp;
    bool canTouch;
};

}  // namespace

MultiPileRegion::MultiPileRegion(Type type, int index, int pileCount) : SpiderRegion(type, index) {
    for (int i = 0; i < pileCount; ++i) {
        // Cards keep raw pointers to their pile. Allocating each pile separately keeps its address
        // fixed when the vector grows.
        piles.push_back(std::make_unique<Pile>(this, i));
    }
}

Tableau::Tableau(std::span<Card* const> cards, int index)
    : MultiPileRegion(Type::Tableau, index, kPileCount) {
    if (cards.empty()) {
        return;
    }
    // The last kPileCount cards are kept for the face-up row and the others are dealt round in
    // turn, face down. With 54 cards and ten piles, 44 go face down: piles 0 to 3 get five, the
    // others four, and each pile then gets one face-up card.
    const size_t faceDown = cards.size() > kPileCount ? cards.size() - kPileCount : 0;
    for (size_t k = 0; k < faceDown; ++k) {
        Place(cards[k], (*this)[static_cast<int>(k % kPileCount)], false);
    }
    for (size_t k = faceDown; k < cards.size(); ++k) {
        Place(cards[k], (*this)[static_cast<int>(k - faceDown)], true);
    }
}

Hand::Hand(std::span<Card* const> cards, int index)
    : MultiPileRegion(Type::Hand, index, kPileCount) {
    // Only full piles are dealt. The division drops a remainder, and cards beyond kPileCount piles
    // are not placed.
    const int dealCount = std::min(static_cast<int>(cards.size()) / kCardsPerPile, kPileCount);
    for (int i = 0; i < dealCount; ++i) {
        for (int k = 0; k < kCardsPerPile; ++k) {
            Place(cards[static_cast<size_t>(i * kCardsPerPile + k)], (*this)[i], false);
        }
    }
}

Collection::Collection(int index) : MultiPileRegion(Type::Collection, index, kPileCount) {}

// The deal lists the stock first and the tableau after it. Members are initialized in declaration
// order, so cards must be declared before tableau and hand, which pick from it. A null deal leaves
// the regions empty, though the cards still exist.
Table::Table(const Deal* datas, GameMode gameMode)
    : cards(MakeCards(gameMode)),
      tableau(Pick(cards, datas, kStockCardCount, kCardCount), 0),
      hand(Pick(cards, datas, 0, kStockCardCount), 1),
      collection(2),
      animationArea(3),
      dealCardsArea(4) {}

std::vector<std::unique_ptr<Card>> Table::MakeCards(GameMode gameMode) {
    const int suitsInPlay = static_cast<int>(gameMode) + 1;
    std::vector<std::unique_ptr<Card>> made;
    made.reserve(kCardCount);
    for (int pass = 0; pass < 2; ++pass) {
        for (int group = 0; group < Card::kSuitCount; ++group) {
            for (int value = 0; value < Card::kValueCount; ++value) {
                // The modulo repeats the suits in play over the groups: with two suits, group 2
                // gets suit 0 again. The id equals the card's index in the list, which GetCard
                // relies on.
                made.push_back(std::make_unique<Card>(static_cast<Card::Suit>(group % suitsInPlay),
                                                      static_cast<Card::Value>(value),
                                                      static_cast<int>(made.size())));
            }
        }
    }
    return made;
}

std::vector<Card*> Table::Pick(const std::vector<std::unique_ptr<Card>>& cards, const Deal* datas,
                               int begin, int end) {
    std::vector<Card*> picked;
    if (datas == nullptr) {
        return picked;
    }
    for (int i = begin; i < end; ++i) {
        // Deal entries index the cards without a check, so a deal must hold ids below kCardCount;
        // IsValidDeal tests this.
        picked.push_back(cards[(*datas)[static_cast<size_t>(i)]].get());
    }
    return picked;
}

Card* Table::GetCard(int cardID) const {
    if (cardID < 0 || cardID >= kCardCount) {
        return nullptr;
    }
    return cards[static_cast<size_t>(cardID)].get();
}

Pile* Table::GetPile(SpiderRegion::Type regionType, int pileIndex) const {
    const MultiPileRegion* region = nullptr;
    switch (regionType) {
        case SpiderRegion::Type::Tableau:
            region = &tableau;
            break;
        case SpiderRegion::Type::Hand:
            region = &hand;
            break;
        case SpiderRegion::Type::Collection:
            region = &collection;
            break;
        case SpiderRegion::Type::Animation:
            // This pile is a direct member, so it is const inside a const method, unlike the
            // region piles reached through pointers. The pile index is ignored here.
            return const_cast<Pile*>(&animationArea.pile);
        case SpiderRegion::Type::Hint:
        case SpiderRegion::Type::DealCards:
            return nullptr;
    }
    if (region == nullptr || pileIndex < 0 || pileIndex >= region->PileCount()) {
        return nullptr;
    }
    return region->piles[static_cast<size_t>(pileIndex)].get();
}

// Numbers the piles as collection, hand, then tableau. Tableau pile 2 is part
// Collection::kPileCount + Hand::kPileCount + 2. Saved texts depend on this order, and the caller
// must keep part within 0 to kSnapshotPileCount - 1.
Pile& Table::SnapshotPile(int part) const {
    if (part < Collection::kPileCount) {
        return collection[part];
    }
    if (part < Collection::kPileCount + Hand::kPileCount) {
        return hand[part - Collection::kPileCount];
    }
    return tableau[part - Collection::kPileCount - Hand::kPileCount];
}

// Cards in the animation or deal area are not written, and Deserialize refuses a text that lacks
// cards. A restorable snapshot therefore needs every card in the collection, hand or tableau.
std::string Table::Serialize() const {
    std::string text;
    for (int part = 0; part < kSnapshotPileCount; ++part) {
        text += SnapshotPile(part).Serialize();
        text += '/';
    }
    return text;
}

bool Table::Deserialize(std::string_view text) {
    const auto refuse = [](std::string_view why) {
        engine::Log::Error("Table.Deserialize: " + std::string(why));
        return false;
    };
    std::vector<std::string_view> parts = Split(text, '/');
    parts.pop_back();  // the part after the last "/"
    if (parts.size() != kSnapshotPileCount) {
        return refuse("expected 23 pile texts, found " + std::to_string(parts.size()));
    }
    std::vector<std::vector<SnapshotEntry>> layout(kSnapshotPileCount);
    std::vector<bool> seen(kCardCount, false);
    int placed = 0;
    for (size_t part = 0; part < parts.size(); ++part) {
        // An empty pile has to be skipped here, because splitting "" still yields one empty entry,
        // which would be refused as a bad card.
        if (parts[part].empty()) {
            continue;
        }
        for (std::string_view entry : Split(parts[part], ',')) {
            const std::vector<std::string_view> fields = Split(entry, '-');
            std::optional<int> faceUp;
            std::optional<int> canTouch;
            std::optional<int> id;
            if (fields.size() == 3) {
                faceUp = ParseInt(fields[0]);
                canTouch = ParseInt(fields[1]);
                id = ParseInt(fields[2]);
            }
            if (!faceUp || !canTouch || !id) {
                return refuse("bad card entry '" + std::string(entry) + "'");
            }
            Card* card = GetCard(*id);
            // The null test comes first because it also proves that the id is a valid index into
            // seen.
            if (card == nullptr || seen[static_cast<size_t>(*id)]) {
                return refuse("bad or repeated card id " + std::to_string(*id));
            }
            seen[static_cast<size_t>(*id)] = true;
            ++placed;
            layout[part].push_back({card, *faceUp == 1, *canTouch == 1});
        }
    }
    // Repeated ids were refused above, so reaching kCardCount means each card is placed exactly
    // once.
    if (placed != kCardCount) {
        return refuse("the snapshot places " + std::to_string(placed) + " cards");
    }
    // All checks have passed and changes begin here. Every card goes into a main pile, so one left
    // in these two areas would be in two piles at once.
    animationArea.pile.ClearCards();
    dealCardsArea.pile.ClearCards();
    for (int part = 0; part < kSnapshotPileCount; ++part) {
        Pile& pile = SnapshotPile(part);
        pile.ClearCards();
        for (const SnapshotEntry& entry : layout[static_cast<size_t>(part)]) {
            entry.card->faceUp = entry.faceUp;
            entry.card->beCanTouch = entry.canTouch;
            entry.card->pile = &pile;
            pile.AddCard(entry.card);
        }
    }
    return true;
}

// With exactly kCardCount entries, all in range and none repeated, the deal must contain every
// card id once.
bool Table::IsValidDeal(std::span<const uint8_t> datas) {
    if (datas.size() != kCardCount) {
        return false;
    }
    std::array<bool, kCardCount> seen{};
    for (const uint8_t id : datas) {
        if (id >= kCardCount || seen[id]) {
            return false;
        }
        seen[id] = true;
    }
    return true;
}

// Gives less than kCardCount while cards are in the animation or deal area, and 0 for a table
// built without a deal.
int Table::CardsInMainRegions() const {
    int count = 0;
    for (int part = 0; part < kSnapshotPileCount; ++part) {
        count += SnapshotPile(part).Count();
    }
    return count;
}

}  // namespace CardGame::Spider
