/*
 * Builds cards from a face index or from suit and value, names them, and tells which faces are
 * neighbours of a given one. The neighbour relations are computed at compile time into one
 * constant table, which the static lookups read after a range check. Any index outside the faces
 * is answered with 52 or an empty span, so one lookup's result can be fed straight into another.
 */
#include "cards/card.h"

namespace CardGame {

namespace {

constexpr int kFaces = Card::kFaceCount;

struct RuleTables {
    std::array<int, kFaces> preSameSuit{};
    std::array<int, kFaces> nextSameSuit{};
    std::array<std::array<int, 2>, kFaces> sameValueDifferentColor{};
};

constexpr RuleTables BuildRuleTables() {
    RuleTables tables;
    for (int i = 0; i < kFaces; ++i) {
        const int suit = i / Card::kValueCount;
        const int value = i % Card::kValueCount;
        // Without the ace case, i - 1 would name the king of the suit before it.
        tables.preSameSuit[i] = value == Card::VA ? Card::Rules::kNone : i - 1;
        tables.nextSameSuit[i] = value == Card::VK ? Card::Rules::kNone : i + 1;
        // Colours alternate by suit number, so an odd step changes colour: the five of hearts, 17,
        // gets 30 and 4.
        tables.sameValueDifferentColor[i] = {((suit + 1) % 4) * Card::kValueCount + value,
                                             ((suit + 3) % 4) * Card::kValueCount + value};
    }
    return tables;
}

constexpr RuleTables kRules = BuildRuleTables();

bool IsFace(int faceIndex) {
    return faceIndex >= 0 && faceIndex < kFaces;
}

constexpr std::array<const char*, Card::kValueCount> kRankLetters = {
    "A", "2", "3", "4", "5", "6", "7", "8", "9", "X", "J", "Q", "K"};
constexpr std::array<const char*, Card::kValueCount> kRankNames = {
    "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};

}  // namespace

// Undoes suit * 13 + value: 24 gives suit 1 and value 11, the queen of hearts. faceIndex must be 0
// to 51.
Card::Card(int faceIndex)
    : Card(static_cast<Suit>(faceIndex / kValueCount), static_cast<Value>(faceIndex % kValueCount),
           -1) {}

Card::Card(Suit suit, Value value) : Card(suit, value, -1) {}

Card::Card(Suit suit, Value value, int cardID)
    : Unit(suit * kValueCount + value), suit(suit), value(value), cardID(cardID) {}

std::string Card::description2() const {
    return "C_" + std::to_string(suit + 1) + "_" + kRankLetters[value];
}

std::string Card::description3() const {
    return kRankNames[value];
}

std::string Card::GetDesc3(const Translate& translate) const {
    return value > V10 ? translate(description3()) : description3();
}

int Card::Rules::GetNextSameSuitCardIndex(int faceIndex) {
    return IsFace(faceIndex) ? kRules.nextSameSuit[faceIndex] : kNone;
}

int Card::Rules::GetPreSameSuitCardIndex(int faceIndex) {
    return IsFace(faceIndex) ? kRules.preSameSuit[faceIndex] : kNone;
}

std::span<const int> Card::Rules::GetSameValueDifferentColorCardIndex(int faceIndex) {
    if (!IsFace(faceIndex)) {
        return {};
    }
    return kRules.sameValueDifferentColor[faceIndex];
}

std::span<const int> Card::Rules::GetPreDifferentColorCardIndex(int faceIndex) {
    // For an ace the inner call gives kNone, which the outer one turns into an empty span.
    return GetSameValueDifferentColorCardIndex(GetPreSameSuitCardIndex(faceIndex));
}

}  // namespace CardGame
