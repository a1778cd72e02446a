#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/setting.h"
#include "cards/spider/table.h"
#include "framework/singleton.h"

namespace CardGame {

// Only Easy and Standard have deal lists.
enum class Difficulty : int { Easy = 0, Standard = 1, Hard = 2, Expert = 3 };

// The card game's settings and its built-in Spider deals, read from the "datas/spider/" bundles.
class DataMgr : public Vorn::TSingleton<DataMgr> {
public:
    static constexpr int kGameModeCount = 4;
    static constexpr int kDifficultyListCount = 2;

    // One built-in deal: a seed, or a ready deal for the tutorial.
    class BuiltinRound {
    public:
        // The deal; generated from randomSeed on the first read when none is stored.
        const Spider::Table::Deal& datas();
        void set_datas(const Spider::Table::Deal& deal) { m_datas = deal; }

        std::optional<Spider::GameMode> sGameMode;  // never set
        Difficulty difficulty = Difficulty::Easy;
        int steps = 0;
        int32_t randomSeed = 0;
        // "Easy", "Standard", "newplayer" or "Round1".
        std::string gameFile;
        // Position in its list, from 0.
        int gameId = 0;

    private:
        std::optional<Spider::Table::Deal> m_datas;
    };
    using RoundList = std::vector<BuiltinRound>;

    void OnSingletonInit() override;
    void PreloadDefines();
    void PreloadGuideLevelData();
    void PreloadSpiderDatas();

    // The live lists.
    RoundList& GetBuiltinSpiderRounds(Difficulty difficulty, Spider::GameMode gameMode);
    RoundList& GetSpiderNewPlayerRounds() { return m_SpiderNewPlayerRounds; }
    RoundList& GetSpiderGuideRounds() { return m_SpiderGuideRounds; }

    // The daily challenge: the seed whose decimal text is the texts of year, month and day one
    // after another (2026-1-5 gives 202615). A date whose digits do not fit in 32 bits gives
    // seed 0, with a logged error.
    static BuiltinRound GetSpiderChallangeRound(int year, int month, int day);

    // A comma-separated seed list; empty entries are skipped, unreadable ones skipped with a
    // warning. gameId counts the entries read.
    static RoundList ParseSeedList(std::string_view text, const std::string& gameFile);
    // Tutorial deals, one line of 104 comma-separated card indexes each; a line that is not a
    // permutation of 0 to 103 is skipped with a warning.
    static RoundList ParseGuideRounds(std::string_view text);

    Setting& settings() { return m_settings; }

    RoundList m_SpiderGuideRounds;
    std::array<std::array<RoundList, kDifficultyListCount>, kGameModeCount> m_SpiderRounds;
    RoundList m_SpiderNewPlayerRounds;

private:
    Setting m_settings;
};

}  // namespace CardGame
