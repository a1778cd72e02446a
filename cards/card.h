#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "cards/unit.h"

namespace CardGame {

class Pile;

// One physical card. Its index is the face index, suit * 13 + value (0 to 51); two cards of a
// two-deck table share a face index and are told apart by cardID.
class Card : public Unit {
public:
    enum Suit : int { Spade = 0, Heart = 1, Club = 2, Diamond = 3 };
    enum Value : int { VA = 0, V2, V3, V4, V5, V6, V7, V8, V9, V10, VJ, VQ, VK };

    static constexpr int kSuitCount = 4;
    static constexpr int kValueCount = 13;
    static constexpr int kFaceCount = kSuitCount * kValueCount;

    // Translates a localisation key; the card core does not know the localisation system.
    using Translate = std::function<std::string(const std::string& key)>;

    // A new card is face down, not touchable, in no pile and, unless given, has cardID -1.
    explicit Card(int faceIndex);
    Card(Suit suit, Value value);
    Card(Suit suit, Value value, int cardID);

    Suit suit;
    Value value;
    Pile* pile = nullptr;  // not owned; set by whoever moves the card
    int cardID;
    bool beCanTouch = false;
    bool faceUp = false;

    bool CanTouch() const { return beCanTouch; }
    void CanTouch(bool canTouch) { beCanTouch = canTouch; }

    // Hearts and diamonds are red.
    bool IsRed() const { return suit % 2 == 1; }

    // "C_<suit + 1>_<rank letter>", e.g. "C_3_Q" for the queen of clubs and "C_2_X" for the ten
    // of hearts.
    std::string description2() const;
    // "A", "2" ... "10", "Jack", "Queen", "King".
    std::string description3() const;
    // description3, translated for jack, queen and king.
    std::string GetDesc3(const Translate& translate) const;

    // Relations between face indexes. 52 means "no card".
    class Rules {
    public:
        static constexpr int kNone = kFaceCount;

        static int GetNextSameSuitCardIndex(int faceIndex);
        static int GetPreSameSuitCardIndex(int faceIndex);
        // The same value in the two suits of the other colour, (suit + 1) and (suit + 3) mod 4
        // in that order; empty for 52 (or any index outside the faces).
        static std::span<const int> GetSameValueDifferentColorCardIndex(int faceIndex);
        // The two other-colour cards one value lower; empty for an ace.
        static std::span<const int> GetPreDifferentColorCardIndex(int faceIndex);
    };
};

}  // namespace CardGame
