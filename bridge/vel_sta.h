#pragma once

#include <string>
#include <vector>

#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// One static call on the native statistics class per operation; a native failure reaches the
// caller.
class VelSta_Android {
public:
    static constexpr const char* kClassName = "com.quarn.velmogameshow.VelmoSta";

    static void Start(const engine::NativeText& appId);
    static void Start(const engine::NativeText& appId, const engine::NativeText& deviceId,
                      const engine::NativeText& abtest, const engine::NativeText& version,
                      const engine::NativeText& extra);
    static int GetAppOpenDays();
    static int GetAppOpenDaysCont();
    static engine::NativeText GetCountryCode();
    static void OnPay(float value, const engine::NativeText& payId, int levelId, int type,
                      const engine::NativeText& extra);
    static engine::NativeText GetToken(const engine::NativeText& adId, int levelId);
    static void OnAdPresent(const engine::NativeText& token, int adType, bool shown);
    static void OnPlayLevel(int levelId, const engine::NativeText& extra);
    static void OnLevelEnd(int levelId, bool passed, int moves, const engine::NativeText& extra);
    static void OnEvent(int eventId, int levelId, const engine::NativeText& extra);
    static void OnUserData(const engine::NativeText& json);
};

// The statistics wrapper, and the money paid per day over the last seven days, kept in the
// preference store under "VelSta_Pay7D" (not backed up).
class VelSta {
public:
    static constexpr const char* kPay7DKey = "VelSta_Pay7D";

    enum class AdType {
        Banner = 0,
        Hbanner = 1,
        Interstitial = 2,
        Rewardedvideo = 3,
        Native = 4,
        Spread = 5,
        Bbanner = 6,
        Splash = 7
    };
    enum class IapType { Dollars = 0, Coins = 1 };
    enum class NoticeType {
        DailyChallenge = 1,
        Wakeup = 2,
        DailyReward = 3,
        DailyTask = 4,
        NextDayNoon = 5,
        NormalNight = 6,
        SaturdayNoon = 7
    };

    struct PayRecord {
        double time = 0;  // start of the day, seconds since 1970 UTC
        float value = 0;

        static PayRecord FromJson(const JsonHelper::Json& data);
        JsonHelper::Json toJsonData() const;
    };

    // Both forms read the pay record and record a payment of 0 for today.
    static void Start(const std::string& appId);
    static void Start(const std::string& appId, const engine::NativeText& deviceId,
                      const engine::NativeText& abtest, const engine::NativeText& version,
                      const engine::NativeText& extra);
    static bool IsStarted();
    static void SetABVersionByCloud(const engine::NativeText& abversion);
    static int GetAppOpenDays();
    static int GetAppOpenDaysCont();
    // Lower case.
    static std::string GetCountryCode();
    // False for the country "CN" of the core bridge, whatever its case.
    static bool ShouldTrackIap();
    // A fired reminder: its kind, due time and the player's return time (0: not soon after).
    // Nothing is sent from this platform; a trace line while the test switch "Debug" is on.
    static void ClientPushAwoke(NoticeType type, double time, double awakeTime);
    // A dollar payment is added to today's entry first.
    static void OnPay(float value, const engine::NativeText& payId, int levelId, IapType type,
                      const engine::NativeText& extra);
    static engine::NativeText GetToken(const engine::NativeText& adId, int levelId);
    static void OnAdPresent(const engine::NativeText& token, AdType adType, bool shown);
    static void OnPlayLevel(int levelId, const engine::NativeText& extra);
    static void OnLevelEnd(int levelId, bool passed, int moves, const engine::NativeText& extra);
    static void OnEvent(int eventId, int levelId, const engine::NativeText& extra);
    static void OnUserData(const engine::NativeText& json);

    static const std::vector<PayRecord>& pay7Day() { return sPay7Day; }
    static const engine::NativeText& abVersion() { return sAbVersion; }

private:
    static void ReadPay7Day();
    static int GetDayPayIndex(double now);
    static void RecordDayPay(float value);
    static void Save7DayPay();

    static inline std::string sAppId;
    static inline engine::NativeText sAbVersion;
    static inline engine::NativeText sVersion;
    static inline std::vector<PayRecord> sPay7Day;
};
