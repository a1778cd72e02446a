#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/setting.h"
#include "cards/spider/table.h"
#include "cards/themes/card_game_defines.h"
#include "engine/core/object.h"
#include "framework/singleton.h"

namespace CardGame {

// Only Easy and Standard have deal lists.
enum class Difficulty : int { Easy = 0, Standard = 1, Hard = 2, Expert = 3 };

// The card game's theme definitions with the player's current choice of each kind, its settings
// and its built-in Spider deals, read from the "datas/spider/" bundles.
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

    static constexpr int kCardFaceCount = 52;
    static constexpr const char* kDefinesPrefab = "CardGameDefines";

    // Null when the definitions could not be loaded.
    CardGameDefines* cardGameDefines() const { return m_defines.get(); }

    // The position of the theme with that id in the definitions array of its type, or -1.
    int GetIndexOfThemeItemId(Theme::Type type, const std::string& id) const;

    // Card faces by face index 0 to 51; null outside that range or for a theme index outside
    // the card-face array. The other getters give null for an index outside their array.
    void SetUsingCardFaceThemeIndex(int cardIndex, int themeIndex);
    CardFaceTheme* GetUsingCardFaceTheme(int cardIndex) const;
    void SetUsingCardBackThemeIndex(int index) { m_cardBackThemeIndex = index; }
    void SetUsingTableThemeIndex(int index) { m_tableThemeIndex = index; }
    void SetUsingEffectThemeIndex(int index) { m_effectThemeIndex = index; }
    CardBackTheme* GetUsingCardBackTheme() const;
    TableTheme* GetUsingTableTheme() const;
    EffectTheme* GetUsingEffectTheme() const;

    // The enabled win animations; nothing for none set.
    void SetUsingAnimationThemeIndexes(std::optional<std::vector<int>> indexes) {
        m_animationThemeIndexes = std::move(indexes);
    }
    void SetSpecifiedAnimationIndex(int index) { m_specifiedAnimationIndex = index; }
    // The specified theme when its index is in range; else the first without an enabled list;
    // else a uniformly random entry of the list (null for an empty list or an entry out of range).
    AnimationTheme* GetUsingAnimationTheme() const;

    // Built-in table pictures, handed over by the game defines.
    engine::Ref<DefaultResources> defaultResources;

    RoundList m_SpiderGuideRounds;
    std::array<std::array<RoundList, kDifficultyListCount>, kGameModeCount> m_SpiderRounds;
    RoundList m_SpiderNewPlayerRounds;

private:
    Setting m_settings;
    engine::Ref<CardGameDefines> m_defines;
    std::array<int, kCardFaceCount> m_cardFaceThemeIndexes{};
    int m_cardBackThemeIndex = 0;
    int m_tableThemeIndex = 0;
    int m_effectThemeIndex = 0;
    std::optional<std::vector<int>> m_animationThemeIndexes;
    int m_specifiedAnimationIndex = 0;
};

}  // namespace CardGame
