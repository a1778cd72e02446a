#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/spider/score_rule.h"
#include "cards/spider/solutions.h"
#include "cards/spider/steps.h"
#include "cards/spider/table.h"

namespace CardGame::Spider {

// Where the player started the magic wand.
enum class EMagicPosition : int { None = 0, Big = 1, Banner = 2, Logo = 3 };

// What the round asks of the world around it. The two clock hooks default to the framework's
// timer (Vorn::Timer::Post2Update and Cancel) while an engine runs, and to nothing headless;
// saveGame is left to the round controller (GameMgr::SaveGame) and does nothing when empty.
struct RoundHooks {
    // Registers a callback run once a frame with the frame's seconds; returns its id, or -1.
    std::function<int(std::function<void(float)>)> postFrameUpdate;
    // Cancels a callback registered by postFrameUpdate.
    std::function<void(int)> cancelFrameUpdate;
    // Asks the round controller to store the round.
    std::function<void(bool force)> saveGame;
};

enum class RoundStatus : int {
    Standby = 0,
    Playing = 1,
    Autocompletable = 2,
    Autocompleting = 3,
    Failed = 4,
    Win = 5,
};

// The saved fields of a round, as its record holds them.
struct SavedRound {
    GameMode m_gameMode = GameMode::OneSuit;
    Table::Deal m_defaultDatas{};
    float m_timePassed = 0;
    int m_moves = 0;
    int m_scores = 0;
    RoundStatus m_status = RoundStatus::Standby;
    std::string m_tableSnapshot;
    std::string m_userStepsSnapshot;
    bool m_isDirty = false;
    bool m_isDie = false;
    std::string m_userExtraData;
    int m_dieNum = 0;
    int m_magicNum = 0;
    int m_hintNum = 0;
    int m_undoNum = 0;
    int magicWandCount = 0;
    bool is_move = false;
    bool is_tap = false;
    int magic_position_logo = 0;
    int magic_position_big = 0;
    int magic_position_banner = 0;

    // The record as one JSON object, fields in declaration order.
    std::string ToJson() const;
    // Reads a record; nullopt (with a logged error) when the text is not a complete record of
    // the right types or its deal is not a permutation of 0..103.
    static std::optional<SavedRound> Parse(std::string_view text);
};

// One Spider game: the table, the undo stack, the status machine, counters, score and clock.
class Round {
public:
    using Status = RoundStatus;
    using UserStepPtr = std::shared_ptr<UserStep>;
    // The longest clock a round keeps (100 days); a saved time beyond it is damaged.
    static constexpr float kMaxTimePassed = 100.0f * 24 * 60 * 60;

    // Standby: no action is accepted until the round is dealt or resumed.
    explicit Round(RoundHooks hooks = {});
    ~Round();
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // Life cycle.
    void InitByRandom(GameMode gameMode);
    // False (round unchanged) when the deal is not a permutation of 0..103.
    bool InitByDatas(const Table::Deal& datas, GameMode gameMode);
    // False (round unchanged, error logged) when the record's snapshot or step list is
    // unreadable or does not lead back to its deal.
    bool InitDataBySavedObj(const SavedRound& savedRound);
    // The saved record, with the snapshot and step list refreshed.
    std::string jsonString();
    void Stop() { m_status = Status::Standby; }
    void Pause() { m_isPausing = true; }
    void Resume() { m_isPausing = false; }

    // Player actions; each answers null, empty or false when refused.
    // The tap's step; a NoSolution step (not applied) names the card to shake.
    UserStepPtr OnCardClick(Card& card);
    // Candidate drops for the dragged card and those above it.
    std::vector<UserStepPtr> OnDrag(Card& card);
    // Applies and stacks the chosen drop.
    UserStepPtr OnDragEnd(UserStepPtr step);
    // Deals the first non-empty stock pile.
    UserStepPtr OnPileClick();
    bool Undo();
    bool CanUndo_RefreshUndoIcon() const;
    std::vector<UserStepPtr> HintMoves();
    void RefreshStatus(bool isUndo);

    // Runs, auto-completion, magic wand and win.
    // The collection of the run(s) the last step completed, made part of that step.
    UserStepPtr CheckCollect();
    bool AutoComplete();
    bool DoAutoCompleteStep();
    // Applies the wand's gathering step; the gathered king, or null.
    Card* CanMagic(EMagicPosition position);
    // Completes the wand: the gathered run goes to the collection and the tableau is repaired.
    UserStepPtr UseMagicTest();
    bool ShowWinAnimation();
    bool EndWinAnimation();
    // Developer win: every card into the collection.
    void Victory();
    std::shared_ptr<OperationGroup> CollectCards(Pile& pile, UserStep& step);
    static int GetFlipCardCount(const SpiderStep& step);

    // Counters and extra info.
    void AddHintNum() { Count(m_hintNum); }
    void AddMagicNum() { Count(m_magicNum); }
    void SetUserExtraInfo(const std::string& key, const std::string& value);
    std::optional<std::string> GetUserExtraInfo(const std::string& key);
    bool IsChallenge();

    std::optional<CardNode> GetCardNode(Card& card) const { return CardNode::Of(card); }
    void DoOneStep(SpiderStep& step, bool forward);
    // The per-frame clock.
    void RefreshOneFrame(float dt);

    Status status() const { return m_status; }
    // Null until the round is dealt or resumed.
    Table* table() const { return m_table.get(); }
    const Table::Deal& defaultDatas() const { return m_defaultDatas; }
    const std::vector<std::shared_ptr<SpiderStep>>& userSteps() const { return m_userSteps; }
    int dieNum() const { return m_dieNum; }
    int magicNum() const { return m_magicNum; }
    int hintNum() const { return m_hintNum; }
    int undoNum() const { return m_undoNum; }
    // Whole seconds of play; the clock stops at kMaxTimePassed.
    int timePassed() const { return static_cast<int>(m_timePassed); }
    int moves() const { return m_moves; }
    // Steps played, undone or completed (a gathered run, the wand's end) since the round was
    // made; what the save after each step watches.
    std::uint64_t changeCount() const { return m_changeCount; }
    int score() const { return m_scores; }
    GameMode gameMode() const { return m_gameMode; }
    bool isDirty() const { return m_isDirty; }
    bool isDie() const { return m_isDie; }

    // Read and raised by the shell.
    int magicWandCount = 0;
    bool is_move = false;
    bool is_tap = false;
    int magic_position_logo = 0;
    int magic_position_big = 0;
    int magic_position_banner = 0;

private:
    // Counters and the score stay within int's range whatever a save held.
    static void Count(int& counter);
    void AddScore(int points);
    void StartClock();
    void StopClock();
    void SetFailed();
    Json& ExtraInfo();
    Pile* FirstEmptyCollectionPile() const;
    static const ScoreRule& RuleFor(GameMode gameMode);

    RoundHooks m_hooks;
    GameMode m_gameMode = GameMode::OneSuit;
    Table::Deal m_defaultDatas{};
    float m_timePassed = 0;
    std::uint64_t m_changeCount = 0;
    int m_moves = 0;
    int m_scores = 0;
    Status m_status = Status::Standby;
    bool m_isDirty = false;
    bool m_isDie = false;
    std::string m_userExtraData;
    int m_dieNum = 0;
    int m_magicNum = 0;
    int m_hintNum = 0;
    int m_undoNum = 0;
    std::unique_ptr<Table> m_table;
    std::vector<std::shared_ptr<SpiderStep>> m_userSteps;  // newest last
    std::optional<Json> m_userExtraInfo;
    SpiderSolutions m_solutions;
    const ScoreRule* m_scoreRule = &ScoreRule::StandardSingleSuit();
    int m_countTimerID = -1;
    bool m_isPausing = false;
    bool m_isPreparing = false;
};

}  // namespace CardGame::Spider
