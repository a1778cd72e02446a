#include "bridge/vel_sta.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "bridge/tor_jni.h"
#include "engine/core/time.h"
#include "engine/native/native_registry.h"
#include "framework/log.h"
#include "framework/stored_prefs.h"

namespace {

using engine::NativeText;
using Json = JsonHelper::Json;

constexpr double kDaySeconds = 86400;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelSta_Android::kClassName);
}

double NowSeconds() {
    return static_cast<double>(
        std::chrono::floor<std::chrono::seconds>(engine::Time::Now().time_since_epoch()).count());
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void VelSta_Android::Start(const NativeText& appId) {
    Native().CallStatic("start", appId);
}

void VelSta_Android::Start(const NativeText& appId, const NativeText& deviceId,
                           const NativeText& abtest, const NativeText& version,
                           const NativeText& extra) {
    Native().CallStatic("startV2", appId, deviceId, abtest, version, extra);
}

int VelSta_Android::GetAppOpenDays() {
    return Native().CallStatic<std::int32_t>("getAppOpenDays");
}

int VelSta_Android::GetAppOpenDaysCont() {
    return Native().CallStatic<std::int32_t>("getAppOpenDaysCont");
}

NativeText VelSta_Android::GetCountryCode() {
    return Native().CallStatic<NativeText>("getCountryCode");
}

void VelSta_Android::OnPay(float value, const NativeText& payId, int levelId, int type,
                           const NativeText& extra) {
    Native().CallStatic("onPay", value, payId, std::int32_t{levelId}, std::int32_t{type}, extra);
}

NativeText VelSta_Android::GetToken(const NativeText& adId, int levelId) {
    return Native().CallStatic<NativeText>("getToken", adId, std::int32_t{levelId});
}

void VelSta_Android::OnAdPresent(const NativeText& token, int adType, bool shown) {
    Native().CallStatic("onAdPresentByToken", token, std::int32_t{adType}, shown);
}

void VelSta_Android::OnPlayLevel(int levelId, const NativeText& extra) {
    Native().CallStatic("onPlayLevel", std::int32_t{levelId}, extra);
}

void VelSta_Android::OnLevelEnd(int levelId, bool passed, int moves, const NativeText& extra) {
    Native().CallStatic("onLevelEnd", std::int32_t{levelId}, passed, std::int32_t{moves}, extra);
}

void VelSta_Android::OnEvent(int eventId, int levelId, const NativeText& extra) {
    Native().CallStatic("onEvent", std::int32_t{eventId}, std::int32_t{levelId}, extra);
}

void VelSta_Android::OnUserData(const NativeText& json) {
    Native().CallStatic("onUserData", json);
}

VelSta::PayRecord VelSta::PayRecord::FromJson(const Json& data) {
    return {JsonHelper::GetDouble(data, "time", 0), JsonHelper::GetFloat(data, "value", 0)};
}

Json VelSta::PayRecord::toJsonData() const {
    Json data = Json::object();
    data["time"] = time;
    data["value"] = engine::json::FromFloat(value);
    return data;
}

void VelSta::Start(const std::string& appId) {
    sAppId = appId;
    ReadPay7Day();
    RecordDayPay(0);
    VelSta_Android::Start(appId);
}

void VelSta::Start(const std::string& appId, const NativeText& deviceId, const NativeText& abtest,
                   const NativeText& version, const NativeText& extra) {
    sAppId = appId;
    sAbVersion = abtest;
    sVersion = version;
    ReadPay7Day();
    RecordDayPay(0);
    VelSta_Android::Start(appId, deviceId, abtest, version, extra);
}

bool VelSta::IsStarted() {
    return !sAppId.empty();
}

void VelSta::SetABVersionByCloud(const NativeText& abversion) {
    sAbVersion = abversion;
}

int VelSta::GetAppOpenDays() {
    return VelSta_Android::GetAppOpenDays();
}

int VelSta::GetAppOpenDaysCont() {
    return VelSta_Android::GetAppOpenDaysCont();
}

std::string VelSta::GetCountryCode() {
    return Lower(VelSta_Android::GetCountryCode().value_or(""));
}

bool VelSta::ShouldTrackIap() {
    return Lower(TorJni::GetCountryCode()) != "cn";
}

void VelSta::ClientPushAwoke(NoticeType type, double time, double awakeTime) {
    // This platform's statistics take no such report; the trace shows what it would say.
    DebugUtil::Log("VelSta.ClientPushAwoke kind " + std::to_string(static_cast<int>(type)) +
                   ", due " + std::to_string(std::llround(time)) + ", returned " +
                   std::to_string(std::llround(awakeTime)));
}

void VelSta::OnPay(float value, const NativeText& payId, int levelId, IapType type,
                   const NativeText& extra) {
    if (type == IapType::Dollars) {
        RecordDayPay(value);
    }
    VelSta_Android::OnPay(value, payId, levelId, static_cast<int>(type), extra);
}

NativeText VelSta::GetToken(const NativeText& adId, int levelId) {
    return VelSta_Android::GetToken(adId, levelId);
}

void VelSta::OnAdPresent(const NativeText& token, AdType adType, bool shown) {
    VelSta_Android::OnAdPresent(token, static_cast<int>(adType), shown);
}

void VelSta::OnPlayLevel(int levelId, const NativeText& extra) {
    VelSta_Android::OnPlayLevel(levelId, extra);
}

void VelSta::OnLevelEnd(int levelId, bool passed, int moves, const NativeText& extra) {
    VelSta_Android::OnLevelEnd(levelId, passed, moves, extra);
}

void VelSta::OnEvent(int eventId, int levelId, const NativeText& extra) {
    VelSta_Android::OnEvent(eventId, levelId, extra);
}

void VelSta::OnUserData(const NativeText& json) {
    VelSta_Android::OnUserData(json);
}

void VelSta::ReadPay7Day() {
    const std::string text = Vorn::StoredPrefs::Store().GetString(kPay7DKey, "");
    if (text.size() <= 2) {
        return;
    }
    const std::optional<Json> data = engine::json::Parse(text);
    if (!data.has_value() || !data->is_array()) {
        return;
    }
    for (const Json& element : *data) {
        sPay7Day.push_back(PayRecord::FromJson(element));
    }
}

// Days are UTC days, for the key and the search alike.
int VelSta::GetDayPayIndex(double now) {
    for (std::size_t i = 0; i < sPay7Day.size(); ++i) {
        if (std::abs(static_cast<float>(now - sPay7Day[i].time)) <
            static_cast<float>(kDaySeconds)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VelSta::RecordDayPay(float value) {
    const double now = NowSeconds();
    const int index = GetDayPayIndex(now);
    if (index == -1) {
        sPay7Day.push_back({std::floor(now / kDaySeconds) * kDaySeconds, value});
        if (sPay7Day.size() > 7) {
            sPay7Day.erase(sPay7Day.begin());
        }
        Save7DayPay();
    } else if (value > 0) {
        sPay7Day[static_cast<std::size_t>(index)].value += value;
        Save7DayPay();
    }
}

void VelSta::Save7DayPay() {
    if (sPay7Day.empty()) {
        return;
    }
    Json records = Json::array();
    for (const PayRecord& record : sPay7Day) {
        records.push_back(record.toJsonData());
    }
    engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    store.SetString(kPay7DKey, engine::json::Write(records));
    store.Save();
}
