/*
 * Defines the numbers that identify messages, one enumeration per group, and the functions that
 * give their names. Within each enumeration the values run up by one from BEGIN without gaps, and
 * the name tables in messages.cpp depend on that: a value added or moved here needs the same
 * change there.
 */
#pragma once

#include <string>

// Message ids of the event bus, in separate blocks of a thousand.

enum class UICommonMessage {
    BEGIN = 1000,
    HomeSpinButtonWillAppear = 1001,
    HomeSpinButtonWillDisappear = 1002,
    GameSpinButtonWillAppear = 1003,
    GameSpinButtonWillDisappear = 1004,
    RefreshCoins = 1005,
    RefreshUIDailyChallenge = 1006,
    FlyThemeItem = 1007,
    StartFlyThemeItem = 1008,
    ClearDeQueue = 1009,
    RefreshExp = 1010,
    RefreshSettingNewTag = 1011,
    StarChestClose = 1012,
    GameToolBarShow = 1013,
    GameToolBarHide = 1014,
    TopBarShow = 1015,
    TopBarHide = 1016,
    CloseTokensFlyEffect = 1017,
    HomePageHide = 1018,
    AutoOrFailNotifationOpen = 1019,
    SkipWinAnim = 1020,
    RefreshMonthUIDailyChallenge = 1021,
    // One past the last message, so it moves up when a message is added; MessageName still answers
    // "END" for it.
    END = 1022,
};

// This block has no END marker: its last value is a message itself.
enum class UIPageMessage {
    BEGIN = 2000,
    UIDialogDidShow = 2001,
    UIDialogDidHide = 2002,
    ShowAndHideGameToolBar = 2003,
    PageEnterStart = 2004,
    PageEnterEnd = 2005,
    PageExitStart = 2006,
    PageExitEnd = 2007,
};

enum class GameMessage {
    BEGIN = 3000,
    StartNewGame = 3001,
    ResumeGame = 3002,
};

enum class DatasChangedMessage {
    BEGIN = 4000,
    RefreshName = 4001,
    RefreshDailyGoalsProcess = 4002,
    RefreshTheme = 4003,
    RefreshSettings = 4004,
    RefreshTaskProcess = 4005,
    RefreshStarBoxProgress = 4006,
    END = 4007,
};

// The enumeration name of a message id ("RefreshTheme"); the number for a value outside the
// enumeration.
std::string MessageName(UICommonMessage message);
std::string MessageName(UIPageMessage message);
std::string MessageName(GameMessage message);
std::string MessageName(DatasChangedMessage message);
