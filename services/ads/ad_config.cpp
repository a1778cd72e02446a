/*
 * Answers what a numbered advert placement may do: whether it is on, from which level, after what
 * delay, how often and with which kinds of advert. The first question loads the bundled tables
 * into optional maps through ReadDefaultAdConfig; after that a question builds a remote key from
 * the placement's token and lets a remote value win over the table row. Cool-down and fill
 * policies take two steps, from placement to policy name and from name to policy body, and both
 * steps ask the remote settings first. Policy bodies are short texts that ParseCoolDown and
 * ParseStrToAdFillPolicy turn into structs.
 */
#include "services/ads/ad_config.h"

#include <cstdlib>
#include <sstream>

#include "bridge/ry_app_config.h"
#include "bridge/tor_jni.h"
#include "data/res/res_mgr.h"
#include "engine/core/log.h"
#include "framework/json_helper.h"

namespace {

using Json = JsonHelper::Json;

// Keeps empty parts, because callers judge a text by the number and position of its parts. "1:30"
// split at ':' gives "1" and "30"; an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    // getline yields no last empty part after a trailing separator, so it is added here: "a-"
    // gives "a" and "", not just "a".
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// True only when the whole text is a decimal number. value may be written even on failure: "12x"
// returns false but leaves 12, while an empty text leaves value untouched.
bool ParseInt(const std::string& text, long long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// The rows of one table, or nothing when the asset is missing, empty or not an array.
std::optional<std::vector<Json>> ReadTable(const std::string& name) {
    const auto asset = ResMgr::S().LoadAsset<TextAsset>(ADAdConfig::kBundle, name);
    // A missing or empty asset gives nullopt, and the caller then leaves its table unset. A text
    // that is not a JSON array is logged below and gives an empty list, so the caller still
    // creates its table, without rows.
    if (!asset || asset->text.empty()) {
        return std::nullopt;
    }
    std::vector<Json> rows;
    const std::optional<Json> data = JsonHelper::ToObject(asset->text);
    if (data && data->is_array()) {
        for (const Json& row : *data) {
            // Elements that are not objects are dropped without a log entry, so callers can read
            // columns from each row directly.
            if (row.is_object()) {
                rows.push_back(row);
            }
        }
    } else {
        engine::Log::Error("ADMgr.AdConfig: table " + name + " is not a JSON array");
    }
    return rows;
}

// An absent setting and an empty one both come back as an empty string, which callers take as "ask
// the table".
std::string RemoteText(const std::string& key) {
    return RyAppConfig::GetGameFunctionSettingString(key, std::string()).value_or(std::string());
}

// The column that holds the configured value in the AdS3 tables.
constexpr const char* kConfigKey = "AdAndroidConfig";

}  // namespace

// Fills the tables on the first call; later calls return at once. The order matters: the fill
// policies and the token fills both look things up in the maps built from "AdType", so that table
// must come first. Where two rows share a key, the later one replaces the earlier.
void ADAdConfig::ReadDefaultAdConfig() {
    if (m_read) {
        return;
    }
    // Set before the reading starts, so a table that could not be loaded is not tried again by
    // this object.
    m_read = true;
    if (auto rows = ReadTable("AdType")) {
        m_adTypeInfoShortTypeDic.emplace();
        m_adTypeInfo2CTypeDic.emplace();
        for (const Json& row : *rows) {
            // Each type is kept under two keys: the short type checks the rows of AdS3TokensFill,
            // and the second code resolves the entries of a fill policy.
            AdTypeInfo info{JsonHelper::GetString(row, "AdType", ""),
                            JsonHelper::GetString(row, "AdShortType", ""),
                            JsonHelper::GetString(row, "Ad2CTtype", ""),
                            JsonHelper::GetString(row, "AdEnumName", "")};
            (*m_adTypeInfoShortTypeDic)[info.adShortType] = info;
            (*m_adTypeInfo2CTypeDic)[info.ad2CType] = info;
        }
    }
    if (auto rows = ReadTable("AdTokens")) {
        m_adTokensDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adTokensDic)[id] = {id, JsonHelper::GetString(row, "AdShortType", ""),
                                    JsonHelper::GetString(row, "AdName", "")};
        }
    }
    if (auto rows = ReadTable("AdS3Switch")) {
        m_adSwitchDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adSwitchDic)[id] = {id, JsonHelper::GetBool(row, kConfigKey, false),
                                    JsonHelper::GetBool(row, "SupportNoAD", false)};
        }
    }
    if (auto rows = ReadTable("AdS3OpenLevel")) {
        m_adLevelDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adLevelDic)[id] = {id, JsonHelper::GetInt(row, kConfigKey, 0)};
        }
    }
    if (auto rows = ReadTable("AdS3Delay")) {
        m_adDelayDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adDelayDic)[id] = {id, JsonHelper::GetFloat(row, kConfigKey, 0)};
        }
    }
    if (auto rows = ReadTable("AdS3RequireNums")) {
        m_adRequireNumsDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adRequireNumsDic)[id] = {id, JsonHelper::GetInt(row, kConfigKey, 0)};
        }
    }
    if (auto rows = ReadTable("AdS3CoolDownPolicy")) {
        m_adCoolDownPolicyDic.emplace();
        for (const Json& row : *rows) {
            // Bodies are parsed once here. One that cannot be parsed is still stored, as a policy
            // of type None, so its name is found but sets no cool-down.
            const std::string name = JsonHelper::GetString(row, "Name", "");
            (*m_adCoolDownPolicyDic)[name] = std::make_shared<const AdCoolDownPolicy>(
                ParseCoolDown(name, JsonHelper::GetString(row, kConfigKey, "")));
        }
    }
    if (auto rows = ReadTable("AdS3CoolDown")) {
        m_adCoolDownDic.emplace();
        for (const Json& row : *rows) {
            (*m_adCoolDownDic)[JsonHelper::GetInt(row, "AdId", 0)] =
                JsonHelper::GetString(row, kConfigKey, "");
        }
    }
    if (auto rows = ReadTable("AdS3FillPolicy")) {
        m_adFillPolicyDic.emplace();
        for (const Json& row : *rows) {
            std::shared_ptr<AdFillPolicy> policy =
                ParseStrToAdFillPolicy(JsonHelper::GetString(row, kConfigKey, ""));
            // A row with an empty body gives no policy and is left out, so looking up its name
            // later finds nothing.
            if (policy) {
                policy->policyName = JsonHelper::GetString(row, "Name", "");
                (*m_adFillPolicyDic)[policy->policyName] = policy;
            }
        }
    }
    if (auto rows = ReadTable("AdS3BaseFill")) {
        m_adBasicPolicyStringDic.emplace();
        for (const Json& row : *rows) {
            const std::string key =
                GetFillPolicyS3Key(JsonHelper::GetString(row, "AdShortType", ""), "common",
                                   JsonHelper::GetString(row, "Country", ""));
            (*m_adBasicPolicyStringDic)[key] = JsonHelper::GetString(row, kConfigKey, "");
        }
    }
    if (auto rows = ReadTable("AdS3TokensFill")) {
        m_adTokenPolicyStringDic.emplace();
        for (const Json& row : *rows) {
            const std::string shortType = JsonHelper::GetString(row, "AdShortType", "");
            // Rows are accepted only for short types listed in the "AdType" table. If that table
            // was not loaded, every row here is logged and skipped.
            if (!m_adTypeInfoShortTypeDic || !m_adTypeInfoShortTypeDic->contains(shortType)) {
                engine::Log::Error("ADMgr.AdConfig: AdS3TokensFill names the unknown type " +
                                   shortType);
                continue;
            }
            const std::string key =
                GetFillPolicyS3Key(shortType, JsonHelper::GetString(row, "AdName", ""),
                                   JsonHelper::GetString(row, "Country", ""));
            (*m_adTokenPolicyStringDic)[key] = JsonHelper::GetString(row, kConfigKey, "");
        }
    }
    if (auto rows = ReadTable("AdS3PlatformFilter")) {
        m_adPlatformFilterDic.emplace();
        for (const Json& row : *rows) {
            const int id = JsonHelper::GetInt(row, "AdId", 0);
            (*m_adPlatformFilterDic)[id] = {id, JsonHelper::GetLong(row, kConfigKey, 0)};
        }
    }
}

// The tail of the placement's remote keys: short type "X" and name "Y" give "X_Y", so the switch
// is asked under "is_X_Y". Placements without a token row get an empty tail and therefore share
// the bare prefix as their key.
std::string ADAdConfig::TokenKey(int nAdId) const {
    if (!m_adTokensDic) {
        return {};
    }
    const auto found = m_adTokensDic->find(nAdId);
    if (found == m_adTokensDic->end()) {
        return {};
    }
    return found->second.adShortType + "_" + found->second.adName;
}

// The remote switch wins over the table; with neither, the placement is off.
bool ADAdConfig::GetAdSwitchConfig(int nAdId) {
    ReadDefaultAdConfig();
    const AdSwitch* row = nullptr;
    if (m_adSwitchDic) {
        const auto found = m_adSwitchDic->find(nAdId);
        row = found == m_adSwitchDic->end() ? nullptr : &found->second;
    }
    const bool on =
        RyAppConfig::GetGameFunctionSettingBool("is_" + TokenKey(nAdId), row && row->isOn);
    // Even a placement that is switched on is closed when its row supports it, purchases are
    // supported and the player owns the advert-free purchase. Without a table row this test is
    // skipped, even if the remote switch is on. The checks on row and isIapSupported must come
    // before their use.
    if (on && row != nullptr && row->supportNoAd && isIapSupported && isIapSupported() &&
        TorJni::IsIAPNoAD()) {
        return false;
    }
    return on;
}

// A placement without a remote value or a row opens at level 0, which sets no lower bound for
// ADMgr::IsClosed.
int ADAdConfig::GetAdOpenLevelConfig(int nAdId) {
    ReadDefaultAdConfig();
    int level = 0;
    if (m_adLevelDic) {
        const auto found = m_adLevelDic->find(nAdId);
        level = found == m_adLevelDic->end() ? 0 : found->second.openLevel;
    }
    return RyAppConfig::GetGameFunctionSettingInt("st_" + TokenKey(nAdId), level);
}

float ADAdConfig::GetAdDelay(int nAdId) {
    ReadDefaultAdConfig();
    float delay = 0;
    if (m_adDelayDic) {
        const auto found = m_adDelayDic->find(nAdId);
        delay = found == m_adDelayDic->end() ? 0 : found->second.delay;
    }
    return RyAppConfig::GetGameFunctionSettingFloat("dt_" + TokenKey(nAdId), delay);
}

// Without a remote value or a row one cached advert is enough, so the fallback is 1 and not the 0
// that the record itself starts with.
int ADAdConfig::GetAdRequireNums(int nAdId) {
    ReadDefaultAdConfig();
    int nums = 1;
    if (m_adRequireNumsDic) {
        const auto found = m_adRequireNumsDic->find(nAdId);
        nums = found == m_adRequireNumsDic->end() ? 1 : found->second.requireNums;
    }
    return RyAppConfig::GetGameFunctionSettingInt("rn_" + TokenKey(nAdId), nums);
}

// Turns "1:30" into Times with 30 and "2:3" into Deals with 3. The name is kept whatever the body
// holds, since ADMgr files its last-show records under it.
ADAdConfig::AdCoolDownPolicy ADAdConfig::ParseCoolDown(const std::string& name,
                                                       const std::string& body) {
    AdCoolDownPolicy policy;
    policy.cdName = name;
    const std::vector<std::string> parts = Split(body, ':');
    long long type = 0;
    long long value = 0;
    // Both fields must be whole numbers and the type must be a known enumerator before the cast.
    // "3:10", "1:2.5" and "1" all fail here and leave None with 0, which means no cool-down.
    if (parts.size() == 2 && ParseInt(parts[0], type) && ParseInt(parts[1], value) && type >= 0 &&
        type <= 2) {
        policy.cdType = static_cast<AdCoolDownPolicy::Type>(type);
        policy.cdValue = static_cast<float>(value);
    }
    return policy;
}

// Finds the policy's name for the placement, then the body for that name. Because the steps are
// separate, a remote setting can move one placement to another policy, or change a policy for all
// placements that use its name.
std::shared_ptr<const ADAdConfig::AdCoolDownPolicy> ADAdConfig::GetAdCoolDownPolicy(int nAdId) {
    ReadDefaultAdConfig();
    std::string name = RemoteText("cd_" + TokenKey(nAdId));
    if (name.empty() && m_adCoolDownDic) {
        const auto found = m_adCoolDownDic->find(nAdId);
        if (found != m_adCoolDownDic->end()) {
            name = found->second;
        }
    }
    // No name means no cool-down: the result is a policy of type None, so callers can use the
    // pointer without a test.
    if (name.empty()) {
        return std::make_shared<const AdCoolDownPolicy>(AdCoolDownPolicy{name});
    }
    const std::string body = RemoteText("ad_policy_cd_" + name);
    if (body.empty() && m_adCoolDownPolicyDic) {
        const auto found = m_adCoolDownPolicyDic->find(name);
        if (found != m_adCoolDownPolicyDic->end()) {
            return found->second;
        }
    }
    // Reached with a remote body, parsed anew on each call, or with an empty body when the name is
    // in no table; the latter gives None.
    return std::make_shared<const AdCoolDownPolicy>(ParseCoolDown(name, body));
}

// The same format serves as remote key and as table key, so both sides must build it here: "X",
// "Y" and "US" give "fill_X_Y_US".
std::string ADAdConfig::GetFillPolicyS3Key(const std::string& adShortType,
                                           const std::string& adName,
                                           const std::string& countryCode) {
    return "fill_" + adShortType + "_" + adName + "_" + countryCode;
}

// Returns the first policy name found on the way from the most specific key to the most general.
// For short type "X", name "Y" and country "US" the order is fill_X_Y_US, fill_X_Y_ALL,
// fill_X_common_US, fill_X_common_ALL. The result is empty without a token or when no key matches.
// The tables must have been read before the call.
std::string ADAdConfig::FillPolicyName(const AdToken* token) {
    if (token == nullptr) {
        return {};
    }
    const std::string country = TorJni::GetCountryCode();
    const auto lookUp = [](const std::optional<std::map<std::string, std::string>>& table,
                           const std::string& key) {
        // For each key the remote name is asked before the table, so a table entry for the country
        // still wins over a remote entry for "ALL".
        std::string name = RemoteText(key);
        if (name.empty() && table) {
            const auto found = table->find(key);
            if (found != table->end()) {
                name = found->second;
            }
        }
        return name;
    };
    const std::string& shortType = token->adShortType;
    for (const std::string& code : {country, std::string("ALL")}) {
        std::string name =
            lookUp(m_adTokenPolicyStringDic, GetFillPolicyS3Key(shortType, token->adName, code));
        if (!name.empty()) {
            return name;
        }
    }
    for (const std::string& code : {country, std::string("ALL")}) {
        std::string name =
            lookUp(m_adBasicPolicyStringDic, GetFillPolicyS3Key(shortType, "common", code));
        if (!name.empty()) {
            return name;
        }
    }
    return {};
}

// Null when the placement has no token, no policy name, or a name without a body. Callers must
// test for it.
std::shared_ptr<const ADAdConfig::AdFillPolicy> ADAdConfig::GetAdFillPolicy(int nAdId) {
    ReadDefaultAdConfig();
    const AdToken* token = nullptr;
    if (m_adTokensDic) {
        const auto found = m_adTokensDic->find(nAdId);
        token = found == m_adTokensDic->end() ? nullptr : &found->second;
    }
    const std::string name = FillPolicyName(token);
    if (name.empty()) {
        return nullptr;
    }
    const std::string body = RemoteText("ad_policy_fill_" + name);
    // The parsed table policy serves only when there is no remote body. A remote body replaces it
    // whole, even if none of its entries can be read.
    if (body.empty()) {
        if (!m_adFillPolicyDic) {
            return nullptr;
        }
        const auto found = m_adFillPolicyDic->find(name);
        return found == m_adFillPolicyDic->end() ? nullptr : found->second;
    }
    std::shared_ptr<AdFillPolicy> policy = ParseStrToAdFillPolicy(body);
    if (policy) {
        // The parser knows only the body, so the name is set here; ADMgr counts its deals without
        // fill under it.
        policy->policyName = name;
    }
    return policy;
}

// Reads cells and counts in turn, separated by '-'. If "a" and "b" are known codes,
// "[a:1,b:2:3]-2-[a:4]" gives two cells and the interval 2. The first cell holds a with grade 1
// and b with grade 2 and count 3; an entry without a count gets 1. An empty text gives null. The
// "AdType" table must be loaded first, or every entry is rejected.
std::shared_ptr<ADAdConfig::AdFillPolicy> ADAdConfig::ParseStrToAdFillPolicy(
    const std::string& policyStr) {
    if (policyStr.empty()) {
        return nullptr;
    }
    auto policy = std::make_shared<AdFillPolicy>();
    const std::vector<std::string> parts = Split(policyStr, '-');
    for (std::size_t index = 0; index < parts.size(); ++index) {
        std::string part = parts[index];
        // Odd positions are the counts between two cells, even ones the cells themselves.
        if (index % 2 == 1) {
            long long count = 0;
            if (!ParseInt(part, count)) {
                engine::Log::Error("ADMgr.AdConfig: bad count in fill policy " + policyStr);
            }
            // A bad count is logged but still pushed, so that the intervals keep their places
            // between the cells.
            policy->policyIntervals.push_back(static_cast<int>(count));
            continue;
        }
        // Drops the first and the last character as the brackets. A lone "[" becomes an empty
        // cell.
        if (!part.empty() && part.front() == '[') {
            part = part.size() >= 2 ? part.substr(1, part.size() - 2) : std::string();
        }
        AdFillPolicyCell cell;
        if (!part.empty()) {
            for (const std::string& entry : Split(part, ',')) {
                const std::vector<std::string> fields = Split(entry, ':');
                long long grade = 0;
                long long count = 1;
                AdType type = AdType::None;
                const AdTypeInfo* info = nullptr;
                if (m_adTypeInfo2CTypeDic && !fields.empty()) {
                    const auto found = m_adTypeInfo2CTypeDic->find(fields[0]);
                    info = found == m_adTypeInfo2CTypeDic->end() ? nullptr : &found->second;
                }
                // An entry needs a code, a grade and at most one count, and its code must lead
                // through the type table to a known kind. A bad one is logged and skipped; the
                // rest of the cell stays. The test on info must come before its use in TypeByName.
                if (fields.size() < 2 || fields.size() > 3 || info == nullptr ||
                    !TypeByName(info->adEnumName.c_str(), type) || !ParseInt(fields[1], grade) ||
                    (fields.size() == 3 && !ParseInt(fields[2], count))) {
                    engine::Log::Error("ADMgr.AdConfig: bad entry \"" + entry +
                                       "\" in fill policy " + policyStr);
                    continue;
                }
                // Types and grades are pushed together so that equal indexes belong together. A
                // kind listed twice keeps both places in the order, but only its last count.
                cell.sortedAdTypes.push_back(type);
                cell.sortedAdGrades.push_back(static_cast<int>(grade));
                cell.adRequireNums[type] = static_cast<int>(count);
            }
        }
        // A cell is added even when it is empty, because its position decides which interval leads
        // to it.
        policy->sortedAdPolicieCells.push_back(std::move(cell));
    }
    return policy;
}

// -1 means no filter, both as the result and as the mark for "no remote value". A remote -1
// therefore falls through to the table instead of lifting the table's filter.
std::int64_t ADAdConfig::GetAdPlatformFilter(int nAdId) {
    ReadDefaultAdConfig();
    const std::int64_t remote =
        RyAppConfig::GetGameFunctionSettingLong("pf_" + TokenKey(nAdId), -1);
    if (remote != -1) {
        return remote;
    }
    if (m_adPlatformFilterDic) {
        const auto found = m_adPlatformFilterDic->find(nAdId);
        if (found != m_adPlatformFilterDic->end()) {
            return found->second.platform;
        }
    }
    return -1;
}

// Has no table behind it, so 9999 applies until a remote value is set.
int ADAdConfig::GetOneDayMaxVideoCount() {
    return RyAppConfig::GetGameFunctionSettingInt("OneDayMaxVideos", 9999);
}
