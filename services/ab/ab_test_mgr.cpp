/*
 * Settles which A/B version this installation runs and later answers questions about it from the
 * stored value. InitData parses the packaged tests and keeps those that fit the build, the country
 * and the moment. If none fits, the app version is stored at once; otherwise the native group is
 * stored and acknowledged, or, while that group is still empty, a remote-config subscription waits
 * for it. CancelGetGroup ends the wait with a fallback name. All these ways store through
 * SetABVersion, where the first stored version wins.
 */
#include "services/ab/ab_test_mgr.h"

#include <algorithm>
#include <cctype>

#include "bridge/tor_jni.h"
#include "bridge/vel_ab_test.h"
#include "bridge/vel_sta.h"
#include "bridge/zo_nexo_messenger.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/res/res_mgr.h"
#include "engine/json/json.h"
#include "framework/date_time.h"
#include "framework/log.h"

namespace {

constexpr std::chrono::hours kConfigTimeZone{8};

std::string Text(const engine::Json& object, std::string_view key) {
    return engine::json::GetString(object, key, "");
}

int Integer(const engine::Json& object, std::string_view key) {
    return engine::json::GetInt(object, key, 0);
}

// Reads `count` decimal digits from `at`, or nothing if one of them is no digit; signs and spaces
// fail too. The length isn't checked here, so the caller must make sure that at + count stays
// within the text, as ParseTime does by asking for 19 characters first.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int number = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// A missing country or group list is logged, yet the test is still returned. Without countries it
// can't pass IsApplicable, since nothing is found in an empty list; without groups it can apply
// but adds no name in GetAllABVersion.
ABTestMgr::ABConfig ReadConfig(const engine::Json& object) {
    ABTestMgr::ABConfig config;
    config.key = Text(object, "key");
    config.desc = Text(object, "desc");
    config.buildVersion = Integer(object, "buildVersion");
    config.startTime = Text(object, "startTime");
    config.expiredTime = Text(object, "expiredTime");
    config.weight = Integer(object, "weight");
    config.index = Integer(object, "index");
    const engine::Json* boundary = engine::json::Member(object, "boundary");
    const engine::Json* countries = boundary ? engine::json::Member(*boundary, "country") : nullptr;
    if (countries != nullptr && countries->is_array()) {
        for (const engine::Json& country : *countries) {
            if (country.is_string()) {
                config.boundary.country.push_back(country.get<std::string>());
            }
        }
    } else {
        Vorn::Log::e("ABTestMgr: the test {0} has no boundary country list", config.key);
    }
    const engine::Json* groups = engine::json::Member(object, "value");
    if (groups != nullptr && groups->is_array()) {
        for (const engine::Json& group : *groups) {
            if (group.is_object()) {
                config.value.push_back(
                    {Text(group, "name"), Text(group, "version"), Integer(group, "weight")});
            }
        }
    } else {
        Vorn::Log::e("ABTestMgr: the test {0} has no value list", config.key);
    }
    return config;
}

}  // namespace

ABTestMgr::ABTestMgr()
    : m_platform{[] { return VelABTest::getGroup(); }, [] { VelABTest::ackGroup(); },
                 [] { return TorJni::GetAppVersion(); }, [] { return TorJni::GetAppVersionCode(); },
                 [] { return VelSta::GetCountryCode(); }} {}

// Each entry in the event refers to this object, so none may outlive it. Unsubscribe removes one
// entry at a time, hence the loop.
ABTestMgr::~ABTestMgr() {
    while (m_subscriptions > 0) {
        Unsubscribe();
    }
}

void ABTestMgr::Unsubscribe() {
    if (m_subscriptions > 0) {
        ZoNexoMessenger::eventFirebaseRemoteConfig.Remove(this, &ABTestMgr::RemoteConfigCallback);
        --m_subscriptions;
    }
}

std::vector<ABTestMgr::ABConfig> ABTestMgr::ParseConfigs(std::string_view text) {
    // An empty text, which InitData passes when the asset is absent, gives no tests and logs no
    // error.
    if (text.empty()) {
        return {};
    }
    const auto json = engine::json::Parse(text);
    if (!json || !json->is_array()) {
        Vorn::Log::e("ABTestMgr: ABTestConfig is no JSON array");
        return {};
    }
    std::vector<ABConfig> result;
    for (const engine::Json& element : *json) {
        if (element.is_object()) {
            result.push_back(ReadConfig(element));
        } else {
            Vorn::Log::e("ABTestMgr: ABTestConfig holds a test that is no object");
        }
    }
    return result;
}

std::chrono::sys_seconds ABTestMgr::ParseTime(std::string_view text) {
    using namespace std::chrono;
    // The earliest time as failure value decides the range check in IsApplicable: a malformed
    // start time sets no lower limit, while a malformed expiry time lies before any real moment,
    // so the test never applies.
    const auto fail = [] {
        Vorn::Log::e("Time format error!");
        return sys_seconds::min();
    };
    // The length has to be tested first, because the fixed positions after it are read without
    // further checks.
    if (text.size() != 19 || text[4] != '.' || text[7] != '.' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return fail();
    }
    const auto yearNumber = Digits(text, 0, 4);
    const auto monthNumber = Digits(text, 5, 2);
    const auto dayNumber = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!yearNumber || !monthNumber || !dayNumber || !hour || !minute || !second || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return fail();
    }
    const year_month_day date{year{*yearNumber}, month{static_cast<unsigned>(*monthNumber)},
                              day{static_cast<unsigned>(*dayNumber)}};
    // ok() rejects days the calendar lacks: 2023.02.29 fails, 2024.02.29 passes. Year 0000 is
    // valid to chrono and needs its own test.
    if (!date.ok() || *yearNumber < 1) {
        return fail();
    }
    return sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

bool ABTestMgr::IsApplicable(const ABConfig& config, int buildVersion, const std::string& country,
                             std::chrono::system_clock::time_point utcNow) {
    if (config.buildVersion != buildVersion) {
        return false;
    }
    const auto& countries = config.boundary.country;
    // The match is exact and case-sensitive. InitData upper-cases the platform's code, so "us"
    // becomes "US" and finds only an upper-case entry in the list.
    if (std::find(countries.begin(), countries.end(), country) == countries.end()) {
        return false;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(utcNow - kConfigTimeZone);
    return now >= ParseTime(config.startTime) && now <= ParseTime(config.expiredTime);
}

void ABTestMgr::InitData() {
    const auto asset = ResMgr::S().LoadAsset<TextAsset>("datas/game", "ABTestConfig");
    std::vector<ABConfig> all = ParseConfigs(asset ? asset->text : std::string());
    const int buildVersion = m_platform.appVersionCode();
    std::string country = m_platform.countryCode();
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    DebugUtil::Log("country_code = " + country);
    const auto now = Vorn::DateTime::UtcNow().Instant();
    // Starts a new list on each load, so an earlier result doesn't pile up, and `configs` holds a
    // value even if no test applies. GetAllABVersion and GenerateABVersionByFirebase rely on that
    // when they dereference it.
    configs.emplace();
    for (ABConfig& config : all) {
        if (IsApplicable(config, buildVersion, country, now)) {
            configs->push_back(std::move(config));
        }
    }
}

std::vector<std::string> ABTestMgr::GetAllABVersion() {
    InitData();
    std::vector<std::string> names = {"Random"};
    for (const ABConfig& config : *configs) {
        for (const ABTestMgr::value& group : config.value) {
            names.push_back(config.key + "_" + group.version);
        }
    }
    return names;
}

void ABTestMgr::GenerateABVersionByFirebase() {
    isFirstLaunch = true;
    InitData();
    if (configs->empty()) {
        DebugUtil::Log("configs == null || configs.Count == 0");
        SetABVersion(m_platform.appVersion());
        return;
    }
    const std::string group = m_platform.getGroup();
    // An empty group is taken as not assigned yet: nothing is stored, and RemoteConfigCallback
    // asks again once the event fires.
    if (group.empty()) {
        DebugUtil::Log("GenerateABVersionByFirebase add RemoteConfigCallback");
        ZoNexoMessenger::eventFirebaseRemoteConfig.Add(this, &ABTestMgr::RemoteConfigCallback);
        ++m_subscriptions;
        return;
    }
    DebugUtil::Log("GenerateABVersionByFirebase group = " + group);
    SetAndAcknowledge(group);
}

void ABTestMgr::RemoteConfigCallback(bool isSuccess) {
    const std::string line =
        std::string("RemoteConfigCallback isSuccess ") + (isSuccess ? "True" : "False");
    DebugUtil::Log(line);
    // Comes before the early returns so that none of them leaves the entry behind. After a failure
    // or a group that is still empty nothing is stored, so CancelGetGroup can still store its
    // fallback.
    Unsubscribe();
    if (!isSuccess) {
        return;
    }
    const std::string group = m_platform.getGroup();
    DebugUtil::Log(line);
    if (group.empty()) {
        return;
    }
    SetAndAcknowledge(group);
}

void ABTestMgr::CancelGetGroup() {
    DebugUtil::Log("===== CancelGetGroup ===== ");
    Unsubscribe();
    SetABVersion(m_platform.appVersion() + "_failedGroup");
}

void ABTestMgr::SetABVersion(const std::string& version) {
    // The first stored version is final. If CancelGetGroup has stored, say, "14.0.3_failedGroup",
    // a group that turns up later is dropped here and the player doesn't change sides.
    if (PlayerPrefsMgr::HasKey(kStoredKey)) {
        return;
    }
    DebugUtil::Log("===== SetABVersion ===== version = " + version);
    PlayerPrefsMgr::SetString(kStoredKey, version, true);
    PlayerPrefsMgr::Save(false);
}

bool ABTestMgr::ABVersionIsOn(std::span<const std::string> names) const {
    const std::string version = PlayerPrefsMgr::GetString(kStoredKey);
    return std::find(names.begin(), names.end(), version) != names.end();
}

bool ABTestMgr::IsVersionOn_14_0_3_B() const {
    const std::string name = kVersion_14_0_3_B;
    return ABVersionIsOn(std::span(&name, 1));
}

void ABTestMgr::SetAndAcknowledge(const std::string& group) {
    SetABVersion(group);
    m_platform.ackGroup();
}
