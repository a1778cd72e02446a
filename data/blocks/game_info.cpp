/*
 * Keeps small flags, counters, the lowest average frame rate and the A/B version in the
 * preferences. The flag and counter getters read the store each time, while the A/B version is
 * also held in memory because settling it may involve the test manager. A new low in frame rate
 * can also be reported through a callback.
 */
#include "data/blocks/game_info.h"

#include <cmath>
#include <cstdio>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/time.h"
#include "services/ab/ab_test_mgr.h"

namespace {

constexpr float kDefaultAverageFps = 100;
constexpr float kDefaultPostedLowerFps = 30;

std::string Key(const char* suffix) {
    return std::string(GameInfo::kPrefix) + suffix;
}

bool GetFlag(const char* suffix, bool defaultValue) {
    // Only a stored 1 reads as true; the default applies when nothing is stored.
    return PlayerPrefsMgr::GetInt(Key(suffix), defaultValue ? 1 : 0) == 1;
}

void Store(const char* suffix, int value) {
    PlayerPrefsMgr::SetInt(Key(suffix), value, true);
    PlayerPrefsMgr::Save(false);
}

// Rounded to the nearest integer, halves to even.
int RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which by default takes halves to even: 60.5
    // gives 60 and 61.5 gives 62.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

bool GameInfo::isSharedToday() const {
    return GetFlag("isSharedToday", false);
}
void GameInfo::isSharedToday(bool value) {
    Store("isSharedToday", value);
}

int GameInfo::showRatePanelCount() const {
    return PlayerPrefsMgr::GetInt(Key("showRatePanelCount"), 0);
}
void GameInfo::showRatePanelCount(int value) {
    Store("showRatePanelCount", value);
}

bool GameInfo::bStaticsRoll() const {
    return GetFlag("bStaticsRoll", true);
}
void GameInfo::bStaticsRoll(bool value) {
    Store("bStaticsRoll", value);
}

bool GameInfo::bSettingRoll() const {
    return GetFlag("bSettingRoll", true);
}
void GameInfo::bSettingRoll(bool value) {
    Store("bSettingRoll", value);
}

void GameInfo::averageFps(float value) {
    // Written as a negated comparison so that NaN is rejected along with values that are not a new
    // low.
    if (!(value < PlayerPrefsMgr::GetFloat(Key("averageFps"), kDefaultAverageFps))) {
        return;
    }
    PlayerPrefsMgr::SetFloat(Key("averageFps"), value, false);
    // A report needs a value below the last one posted, or below 30 at first, and a remaining
    // send. After 45, 28 and 29, only 28 is reported.
    if (value < PlayerPrefsMgr::GetFloat(Key("postedLowerAverageFps"), kDefaultPostedLowerFps) &&
        m_nMaxPostFPSTime > 0) {
        --m_nMaxPostFPSTime;
        PlayerPrefsMgr::SetFloat(Key("postedLowerAverageFps"), value, false);
        char number[32];
        std::snprintf(number, sizeof number, "%.7g", static_cast<double>(value));
        if (sendStatisticsUserData) {
            sendStatisticsUserData(std::string("{\"fps\":") + number + "}");
        }
    }
    PlayerPrefsMgr::Save(false);
}

std::string GameInfo::abVersion() {
    if (m_abVersion && !m_abVersion->empty()) {
        return *m_abVersion;
    }
    // Taken before the next line fills the optional. An empty but present value means the manager
    // was already asked, so later calls only read the store again.
    const bool asked = m_abVersion.has_value();
    m_abVersion = PlayerPrefsMgr::GetString(kAbVersionKey, "");
    if (m_abVersion->empty() && !asked) {
        // The manager stores what it settles straight into the store.
        ABTestMgr::S().GenerateABVersionByFirebase();
        if (m_abVersion->empty()) {
            m_abVersion = PlayerPrefsMgr::GetString(kAbVersionKey, "");
        }
    }
    return *m_abVersion;
}

void GameInfo::abVersion(const std::string& value) {
    m_abVersion = value;
    PlayerPrefsMgr::SetString(kAbVersionKey, value, true);
    PlayerPrefsMgr::Save(false);
}

int GameInfo::avg_fps() const {
    const float time = engine::Time::time();
    // The guard avoids dividing by zero at the start; 600 frames in 10 s give 60.
    return time > 0 ? RoundHalfEven(static_cast<double>(engine::Time::frameCount()) / time) : 0;
}

int GameInfo::ins_fps() const {
    const float delta = engine::Time::deltaTime();
    // A frame of 0.02 s gives 50, and a zero delta gives 0 instead of a division by zero.
    return delta > 0 ? RoundHalfEven(1.0 / delta) : 0;
}

void GameInfo::OnNewDay() {
    isSharedToday(false);
}
