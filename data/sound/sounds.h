#pragma once

// The game's short sounds, by kind: UI sounds, table sounds and effect sounds.

enum class BasicSound { Tap = 0, OpenDialog = 1, CloseDialog = 2 };

enum class GameSound {
    DealCards = 0,
    Move = 1,
    Error = 2,
    Hint = 3,
    CollectionComb1 = 4,
    CollectionComb2 = 5,
    CollectionComb3 = 6,
    CollectionComb4 = 7,
    CollectionComb5 = 8,
    CollectionComb6 = 9,
    CollectionComb7 = 10,
    CollectionComb8 = 11,
    CollectionComb9 = 12,
    CollectionComb10 = 13,
    WinAnimation = 14,
    DealCards2 = 15,
    Collection = 16,
};

enum class EffectSound {
    None = 0,
    AddCoin = 1,
    AddExp = 2,
    AddDailyGoalExp = 3,
    DealADCards = 4,
    FlipADCard = 5,
    KnockSeal = 6,
    LevelUp = 7,
    OpenStarChest = 8,
    GameResult = 9,
    OpenResultChest = 10,
    OpenDailyGoalsChest = 11,
    ShowDailySigned = 12,
    SpinLoop = 13,
    SpinStop = 14,
    ReduceCoin = 15,
    MagicWand = 16,
    FillRCB = 17,
};

// The bundle that holds the sound clips, one data asset of WAV bytes per clip.
inline constexpr const char* kSoundBundleName = "sounds";
