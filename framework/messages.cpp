/*
 * Turns message ids into text through one table per enumeration. Each MessageName overload passes
 * its table and the first id of its block to NameIn, which uses the distance from that id as the
 * table index.
 */
#include "framework/messages.h"

#include <array>
#include <string_view>

namespace {

// For example, 4003 with first 4000 gives index 3, "RefreshTheme"; 4008 gives index 8, past that
// table's end, and comes back as "4008".
template <class Enum, std::size_t N>
std::string NameIn(const std::array<std::string_view, N>& names, Enum message, int first) {
    const int value = static_cast<int>(message);
    const int index = value - first;
    if (index >= 0 && index < static_cast<int>(N)) {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(value);
}

// The order must follow the enumeration without gaps, since only the position ties a name to its
// id. A new message needs its entry here and a larger size; a size raised without an entry would
// leave an empty name.
constexpr std::array<std::string_view, 23> kUICommonNames = {
    "BEGIN",
    "HomeSpinButtonWillAppear",
    "HomeSpinButtonWillDisappear",
    "GameSpinButtonWillAppear",
    "GameSpinButtonWillDisappear",
    "RefreshCoins",
    "RefreshUIDailyChallenge",
    "FlyThemeItem",
    "StartFlyThemeItem",
    "ClearDeQueue",
    "RefreshExp",
    "RefreshSettingNewTag",
    "StarChestClose",
    "GameToolBarShow",
    "GameToolBarHide",
    "TopBarShow",
    "TopBarHide",
    "CloseTokensFlyEffect",
    "HomePageHide",
    "AutoOrFailNotifationOpen",
    "SkipWinAnim",
    "RefreshMonthUIDailyChallenge",
    "END",
};

constexpr std::array<std::string_view, 8> kUIPageNames = {
    "BEGIN",          "UIDialogDidShow", "UIDialogDidHide", "ShowAndHideGameToolBar",
    "PageEnterStart", "PageEnterEnd",    "PageExitStart",   "PageExitEnd",
};

constexpr std::array<std::string_view, 3> kGameNames = {"BEGIN", "StartNewGame", "ResumeGame"};

constexpr std::array<std::string_view, 8> kDatasChangedNames = {
    "BEGIN",           "RefreshName",        "RefreshDailyGoalsProcess", "RefreshTheme",
    "RefreshSettings", "RefreshTaskProcess", "RefreshStarBoxProgress",   "END",
};

}  // namespace

std::string MessageName(UICommonMessage message) {
    return NameIn(kUICommonNames, message, 1000);
}

std::string MessageName(UIPageMessage message) {
    return NameIn(kUIPageNames, message, 2000);
}

std::string MessageName(GameMessage message) {
    return NameIn(kGameNames, message, 3000);
}

std::string MessageName(DatasChangedMessage message) {
    return NameIn(kDatasChangedNames, message, 4000);
}
