/*
 * Turns dialog and notification values into text by using the number as an index into a constant
 * table. Both public functions go through one bounds-checked helper, so an unknown value still
 * gives readable text instead of a read past the table.
 */
#include "data/defines/ui_names.h"

#include <array>
#include <string_view>

namespace {

// Position is the enumeration value: entry 37 is "MedalRoomDailog", spelled as in the enumeration.
// An entry inserted or moved here without the same change there shifts the names after it. The
// size is written out, so a new name needs it raised as well.
constexpr std::array<std::string_view, 69> kDialogNames = {
    "FlipCardDialog",
    "IAPBundleDialog",
    "DailyGoalDialog",
    "DailyGoalRewardDialog",
    "RateDialog",
    "StatisticsDialog",
    "GameRuleDialog",
    "ScoreRuleDialog",
    "LanguagesDialog",
    "FBRecoverSelectDialog",
    "NameDialog",
    "SpecialWinDialog",
    "ResultDialog",
    "LevelUpDialog",
    "GameOverDialog",
    "StarFlyToBoxDialog",
    "StarChestWarningDialog",
    "StarChestClaimingDialog",
    "CommonAlert",
    "FBRecoverConfirmDialog",
    "DeviceRecoverSelectDialog",
    "DeviceRecoverConfirmDialog",
    "DailySignDialog",
    "CoinShopDialog",
    "FBMessengerInviteDialog",
    "RetainLuckySpinDialog",
    "InGameSpinDialog",
    "RetainChestDialog",
    "LoadingIndicator",
    "NewUpdateDialog",
    "UpdateBonusDialog",
    "NewModeDialog",
    "BackDialog",
    "ResultRewardDialog",
    "TestDialog",
    "TextDialog",
    "GuideDialog",
    "MedalRoomDailog",
    "InGameModeDialog",
    "FullScreenLuckySpinDialog",
    "AutoMarkDialog",
    "GameModeDialog",
    "InGameDailyChallengeDialog",
    "MedalRoomDailogV2",
    "DailyChallengeDateDialog",
    "PauseDialog",
    "SettingDialog",
    "TrophyDialog",
    "MagicWandDialog",
    "ShuffleDialog",
    "BagDialog",
    "StarChest",
    "BagCardFaceDialog",
    "DailyChallenge",
    "CoinShopDialogNoIAP",
    "AutoCompleteNotification",
    "GameOverNotification",
    "CardFaceNewCardCommingDialog",
    "BestScoreDialog",
    "WinRewardDialog",
    "InGameBagDialog",
    "InGameSettingDialog",
    "MoreGameDialog",
    "HomeDialog",
    "GuideSuitDialog",
    "EncourageDialog",
    "StarChestDirectionDialog",
    "AbilityEnquiryDialog",
    "ExitAskDialog",
};

// "GameOverNotification" is entry 2 here and entry 56 among the dialogs, so the text alone does
// not tell which enumeration it came from.
constexpr std::array<std::string_view, 4> kNotificationNames = {
    "DailyChallengeDateNotification",
    "AutoCompleteNotification",
    "GameOverNotification",
    "DailyGoalNotification",
};

// The array size is deduced, so both tables share this code. With 69 names, 68 gives
// "ExitAskDialog", while 69 gives "69" and -1 gives "-1".
template <std::size_t N>
std::string NameText(const std::array<std::string_view, N>& names, int value) {
    if (value < 0 || static_cast<std::size_t>(value) >= names.size()) {
        return std::to_string(value);
    }
    return std::string(names[static_cast<std::size_t>(value)]);
}

}  // namespace

std::string UIDialogNameText(UIDialogName name) {
    return NameText(kDialogNames, static_cast<int>(name));
}

std::string UINotificationNameText(UINotificationName name) {
    return NameText(kNotificationNames, static_cast<int>(name));
}
