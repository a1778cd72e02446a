#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/blocks/data_mgr.h"

// Miscellaneous app state under "GameInfo_" keys: the daily share flag, the rate-panel counter,
// one-time scroll hints, the lowest average frame rate and its reports, the A/B version
// ("ab_version") and the current frame rates.
class GameInfo : public DataMgr::GameData {
public:
    static constexpr const char* kPrefix = "GameInfo_";
    static constexpr const char* kAbVersionKey = "ab_version";

    // Where the low frame-rate reports go: the statistics wrapper's user data, once it is
    // installed by the bridge; until then the reports are dropped.
    static inline std::function<void(const std::string& json)> sendStatisticsUserData;

    bool firstAppLaunch = true;

    bool isSharedToday() const;
    void isSharedToday(bool value);
    int showRatePanelCount() const;
    void showRatePanelCount(int value);
    bool bStaticsRoll() const;
    void bStaticsRoll(bool value);
    bool bSettingRoll() const;
    void bSettingRoll(bool value);
    // Keeps the lowest average; a new low below 30 and below the last report is sent to the
    // statistics service, at most three times per block.
    void averageFps(float value);
    // The cached version; an empty stored one asks the A/B manager to settle it first.
    std::string abVersion();
    void abVersion(const std::string& value);
    // Frames per second since start, and of the last frame; rounded half to even.
    int avg_fps() const;
    int ins_fps() const;

    void OnNewDay() override;

private:
    std::optional<std::string> m_abVersion;
    int m_nMaxPostFPSTime = 3;
};
