#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "engine/json/json.h"

// The adaptive difficulty: explicit tiers ("ExplicitDifficulty" of "datas/game"), each with a
// skill progress from 0 to 1 and a level into its implicit difficulties ("ImplicitDifficulty"),
// stored per tier under "Difficulty_" keys.
class Difficulty : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "Difficulty_";

    class ExplicitDifficulty {
    public:
        // One table row; integers through the typed getters, so a float is truncated.
        static ExplicitDifficulty FromRow(const engine::Json& row);

        int index = 0;
        std::optional<std::string> name;
        int winExp = 0;
        int combExp = 0;
        int defaultExp = 0;
        int startLevel = 0;
        std::vector<int> allImplicitDifficultyIds;
        std::vector<int> randomImplicitDifficultyIds;
        std::vector<int> randomImplicitDifficultyWeights;
        float increasedProgress = 0;

        float progress() const;
        void progress(float value);
        // Capped at the last implicit difficulty.
        int level() const;
        // Kept inside the implicit difficulties; marks whether the next deal is random.
        void level(int value);
        bool lastDealIsWin() const;
        void lastDealIsWin(bool value);
        void nextDealUseRandom(bool value);

        void Win(bool tooDifficult);
        void Lose();

    private:
        std::string Key(const char* name) const;
        void AddProgress(int exp);
    };

    struct ImplicitDifficulty {
        static ImplicitDifficulty FromRow(const engine::Json& row);
        int id = 0;
        int level = 0;
        int subIndex = 0;
        int gameModeIndex = 0;
        int winDealProbs = 0;
    };

    // The rows of a table text; empty for a text that is not a JSON array.
    template <class Row>
    static std::vector<Row> ParseTable(std::string_view json);

    std::vector<ExplicitDifficulty>& explicitDifficulties();
    std::vector<ImplicitDifficulty>& implicitDifficulties();
    // The first tier still below full progress or that gained progress this run.
    ExplicitDifficulty* GetUnlockingExplicitDifficulty();
    static ExplicitDifficulty* FindUnlocking(std::vector<ExplicitDifficulty>& tiers);

private:
    std::optional<std::vector<ExplicitDifficulty>> m_explicitDifficulties;
    std::optional<std::vector<ImplicitDifficulty>> m_implicitDifficulties;
};
