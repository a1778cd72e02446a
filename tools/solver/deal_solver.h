#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/spider/table.h"

namespace SpiderSolver {

using CardGame::Spider::GameMode;
using CardGame::Spider::Table;
using Clock = std::chrono::steady_clock;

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
    Easy,       // won by the first hint, or by a shallow search with few burying moves
    Winnable,   // the search found a win, replayed and checked by the rules engine
    Exhausted,  // the complete search ran dry: the deal cannot be won
    OutOfBudget,
};

const char* VerdictName(Verdict verdict);

struct Proof {
    Verdict verdict = Verdict::OutOfBudget;
    std::vector<Move> moves;  // the win, when the search found one
    uint64_t positions = 0;   // positions the search stored
    int buryingMoves = 0;     // see BuryingMoves
    bool firstHint = false;   // won by always playing the game's first hint
};

// How deals are graded. A deal is easy when the first hint wins it, or when a search of
// `easyPositions` positions finds a win with at most `easyBuryingMoves` burying moves; otherwise
// a search of `positions` positions looks for a win.
struct Grading {
    uint64_t easyPositions = 0;
    int easyBuryingMoves = 0;
    uint64_t positions = 0;
    double seconds = 0;  // a time limit per deal besides the budgets, when above zero
};

// The grading the built-in lists were made with.
Grading DefaultGrading(GameMode gameMode);

// Plays the game's first hint every time through a real round; true when that wins.
bool WinsByFirstHint(const Table::Deal& deal, GameMode gameMode);

// Best-first search over a compact copy of the table, keyed exactly: the piles are told apart by
// the stock cards they will receive until the stock is gone, and taken as a set afterwards.
// A first pass leaves out moves that rarely help (lifting a run off its own successor, moving a
// run off one card of the right value onto another of another suit, spreading to more than one
// empty pile); when it runs dry having left some out, a complete pass follows, so Exhausted
// proves the deal unwinnable. Stops after `positionBudget` stored positions, or at the deadline.
Proof Search(const Table::Deal& deal, GameMode gameMode, uint64_t positionBudget,
             std::optional<Clock::time_point> deadline = std::nullopt);

// Moves of a win that join cards to a card of another suit on a pile that still hides
// face-down cards: the moves a player feels as burying a card. Counting stops at a move that
// cannot be played.
int BuryingMoves(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves);

// Replays moves through a real round; true when every move is accepted and all 104 cards end in
// the collection.
bool ReplayWins(const Table::Deal& deal, GameMode gameMode, const std::vector<Move>& moves);

// Moves as text, three characters a move (from pile digit, count as a letter from 'a', to pile
// digit) and 'd' for a stock deal; nullopt for text that is not such a list.
std::string MovesText(const std::vector<Move>& moves);
std::optional<std::vector<Move>> MovesFromText(std::string_view text);

// Grades a deal; a win found by a search is only reported once the replay through a real round
// confirms it.
Proof Prove(const Table::Deal& deal, GameMode gameMode, const Grading& grading);

}  // namespace SpiderSolver
