/*
 * Gives each kind of UI element its own scoped enumeration, whose values serve as keys of the
 * game-defines records. The numbers are written out because two of the enumerations also index
 * text tables, where value and position must agree. The same name may occur in several
 * enumerations with different numbers, and the scoping keeps the compiler from mixing them.
 */
#pragma once

#include <string>

// The names by which the UI manager opens its dialogs, notifications, effects, pages, global
// controls and component templates; the game defines map each to an object template.

enum class UIPageName { HomePage = 0, GamePage = 1 };

// Indexes the notification table in ui_names.cpp, so the values must run from 0 without gaps and
// change together with it.
enum class UINotificationName {
    DailyChallengeDateNotification = 0,
    AutoCompleteNotification = 1,
    GameOverNotification = 2,
    DailyGoalNotification = 3,
};

// Effects have no text table; the value serves as the key that GetUIEffect compares with its
// records.
enum class UIEffectName {
    TokensFlyEffect = 0,
    NotificationEffect = 1,
    NotificationBgEffect = 2,
    MagicWandEffect = 3,
    GuideEffect = 4,
};

// The device-recover dialogs appear here as 2 and 3 and among the dialogs as 20 and 21. Each pair
// is looked up in its own kind of record, so one does not stand in for the other.
enum class UIGlobalControlName {
    ControlBlock = 0,
    ADBreak = 1,
    DeviceRecoverSelectDialog = 2,
    DeviceRecoverConfirmDialog = 3,
    PausePanel = 4,
    PauseIOSPanel = 5,
    SceneTransition = 6,
    PausePanelV2 = 7,
};

// StarChest is 0 here but 51 as a dialog.
enum class UIComponentName { StarChest = 0, MoreGameCell = 1 };

// Indexes the dialog table in ui_names.cpp. A new dialog goes at the end with the next number, 69,
// and its name goes at the end of that table; renumbering would also break records that hold the
// old value.
enum class UIDialogName {
    FlipCardDialog = 0,
    IAPBundleDialog = 1,
    DailyGoalDialog = 2,
    DailyGoalRewardDialog = 3,
    RateDialog = 4,
    StatisticsDialog = 5,
    GameRuleDialog = 6,
    ScoreRuleDialog = 7,
    LanguagesDialog = 8,
    FBRecoverSelectDialog = 9,
    NameDialog = 10,
    SpecialWinDialog = 11,
    ResultDialog = 12,
    LevelUpDialog = 13,
    GameOverDialog = 14,
    StarFlyToBoxDialog = 15,
    StarChestWarningDialog = 16,
    StarChestClaimingDialog = 17,
    CommonAlert = 18,
    FBRecoverConfirmDialog = 19,
    DeviceRecoverSelectDialog = 20,
    DeviceRecoverConfirmDialog = 21,
    DailySignDialog = 22,
    CoinShopDialog = 23,
    FBMessengerInviteDialog = 24,
    RetainLuckySpinDialog = 25,
    InGameSpinDialog = 26,
    RetainChestDialog = 27,
    LoadingIndicator = 28,
    NewUpdateDialog = 29,
    UpdateBonusDialog = 30,
    NewModeDialog = 31,
    BackDialog = 32,
    ResultRewardDialog = 33,
    TestDialog = 34,
    TextDialog = 35,
    GuideDialog = 36,
    MedalRoomDailog = 37,
    InGameModeDialog = 38,
    FullScreenLuckySpinDialog = 39,
    AutoMarkDialog = 40,
    GameModeDialog = 41,
    InGameDailyChallengeDialog = 42,
    MedalRoomDailogV2 = 43,
    DailyChallengeDateDialog = 44,
    PauseDialog = 45,
    SettingDialog = 46,
    TrophyDialog = 47,
    MagicWandDialog = 48,
    ShuffleDialog = 49,
    BagDialog = 50,
    StarChest = 51,
    BagCardFaceDialog = 52,
    DailyChallenge = 53,
    CoinShopDialogNoIAP = 54,
    AutoCompleteNotification = 55,
    GameOverNotification = 56,
    CardFaceNewCardCommingDialog = 57,
    BestScoreDialog = 58,
    WinRewardDialog = 59,
    InGameBagDialog = 60,
    InGameSettingDialog = 61,
    MoreGameDialog = 62,
    HomeDialog = 63,
    GuideSuitDialog = 64,
    EncourageDialog = 65,
    StarChestDirectionDialog = 66,
    AbilityEnquiryDialog = 67,
    ExitAskDialog = 68,
};

// The enumeration name of a dialog ("LanguagesDialog"); the number for a value outside it.
std::string UIDialogNameText(UIDialogName name);
// The enumeration name of a notification ("GameOverNotification"); the number outside it.
std::string UINotificationNameText(UINotificationName name);
