#pragma once

#include <string>

#include "bridge/vel_sta.h"
#include "engine/native/native_value.h"
#include "services/stats/ry_sta_iap_page_id.h"

// The kind of banner a banner request names.
enum class RyStaBannerTracker : int { Banner = 0, HBanner = 1, SpreadBanner = 2 };

// Between the game and the statistics, social and attribution wrappers: payments, the level of
// the first payment, banner requests, and the milestone events of the 3rd, 5th, 10th ... win and
// of the 2nd, 3rd ... day the app is opened.
class RyStaRecord {
public:
    static constexpr const char* kFirstPayLevelKey = "RyStaRecord_1stPayLevel";
    static constexpr const char* kLastOpenDaysKey = "RyStaRecord_lastOpenDays";

    // The level (total wins + 1) of the first payment; 1 while none was made. Only the first
    // write above 1 is kept.
    static int FirstPayMaxLevel();
    static void FirstPayMaxLevel(int value);
    // The open-day count of the last app-open check.
    static int LastOpenDays();
    static void LastOpenDays(int value);

    // Reports a payment; a dollar payment only where the statistics may track it.
    static void OnPay(float value, int payId, VelSta::IapType iapType, RyStaIapPageId pageId,
                      int levelId);
    static void ShowAD(bool show, bool top, const engine::NativeText& token,
                       RyStaBannerTracker tracker);
    // `levelId` N is the N-th win.
    static void OnEventLevelPassed(int levelId);
    // Sends the milestone of the native open-day count once, when the count changed.
    static void OnEventAppOpen();

    // Hooks for the callers that report nothing.
    static void OnEventLevelEnd() {}
    static void OnEventAdClick(VelSta::AdType /*adType*/) {}
    static void OnEventAdRewarded(VelSta::AdType /*adType*/) {}
    static void OnEventAdPresent(VelSta::AdType /*adType*/) {}
};
