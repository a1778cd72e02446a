/*
 * Declares the records of the advert tables and the questions asked about a placement. The maps
 * are optional: unset means the asset could not be loaded, while an empty map means it held no
 * usable rows, and the questions treat both as "no row". They are filled by ReadDefaultAdConfig,
 * which the per-placement questions call themselves.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_kinds.h"

// The advert policy of every numbered placement: the twelve tables of the bundle "datas/ad",
// read once, each value overridable by a remote game setting read anew at every question.
class ADAdConfig : public AdKinds {
public:
    static constexpr const char* kBundle = "datas/ad";

    struct AdTypeInfo {
        std::string adType;
        std::string adShortType;
        std::string ad2CType;
        std::string adEnumName;
    };
    struct AdToken {
        int adId = 0;
        std::string adShortType;
        std::string adName;
    };
    struct AdSwitch {
        int adId = 0;
        bool isOn = false;
        bool supportNoAd = false;
    };
    struct AdOpenLevel {
        int adId = 0;
        int openLevel = 0;
    };
    struct AdDelay {
        int adId = 0;
        float delay = 0;
    };
    struct AdRequireNums {
        int adId = 0;
        int requireNums = 0;
    };
    // For Times the value counts seconds since the last show, for Deals it counts plays. ADMgr
    // keeps its last-show records by cdName, so placements with the same policy name share one
    // cool-down.
    struct AdCoolDownPolicy {
        enum class Type { None = 0, Times = 1, Deals = 2 };
        std::string cdName;
        Type cdType = Type::None;
        float cdValue = 0;
    };
    // The two vectors run in parallel: the grade at an index belongs to the type at that index,
    // and the order is the order of preference. Both must grow together.
    struct AdFillPolicyCell {
        std::vector<AdType> sortedAdTypes;
        std::vector<int> sortedAdGrades;
        std::map<AdType, int> adRequireNums;
    };
    // policyIntervals[i] is the number of deals without fill that leads from cell i to cell i + 1.
    // A text that ends in a count gives one interval more than there are steps between cells, so
    // readers must clamp the cell index.
    struct AdFillPolicy {
        std::string policyName;
        std::vector<AdFillPolicyCell> sortedAdPolicieCells;
        std::vector<int> policyIntervals;
    };
    struct AdPlatformFilter {
        int adId = 0;
        std::int64_t platform = 0;
    };

    // Whether purchases are supported; purchases are off in this build.
    std::function<bool()> isIapSupported = [] { return false; };

    void ReadDefaultAdConfig();
    bool GetAdSwitchConfig(int nAdId);
    int GetAdOpenLevelConfig(int nAdId);
    float GetAdDelay(int nAdId);
    int GetAdRequireNums(int nAdId);
    // Never null.
    std::shared_ptr<const AdCoolDownPolicy> GetAdCoolDownPolicy(int nAdId);
    // Null when no policy applies.
    std::shared_ptr<const AdFillPolicy> GetAdFillPolicy(int nAdId);
    static std::string GetFillPolicyS3Key(const std::string& adShortType, const std::string& adName,
                                          const std::string& countryCode);
    // Not static, because the codes in the text are resolved through the loaded type table. Leaves
    // policyName empty for the caller to set.
    std::shared_ptr<AdFillPolicy> ParseStrToAdFillPolicy(const std::string& policyStr);
    std::int64_t GetAdPlatformFilter(int nAdId);
    int GetOneDayMaxVideoCount();

private:
    // "type:value"; any other shape is None with 0.
    static AdCoolDownPolicy ParseCoolDown(const std::string& name, const std::string& body);
    // short type + "_" + name of the placement, empty when it has no token row.
    std::string TokenKey(int nAdId) const;
    std::string FillPolicyName(const AdToken* token);

    template <class Record>
    using Dic = std::optional<std::map<int, Record>>;

    std::optional<std::map<std::string, AdTypeInfo>> m_adTypeInfoShortTypeDic;
    std::optional<std::map<std::string, AdTypeInfo>> m_adTypeInfo2CTypeDic;
    Dic<AdToken> m_adTokensDic;
    Dic<AdSwitch> m_adSwitchDic;
    Dic<AdOpenLevel> m_adLevelDic;
    Dic<AdDelay> m_adDelayDic;
    Dic<AdRequireNums> m_adRequireNumsDic;
    std::optional<std::map<std::string, std::shared_ptr<const AdCoolDownPolicy>>>
        m_adCoolDownPolicyDic;
    Dic<std::string> m_adCoolDownDic;
    std::optional<std::map<std::string, std::shared_ptr<const AdFillPolicy>>> m_adFillPolicyDic;
    std::optional<std::map<std::string, std::string>> m_adBasicPolicyStringDic;
    std::optional<std::map<std::string, std::string>> m_adTokenPolicyStringDic;
    Dic<AdPlatformFilter> m_adPlatformFilterDic;
    // Set once reading has begun, not once it has succeeded.
    bool m_read = false;
};
