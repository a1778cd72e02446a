#pragma once

#include <array>

// The flip card's deals: five coin values by value level, and three rows of levels by dealing
// position; today's claim count picks the row (modulo 3).
class FlipCardDeal {
public:
    static constexpr int kCardCount = 5;
    static constexpr int kRowCount = 3;

    using Row = std::array<int, kCardCount>;

    static constexpr Row kAdRewardValueDefine{25, 50, 75, 100, 125};
    static constexpr std::array<Row, kRowCount> kAdRewardOrderDefine{{
        {4, 0, 2, 1, 3},
        {2, 0, 1, 0, 1},
        {2, 0, 0, 0, 1},
    }};

    // The value levels of the deal for this many claims today.
    static const Row& LevelsOf(int todayClaims);
    // The coins of that deal, by dealing position.
    static Row CoinsOf(int todayClaims);
    // Today's deal from the stored count.
    static int TodayClaims();
};
