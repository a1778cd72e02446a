/*
 * Declares the per-mode statistics and the short history of started deals. Callers report a
 * finished game through AddNewRecord and a started deal through AddLevelRecord, and read results
 * through the two record getters. Those getters load on demand and return references into this
 * object, so they are valid only as long as it lives.
 */
#pragma once

#include <array>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"

// Game statistics per game mode (suit index 0 to 3) under "Record_" keys: the last finished
// game, today's and all-time totals, and the last five built-in deals started per mode.
class Record : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "Record_";
    static constexpr int kModes = 4;
    // Stands for "no best yet" in moves and time. As the largest int it loses to any real value in
    // a minimum, where 0 would win forever.
    static constexpr int kNone = INT_MAX;
    static constexpr std::size_t kMaxLevelRecords = 5;

    // The last game of a mode; each flag tells whether the value before it beat that day's best.
    struct RoundRecord {
        int score = 0;
        bool scoreNew = false;
        int moves = kNone;
        bool movesNew = false;
        int time = kNone;
        bool timeNew = false;
        void Clear() { *this = RoundRecord(); }
    };

    // Bests and sums over many games, used for both the daily and the all-time totals.
    struct TotalRecord {
        int score = 0;
        bool scoreNew = false;
        int moves = kNone;
        bool movesNew = false;
        int time = kNone;
        bool timeNew = false;
        int winCount = 0;
        int playCount = 0;
        int totalTime = 0;
        // Everything but the flags.
        void Clear();
    };

    struct LevelRecord {
        int game_mode = 0;
        int game_id = 0;
    };

    Record();

    // Held in memory only; neither flag is written to the preferences.
    bool waitToComplete = false;
    bool switchToNewDay = false;

    RoundRecord& GetRoundRecord(int suit);
    TotalRecord& GetTotalRecord(bool isHistory, int suit);
    void AddNewRecord(bool aIsWin, int suit, int score, int moves, int time);
    int lastRound() const;
    void lastRound(int value);
    void Reset();
    void OnNewDay() override;
    void StartAGameProcedure() { waitToComplete = true; }
    void CompleteAGameProcedure() {
        waitToComplete = false;
        switchToNewDay = false;
    }
    void AddLevelRecord(int _gameMode, int _game_id);
    bool IsPlayedLevel(int _gameMode, int _game_id) const;

private:
    void AddLevelRecordToMap(const LevelRecord& levelRecord);
    void StoreRound(int suit);
    void StoreTotal(bool isHistory, int suit);
    static std::size_t Mode(int suit);

    // An empty slot means not loaded yet, which differs from a loaded record holding defaults.
    std::array<std::optional<RoundRecord>, kModes> m_roundRecord;
    std::array<std::optional<TotalRecord>, kModes> m_dailyRecord;
    std::array<std::optional<TotalRecord>, kModes> m_historyRecord;
    // Game modes in first-insertion order, each with its records oldest first.
    std::vector<std::pair<int, std::vector<LevelRecord>>> m_levelRecordDic;
};
