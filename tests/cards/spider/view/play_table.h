#pragma once

#include "cards/spider/table.h"
#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider::testing {

// A table to play on: the five of hearts on column 0 can go onto the sixes of columns 1 and 2,
// column 3 holds a run of spades, the two of hearts on column 7 can go onto the three on
// column 8; the caller lays out column 9 and the stock.
inline TableBuilder LayOutPlayTable(Table& table) {
    TableBuilder builder(table);
    builder.Tableau(0, "dKS 5H")
        .Tableau(1, "dKS 6H")
        .Tableau(2, "dKS 6H")
        .Tableau(3, "dKH 9S 8S 7S")
        .Tableau(4, "dQH 2S")
        .Tableau(5, "dQH 3S")
        .Tableau(6, "dQH 4S")
        .Tableau(7, "dQS 2H")
        .Tableau(8, "dQS 3H");
    return builder;
}

// A table where tapping the lone ace of spades on column 1 completes the spade run of column 0;
// no column is empty and every card lies in a pile.
inline void LayOutRunOneAceShort(Table& table) {
    TableBuilder(table)
        .Tableau(0, "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S")
        .Tableau(1, "dQH AS")
        .Tableau(2, "dKH 9H")
        .Tableau(3, "d5H 6S")
        .Tableau(4, "d5H 6S")
        .Tableau(5, "d7H 8S")
        .Tableau(6, "d7H 8S")
        .Tableau(7, "d9H TS")
        .Tableau(8, "d9H TS")
        .Tableau(9, "dJH QS")
        .RestUnder(3);
}

// Two runs short of a two-suit win: six runs collected, the spades and the hearts each laid
// out king to two on columns 0 and 2 with their aces alone on columns 1 and 3.
inline void LayOutNearlyWonTable(Table& table) {
    TableBuilder(table)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Heart)
        .Collected(Card::Suit::Heart)
        .Collected(Card::Suit::Heart)
        .Tableau(0, "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S")
        .Tableau(1, "AS")
        .Tableau(2, "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H")
        .Tableau(3, "AH");
}

}  // namespace CardGame::Spider::testing
