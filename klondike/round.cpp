/*
 * Runs a game as a loop of action, step and re-evaluation. A player action obtains a step from one
 * of the solution finders, Push applies, scores and stores it, and RefreshStatus then searches the
 * table again for the next moves and the new status. That search result serves both the hints and
 * auto-completion, so a change to the cards during play must be followed by a refresh. The clock
 * runs beside this through a timer callback that holds a pointer to the round.
 */
#include "klondike/round.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/timer.h"
#include "klondike/magic_solution.h"
#include "klondike/operations.h"
#include "klondike/win_animation_solution.h"

namespace CardGame::Solitaire {

// m_shuffleSolution is declared before m_random, so it copies the random source before the source
// is moved away. Reordering those members would hand it an emptied function.
Round::Round(GameMode gameMode, std::unique_ptr<Table> table, RandomRange random)
    : m_gameMode(gameMode),
      m_table(std::move(table)),
      m_userAutomaticSolution(gameMode),
      m_shuffleSolution(random),
      m_random(std::move(random)),
      m_scoreRule(gameMode == GameMode::Draw1Card ? ScoreRule::Standard1Card()
                                                  : ScoreRule::Standard3Cards()) {
    if (m_table == nullptr) {
        engine::Log::Error("Round: no table given; the round plays an empty table");
        m_table = std::make_unique<Table>();
    }
    m_scores = m_scoreRule.startedScore();
}

Round::~Round() {
    // The clock callback captures this round and must not outlive it. Without a current engine the
    // timer is left alone.
    if (m_countTimerID != -1 && engine::Engine::HasCurrent()) {
        StopClock();
    }
}

bool Round::Start() {
    if (m_status != Status::Standby) {
        return false;
    }
    // Playing must be set before the refresh, which returns at once in Standby. Time, score and
    // undo stack carry over when a stopped round starts again.
    m_status = Status::Playing;
    Vorn::Timer* timer = engine::Engine::HasCurrent() ? Vorn::Timer::S() : nullptr;
    if (timer != nullptr) {
        m_countTimerID = timer->Post2Update([this](float deltaTime) { m_timePassed += deltaTime; });
    }
    RefreshStatus();
    return true;
}

void Round::StopClock() {
    if (m_countTimerID == -1) {
        return;
    }
    // Through the registry, so that a timer service already torn down is not made again.
    if (Vorn::Timer::TimeItem* item = Vorn::Timer::TimeItem::GetTimeItemByID(m_countTimerID)) {
        item->Cancel();
    }
    m_countTimerID = -1;
}

bool Round::IsRefused(Status status) {
    return status == Status::Standby || status == Status::Autocompleting || status == Status::Win;
}

// The span views m_nextAutoComSteps, which the next refresh replaces, so it must not be kept
// across an action. The status check hides steps that can linger in the vector in other statuses.
std::span<const std::unique_ptr<ComStep>> Round::nextHintSteps() const {
    if (m_status != Status::Playing && m_status != Status::Autocompletable) {
        return {};
    }
    return std::span(m_nextAutoComSteps).first(m_nextHintCount);
}

const SolitaireStep* Round::lastStep() const {
    return m_userSteps.empty() ? nullptr : m_userSteps.back().get();
}

void Round::DoOneStep(SolitaireStep& step, bool forward) {
    // The points depend only on the step's hints, so undoing takes off exactly what applying gave.
    const int points = m_scoreRule.GetMultipleOperationsScore(step.scoreHints);
    if (forward) {
        step.Apply();
        m_scores += points;
    } else {
        step.Revert();
        m_scores -= points;
    }
    ++m_moves;
}

void Round::Push(std::unique_ptr<SolitaireStep> step) {
    DoOneStep(*step, true);
    m_userSteps.push_back(std::move(step));
}

const UserStep* Round::CardClicked(Card& card) {
    if (IsRefused(m_status)) {
        return nullptr;
    }
    std::unique_ptr<UserStep> step = m_userAutomaticSolution.Find(card, *m_table);
    if (step == nullptr) {
        return nullptr;
    }
    if (step->solutionType == UserSolutionType::NoSolution) {
        // The round keeps the refused step alive for the caller's raw pointer, and the next
        // refused tap destroys it.
        m_refusedTap = std::move(step);
        return m_refusedTap.get();
    }
    // Taken before ownership moves to the undo stack. The step itself stays in place, so the
    // pointer holds until that step is undone.
    const UserStep* applied = step.get();
    Push(std::move(step));
    RefreshStatus();
    return applied;
}

bool Round::PileClicked(Pile& pile) {
    if (IsRefused(m_status)) {
        return false;
    }
    std::unique_ptr<UserStep> step = m_userAutomaticSolution.Find(pile, *m_table);
    if (step == nullptr) {
        return false;
    }
    Push(std::move(step));
    RefreshStatus();
    return true;
}

bool Round::GetCardCanBeOperatedManually(const Card& card) const {
    return !IsRefused(m_status) && UserManualSolution::CanBeOperatedManually(card);
}

std::vector<std::unique_ptr<UserStep>> Round::GetCardManualSolutions(Card& card) {
    return UserManualSolution::Find(card, *m_table);
}

bool Round::ApplyStep(std::unique_ptr<SolitaireStep> step) {
    if (step == nullptr || IsRefused(m_status)) {
        return false;
    }
    Push(std::move(step));
    RefreshStatus();
    return true;
}

bool Round::Undo() {
    if (IsRefused(m_status) || m_userSteps.empty()) {
        return false;
    }
    std::unique_ptr<SolitaireStep> step = std::move(m_userSteps.back());
    // The step leaves the stack for good and is destroyed on return, so there is no redo.
    m_userSteps.pop_back();
    DoOneStep(*step, false);
    m_scores += m_scoreRule.undoScore();
    // Reset before the refresh, which may at once count a draw from the restored table.
    m_noSolutionSteps = 0;
    RefreshStatus();
    return true;
}

bool Round::Magic() {
    if (IsRefused(m_status)) {
        return false;
    }
    std::unique_ptr<MagicStep> step = MagicSolution::Find(*m_table);
    if (step == nullptr) {
        return false;
    }
    Push(std::move(step));
    // The wand changed the table, so draws counted earlier no longer show that the game is stuck.
    m_noSolutionSteps = 0;
    RefreshStatus();
    return true;
}

bool Round::Shuffle() {
    if (IsRefused(m_status)) {
        return false;
    }
    std::unique_ptr<ShuffleStep> step = m_shuffleSolution.Find(*m_table);
    if (step == nullptr) {
        return false;
    }
    Push(std::move(step));
    m_noSolutionSteps = 0;
    RefreshStatus();
    return true;
}

// Only the status changes here. The cards move when DoAutoCompleteStep is called, one step per
// call.
bool Round::AutoComplete() {
    if (m_status != Status::Autocompletable) {
        return false;
    }
    m_status = Status::Autocompleting;
    return true;
}

bool Round::DoAutoCompleteStep() {
    if (m_status != Status::Autocompleting || m_nextAutoComSteps.empty()) {
        return false;
    }
    std::unique_ptr<ComStep> step = std::move(m_nextAutoComSteps.front());
    // The other steps were found for the table before this move, so they are dropped and the
    // refresh searches again.
    m_nextAutoComSteps.clear();
    m_nextHintCount = 0;
    Push(std::move(step));
    RefreshStatus();
    return true;
}

int Round::FoundationCardCount() const {
    int count = 0;
    for (const Pile& pile : m_table->foundation.piles) {
        count += pile.Count();
    }
    return count;
}

bool Round::ShowWinAnimation() {
    // Showing the animation empties the foundations, so a second call fails the count and returns
    // false.
    if (m_status != Status::Win || FoundationCardCount() != Table::kCardCount) {
        return false;
    }
    WinAnimationSolution::ShowAnimation(*m_table)->Apply();
    return true;
}

bool Round::EndWinAnimation() {
    if (m_status != Status::Win) {
        return false;
    }
    WinAnimationSolution::EndAnimation(*m_table)->Apply();
    return true;
}

void Round::Stop() {
    m_status = Status::Standby;
    StopClock();
}

void Round::TestWinDirectly() {
    Table& table = *m_table;
    for (Pile& pile : table.tableau.piles) {
        pile.ClearCards();
    }
    for (Pile& pile : table.foundation.piles) {
        pile.ClearCards();
    }
    table.waste.pile.ClearCards();
    table.hand.pile.ClearCards();
    table.animationArea.pile.ClearCards();
    table.shuffleArea.pile.ClearCards();
    for (Card& card : table.cards) {
        // The suit's number is the foundation's index. Cards come in index order, so each
        // foundation is built from ace to king.
        Pile& home = table.foundation.piles[static_cast<size_t>(card.suit)];
        card.faceUp = true;
        card.pile = &home;
        home.AddCard(&card);
    }
    m_status = Status::Win;
    // Keeps a later restart from adding a time bonus to the made-up score.
    m_winScored = true;
    StopClock();
    // The upper bound is excluded, giving 120 to 219 seconds, 200 to 299 moves and 4000 to 4099
    // points.
    m_timePassed = static_cast<float>(120 + m_random(0, 100));
    m_moves = 200 + m_random(0, 100);
    m_scores = 4000 + m_random(0, 100);
}

// The order matters: a win ends the work before any search, the draw counter is updated before it
// is tested for failure, and only a game still alive gets hints and a play status. A Failed round
// can return to play here after an undo, wand or shuffle.
void Round::RefreshStatus() {
    if (m_status == Status::Standby || m_status == Status::Win) {
        return;
    }
    if (FoundationCardCount() == Table::kCardCount) {
        m_status = Status::Win;
        if (!m_winScored) {
            m_scores += m_scoreRule.GetTimeBonus(static_cast<int>(m_timePassed));
            m_winScored = true;
        }
        StopClock();
        return;
    }

    m_nextAutoComSteps = HintSolution::Find(*m_table, m_gameMode);
    m_nextHintCount = 0;
    const ComSteps& steps = m_nextAutoComSteps;

    // A lone draw means no other move was found. The draw's first operation must be an
    // OperationGroup, as the cast is unchecked. It holds two operations per card, so a group of 6
    // adds 3.
    if (steps.size() == 1 && steps.front()->solutionType == ComSolutionType::Draw) {
        const auto& draw = static_cast<const OperationGroup&>(*steps.front()->operations.front());
        m_noSolutionSteps += static_cast<int>(draw.operations().size() / 2);
    } else if (steps.empty()) {
        m_status = Status::Failed;
        // Recycling the waste is no progress, so it leaves the counter as it is, while a real move
        // resets it.
        return;
    } else if (steps.front()->solutionType != ComSolutionType::WasteToHand) {
        m_noSolutionSteps = 0;
    }

    // Fails once the counted draws exceed the stock. With 24 cards left, a count of 24 still plays
    // on and 25 fails; drawing three at a time, the counts 24 and 27 do the same.
    if (m_table->hand.pile.Count() + m_table->waste.pile.Count() < m_noSolutionSteps) {
        m_status = Status::Failed;
        return;
    }

    const ComSolutionType last = steps.back()->solutionType;
    const bool trailingDraw = last == ComSolutionType::Draw || last == ComSolutionType::WasteToHand;
    // Two moves followed by a draw give 2 hints, but a draw that is the only step stays as 1.
    m_nextHintCount = steps.size() < 2 || !trailingDraw ? steps.size() : steps.size() - 1;

    // Going on would set the status back to Autocompletable and halt the running completion.
    if (m_status == Status::Autocompleting) {
        return;
    }
    bool faceDownLeft = false;
    for (const Pile& pile : m_table->tableau.piles) {
        // Face-down cards lie beneath face-up ones, so the bottom card answers for the whole pile.
        faceDownLeft = faceDownLeft || (!pile.Empty() && !pile.cards.front()->faceUp);
    }
    // Drawing one card, the stock may still hold cards; drawing three, hand and waste must both be
    // empty.
    const bool stockDone = m_gameMode == GameMode::Draw1Card ||
                           (m_table->hand.pile.Empty() && m_table->waste.pile.Empty());
    m_status = !faceDownLeft && stockDone ? Status::Autocompletable : Status::Playing;
}

}  // namespace CardGame::Solitaire
