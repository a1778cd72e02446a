#include "data/defines/ui_names.h"

#include <array>
#include <string_view>

namespace {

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

}  // namespace

std::string UIDialogNameText(UIDialogName name) {
    const auto index = static_cast<size_t>(name);
    if (static_cast<int>(name) < 0 || index >= kDialogNames.size()) {
        return std::to_string(static_cast<int>(name));
    }
    return std::string(kDialogNames[index]);
}
