#pragma once

#include <array>
#include <span>

// The lucky-spin wheel's five prizes, their weight rows and the stored claim count that picks
// the row: every claim moves to the next row, 0, 1, 2, 3 and round again.
class LuckySpinPrizes {
public:
    static constexpr const char* kClaimCountKey = "VideoLuckySpinClaimCount";
    static constexpr int kSegmentCount = 5;
    static constexpr int kRowCount = 4;

    using Row = std::array<int, kSegmentCount>;

    static constexpr Row kBonusNum{200, 175, 150, 125, 110};
    static constexpr std::array<Row, kRowCount> kWeights{{
        {1, 1, 1, 2, 0},
        {0, 1, 1, 3, 0},
        {0, 0, 1, 3, 1},
        {0, 0, 1, 2, 2},
    }};

    // The stored claim count; one outside 0..3 is first written back as 0.
    static int ClaimCount();
    static void RaiseClaimCount();
    static const Row& WeightsOf(int claimCount);

    // A segment drawn by weight from the engine's random source.
    static int Draw(std::span<const int> weights);

    // Picture 0 (the large coins) above 150, else picture 1.
    static int CoinPicture(int amount) { return amount > 150 ? 0 : 1; }
};
