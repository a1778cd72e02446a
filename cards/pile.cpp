/*
 * Writes a pile's cards as one line of text for storage or comparison; an empty pile gives an
 * empty string.
 */
#include "cards/pile.h"

namespace CardGame {

std::string Pile::Serialize() const {
    std::string text;
    for (const Card* card : cards) {
        if (!text.empty()) {
            text += ',';
        }
        text += card->faceUp ? '1' : '0';
        text += '-';
        text += card->beCanTouch ? '1' : '0';
        text += '-';
        text += std::to_string(card->cardID);
    }
    return text;
}

}  // namespace CardGame
