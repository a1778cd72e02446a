#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"

// Settles the installation's A/B version once: the group that the native A/B class assigns
// when a packaged test ("ABTestConfig" of "datas/game") applies to this build, country and
// moment, else the app version name. The stored version ("ab_version") is never replaced.
class ABTestMgr : public Vorn::TSingleton<ABTestMgr> {
public:
    static constexpr const char* kStoredKey = "ab_version";
    static constexpr const char* kVersion_14_0_3_B = "KR1_14.0.3_B";

    struct value {
        std::string name;
        std::string version;
        int weight = 0;
    };
    struct boundary {
        std::vector<std::string> country;
    };
    struct ABConfig {
        std::string key;
        std::string desc;
        int buildVersion = 0;
        std::string startTime;
        std::string expiredTime;
        int weight = 0;
        int index = 0;
        ABTestMgr::boundary boundary;
        std::vector<ABTestMgr::value> value;
    };

    // What the manager asks the platform; by default the native A/B class (VelABTest), the
    // core facade's app version and the statistics class's country.
    struct Platform {
        std::function<std::string()> getGroup;
        std::function<void()> ackGroup;
        std::function<std::string()> appVersion;
        std::function<int()> appVersionCode;
        std::function<std::string()> countryCode;
    };

    ABTestMgr();
    // Takes back the remote-config subscriptions still in place.
    ~ABTestMgr() override;
    void SetPlatform(Platform platform) { m_platform = std::move(platform); }

    void InitData();
    // "Random", then key + "_" + version of every group of every applicable test.
    std::vector<std::string> GetAllABVersion();
    void GenerateABVersionByFirebase();
    void RemoteConfigCallback(bool isSuccess);
    void CancelGetGroup();
    void SetABVersion(const std::string& version);
    bool ABVersionIsOn(std::span<const std::string> names) const;
    bool IsVersionOn_14_0_3_B() const;

    // The tests of a configuration text (a JSON array); empty, with a logged error, for any
    // other text.
    static std::vector<ABConfig> ParseConfigs(std::string_view text);
    // Whether the test applies to the build, the country and the moment (UTC).
    static bool IsApplicable(const ABConfig& config, int buildVersion, const std::string& country,
                             std::chrono::system_clock::time_point utcNow);
    // "yyyy.MM.dd HH:mm:ss" read as written; the earliest representable time (with the error
    // "Time format error!") for any other text.
    static std::chrono::sys_seconds ParseTime(std::string_view text);

    const std::optional<std::vector<ABConfig>>& Configs() const { return configs; }
    bool IsFirstLaunch() const { return isFirstLaunch; }

private:
    void SetAndAcknowledge(const std::string& group);
    void Unsubscribe();

    int m_subscriptions = 0;

    std::optional<std::vector<ABConfig>> configs;
    bool isFirstLaunch = false;
    Platform m_platform;
};
