#pragma once

#include <cstdint>
#include <vector>

#include "cards/spider/table.h"

namespace SpiderSolver {

using CardGame::Spider::GameMode;
using CardGame::Spider::Table;

// One action: `count` cards from the top of tableau pile `from` onto pile `to`, or a stock deal
// when `from` is kDeal.
struct Move {
    static constexpr int8_t kDeal = -1;
    int8_t from = kDeal;
    int8_t count = 0;
    int8_t to = 0;
    bool operator==(const Move&) const = default;
};

enum class Verdict {
    Easy,       // won by always playing the game's first hint (the stock when there is none)
    Winnable,   // the search found a win, replayed and checked by the rules engine
    Exhausted,  // every position the search considers was tried without a win
    OutOfBudget,
};

const char* VerdictName(Verdict verdict);

struct Proof {
    Verdict verdict = Verdict::OutOfBudget;
    std::vector<Move> moves;  // the win, when the search found one
    uint64_t positions = 0;   // positions the search stored
};

// Plays the game's first hint every time through a real round; true when that wins.
bool WinsByFirstHint(const Table::Deal& deal, GameMode gameMode);

// Best-first search over a compact copy of the table, with a transposition table on a hash of
// the position whose piles are taken in sorted order. Moves that lift a card off its own
// same-suit successor are not tried. Stops after `positionBudget` stored positions.
Proof Search(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget);

// Replays moves through a real round; true when every move is accepted and all 104 cards end in
// the collection.
bool ReplayWins(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves);

// First hint play, then the search; a found win is only reported once the replay confirms it.
Proof Prove(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget);

}  // namespace SpiderSolver
