#pragma once

#include <string>
#include <string_view>

#include "bridge/vel_sta.h"
#include "framework/singleton.h"

// The player's three switches of local reminders and the bookkeeping of when each reminder id
// is due and whether it has been counted. The reminder tasks read it before they schedule.
class RyPush : public Vorn::TSingleton<RyPush> {
public:
    static constexpr int kPushNotificationBaseId = 11000;
    static constexpr const char* kAwakenStatus = "RyPush_AwakenStatus";
    static constexpr const char* kAwakenPushTime = "RyPush_AwakenTime";
    static constexpr const char* kBasePushKey = "RyPush_BashPushOpen";
    static constexpr const char* kRewardPushKey = "RyPush_RewardPushOpen";
    static constexpr const char* kCommonPushKey = "RyPush_CommonPushOpen";

    bool basePushIsOpen() const;
    void basePushIsOpen(bool open);
    bool rewardPushIsOpen() const;
    void rewardPushIsOpen(bool open);
    bool commonPushIsOpen() const;
    void commonPushIsOpen(bool open);
    static bool GetSystemPushIsOpen() { return true; }
    // The system's switch is not read here: it reads open, and a write changes nothing.
    bool isSystemPushOpen() const { return GetSystemPushIsOpen(); }
    void isSystemPushOpen(bool /*open*/) {}
    // The system's answer to a query of its notification setting needs nothing here.
    void OnQueryNoticeSetting(bool /*open*/) {}

    // Shows the system's permission request; the pause it causes is the app's own.
    void DoNotificationAuthorization();
    // Every running task re-plans or cancels its reminders.
    void RefreshNotification();

    // The reminder of the id is due at the time and not yet counted.
    void SetAwakenPushTime(int pushId, double pushTimeUnix);
    // The reminder of the id is done, without a report.
    void CancelAwakenPush(int pushId);
    // True once per recorded due time, when it lies before now: marks it counted and reports it.
    // A now below 1 reads the clock.
    bool CheckRetain(int pushId, VelSta::NoticeType type, double nowUnix);
    static bool IsRetain(double nowstamp, double timestamp);
    // "#BundleName#" replaced by the app's display name.
    static std::string FormatPushStr(std::string oldStr);
};

// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
