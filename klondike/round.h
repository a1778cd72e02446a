#pragma once

#include <memory>
#include <span>
#include <vector>

#include "klondike/com_solution.h"
#include "klondike/random_range.h"
#include "klondike/score_rule.h"
#include "klondike/shuffle_solution.h"
#include "klondike/steps.h"
#include "klondike/table.h"
#include "klondike/user_solution.h"

namespace CardGame::Solitaire {

// One game of Klondike in play: accepts the player's actions, applies and scores their steps,
// keeps the undo stack and, after every change, works out whether the game is won, failed,
// ready for auto-completion or still in play.
//
// Standby, Autocompleting and Win refuse the player's actions. Failed is not final: the player
// may still tap, drag, undo, use the magic wand or shuffle. Win is final for play.
class Round {
public:
    enum class Status : int {
        Standby = 0,
        Playing = 1,
        Autocompletable = 2,
        Autocompleting = 3,
        Failed = 4,
        Win = 5
    };

    // A round in Standby over the table (made by Table::Deal). A missing table is logged and
    // replaced by an empty one. `random` draws for the shuffle and the developer win (the
    // engine's source by default).
    Round(GameMode gameMode, std::unique_ptr<Table> table, RandomRange random = EngineRandomRange);
    // Cancels a running clock.
    ~Round();
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // Leaves Standby for play, starts the clock (a per-frame callback of the framework timer
    // adding the game-time delta; none without a running engine) and works out the status;
    // false when not in Standby.
    bool Start();

    Status status() const { return m_status; }
    GameMode gameMode() const { return m_gameMode; }
    Table& table() { return *m_table; }
    const Table& table() const { return *m_table; }
    float timePassed() const { return m_timePassed; }
    int moves() const { return m_moves; }
    int scores() const { return m_scores; }
    // The cards that draw-only refreshes would have turned since the counter was last reset.
    int noSolutionSteps() const { return m_noSolutionSteps; }

    // The hints of the last refresh in Playing and Autocompletable (a trailing draw is left out
    // while other moves exist); empty in any other status.
    std::span<const std::unique_ptr<ComStep>> nextHintSteps() const;
    // The newest step of the undo stack; null when the stack is empty.
    const SolitaireStep* lastStep() const;

    // A tap on a card. Null when refused or when the tap means nothing; a NoSolution step, not
    // applied, when the card cannot move (valid until the next tap); else the applied step, as
    // pushed on the undo stack.
    const UserStep* CardClicked(Card& card);
    // A tap on a pile: only the empty hand recycles the waste.
    bool PileClicked(Pile& pile);
    bool GetCardCanBeOperatedManually(const Card& card) const;
    // Every legal drop of a dragged card; none is applied.
    std::vector<std::unique_ptr<UserStep>> GetCardManualSolutions(Card& card);
    // Applies a chosen drop. Refused (false) when null or in Standby, Autocompleting or Win.
    bool ApplyStep(std::unique_ptr<SolitaireStep> step);
    // Reverts the newest step: it counts as a move and takes the step's points off.
    bool Undo();
    bool Magic();
    bool Shuffle();
    // Autocompletable to Autocompleting.
    bool AutoComplete();
    // Plays the first step of the last search; only while Autocompleting.
    bool DoAutoCompleteStep();
    // The win-animation steps: only in Win, not pushed, counted or scored. ShowWinAnimation also
    // needs the four full foundations.
    bool ShowWinAnimation();
    bool EndWinAnimation();
    // Back to Standby; the clock stops.
    void Stop();
    // Developer action: every card on its suit's foundation, Win, and randomised counters.
    void TestWinDirectly();

private:
    static bool IsRefused(Status status);

    void DoOneStep(SolitaireStep& step, bool forward);
    // Applies the step forward and pushes it on the undo stack.
    void Push(std::unique_ptr<SolitaireStep> step);
    void RefreshStatus();
    int FoundationCardCount() const;
    void StopClock();

    GameMode m_gameMode;
    float m_timePassed = 0;
    int m_moves = 0;
    int m_scores = 0;
    int m_noSolutionSteps = 0;
    Status m_status = Status::Standby;
    std::unique_ptr<Table> m_table;
    std::vector<std::unique_ptr<SolitaireStep>> m_userSteps;
    ComSteps m_nextAutoComSteps;
    // The first m_nextHintCount entries of m_nextAutoComSteps are the hint list.
    size_t m_nextHintCount = 0;
    // Set once the win is scored, so that a won round started again is not paid twice.
    bool m_winScored = false;
    // The framework timer's id of the running clock, -1 when none runs.
    int m_countTimerID = -1;
    std::unique_ptr<UserStep> m_refusedTap;
    UserAutomaticSolution m_userAutomaticSolution;
    ShuffleSolution m_shuffleSolution;
    RandomRange m_random;
    ScoreRule m_scoreRule;
};

}  // namespace CardGame::Solitaire
