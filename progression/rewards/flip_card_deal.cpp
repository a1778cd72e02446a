/*
 * Turns the number of claims today into a row of value levels and then into coins.
 */
#include "progression/rewards/flip_card_deal.h"

#include "data/blocks/data_mgr.h"
#include "services/adinfo/ad_info.h"

const FlipCardDeal::Row& FlipCardDeal::LevelsOf(int todayClaims) {
    // The second modulo keeps the row in 0 to 2 even for a negative count: 4 gives 1, and -1 gives
    // 2.
    const int row = ((todayClaims % kRowCount) + kRowCount) % kRowCount;
    return kAdRewardOrderDefine[static_cast<std::size_t>(row)];
}

FlipCardDeal::Row FlipCardDeal::CoinsOf(int todayClaims) {
    Row coins{};
    const Row& levels = LevelsOf(todayClaims);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // Row 0, {4, 0, 2, 1, 3}, becomes {125, 25, 75, 50, 100}.
        coins[i] = kAdRewardValueDefine[static_cast<std::size_t>(levels[i])];
    }
    return coins;
}

int FlipCardDeal::TodayClaims() {
    return DataMgr::S().adInfo().todayFlipCardCount();
}
