/*
 * Keeps the claim count that selects a weight row, and draws a segment from the weights it is
 * given. Reading the count can also write it.
 */
#include "progression/rewards/lucky_spin_prizes.h"

#include "data/prefs/player_prefs_mgr.h"
#include "framework/log.h"
#include "framework/utils.h"

int LuckySpinPrizes::ClaimCount() {
    const int count = PlayerPrefsMgr::GetInt(kClaimCountKey, 0);
    if (count >= 0 && count < kRowCount) {
        return count;
    }
    if (count < 0) {
        Vorn::Log::e("LuckySpinPrizes: stored claim count {0} is negative; starting over", count);
    }
    PlayerPrefsMgr::SetInt(kClaimCountKey, 0, true);
    return 0;
}

// At 3 this stores 4, which the next ClaimCount finds out of range and resets to 0 without a log
// line.
void LuckySpinPrizes::RaiseClaimCount() {
    PlayerPrefsMgr::SetInt(kClaimCountKey, ClaimCount() + 1, true);
}

const LuckySpinPrizes::Row& LuckySpinPrizes::WeightsOf(int claimCount) {
    return kWeights[static_cast<std::size_t>(claimCount >= 0 && claimCount < kRowCount ? claimCount
                                                                                       : 0)];
}

int LuckySpinPrizes::Draw(std::span<const int> weights) {
    return Utils::RandomIndex(weights);
}
