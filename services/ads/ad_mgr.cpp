/*
 * Decides whether an advert may appear at a placement, picks its kind and starts it. A show first
 * passes IsClosed, then ChooseCell selects the cell of the fill policy, and the first kind in that
 * cell with an advert ready wins. Showing goes through two timers, with the break view between
 * them, and the native events later close that view, feed statistics and tell the fill listeners.
 * The cool-down and no-fill records tie the calls together: a show starts the cool-down and clears
 * the no-fill records, and a failed search adds to them.
 */
#include "services/ads/ad_mgr.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bridge/vel_cb.h"
#include "bridge/vel_sta.h"
#include "bridge/zo_nexo_messenger.h"
#include "data/blocks/data_mgr.h"
#include "engine/core/log.h"
#include "framework/common_ui_mgr.h"
#include "framework/log.h"
#include "framework/timer.h"
#include "framework/utils.h"
#include "services/stats/ry_sta_record.h"

namespace {

// The statistics kind of a shown advert; none for the kinds statistics does not count.
std::optional<VelSta::AdType> StatisticsKind(VelAd::AdType type) {
    switch (type) {
        case VelAd::AdType::Banner:
            return VelSta::AdType::Banner;
        case VelAd::AdType::Bbanner:
            return VelSta::AdType::Bbanner;
        case VelAd::AdType::Interstitial:
            return VelSta::AdType::Interstitial;
        case VelAd::AdType::RewardedVideo:
            return VelSta::AdType::Rewardedvideo;
        case VelAd::AdType::Native:
            return VelSta::AdType::Native;
        default:
            return std::nullopt;
    }
}

}  // namespace

ADMgr::ADMgr() {
    // Kinds without an entry have no placement name here; the banner and the cross-promotion are
    // not in this map.
    m_placementsDic = {{AdType::Interstitial, "fullscreen_0"},
                       {AdType::RewardedVideo, "rewardedvideo_0"},
                       {AdType::BBanner, "bbanner_0"},
                       {AdType::Native, "native_0"}};
    m_adTypeDic = {{AdType::Banner, VelAd::AdType::Banner},
                   {AdType::Interstitial, VelAd::AdType::Interstitial},
                   {AdType::RewardedVideo, VelAd::AdType::RewardedVideo},
                   {AdType::BBanner, VelAd::AdType::Bbanner},
                   {AdType::Native, VelAd::AdType::Native}};
    VelAd::eventPresent.Add(this, &ADMgr::AdPresentCallback);
    VelAd::eventDismiss.Add(this, &ADMgr::AdDismissCallback);
    VelAd::eventLoad.Add(this, &ADMgr::AdLoadCallback);
    VelAd::eventClick.Add(this, &ADMgr::AdClickCallback);
    VelAd::eventReward.Add(this, &ADMgr::AdRewardedCallback);
}

// The events outlive the manager, so every handler it may hold is withdrawn.
ADMgr::~ADMgr() {
    ZoNexoMessenger::eventRewardedVideoResult.Remove(this, &ADMgr::OnVideoDismiss);
    ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialDismiss);
    ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialAltVideoDismiss);
    ZoNexoMessenger::eventInterstitialDidClose.Remove(this, &ADMgr::OnCrossPromotionDismiss);
    VelAd::eventPresent.Remove(this, &ADMgr::AdPresentCallback);
    VelAd::eventDismiss.Remove(this, &ADMgr::AdDismissCallback);
    VelAd::eventLoad.Remove(this, &ADMgr::AdLoadCallback);
    VelAd::eventClick.Remove(this, &ADMgr::AdClickCallback);
    VelAd::eventReward.Remove(this, &ADMgr::AdRewardedCallback);
}

// The level being played, one above the number of wins: with no wins it is level 1.
int ADMgr::currentLevel() {
    return CommonDataMgr::S().totalWinCount() + 1;
}

int ADMgr::totalPlayCount() {
    return CommonDataMgr::S().totalPlayCount();
}

int ADMgr::Now() {
    return static_cast<int>(Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow()));
}

// The token carries the level at the time of the call, so one made before a delayed show keeps the
// level at which the show was asked for.
engine::NativeText ADMgr::TokenOf(int nADID) {
    return VelSta::GetToken(std::to_string(nADID), currentLevel());
}

void ADMgr::ShowADBreak(bool show, float lockDuration, std::function<void()> cancel) {
    CommonUIMgr::S().ShowADBreak(show, lockDuration, std::move(cancel));
}

// ---- closed tests, cool-downs and fill cells ----

bool ADMgr::IsClosed(int nADID, bool fullScreen) {
    // The tests are joined so that the first one that fails closes the placement: switch, level,
    // an advert already on screen, cool-down. The on-screen test applies only to full-screen
    // kinds.
    if (!adConfig.GetAdSwitchConfig(nADID)) {
        return true;
    }
    if (currentLevel() < adConfig.GetAdOpenLevelConfig(nADID)) {
        return true;
    }
    if (fullScreen && VelAd::IsAdPresent()) {
        return true;
    }
    const auto policy = adConfig.GetAdCoolDownPolicy(nADID);
    using Type = AdConfig::AdCoolDownPolicy::Type;
    if (policy->cdType == Type::Deals) {
        const auto last = m_lastAppearDeals.find(policy->cdName);
        // Closed while fewer plays than cdValue have passed. With 3 and a last show at play 10,
        // plays 10 to 12 are closed and 13 is open. A policy without a record has not been shown
        // yet and is open.
        return last != m_lastAppearDeals.end() &&
               policy->cdValue > static_cast<float>(totalPlayCount() - last->second);
    }
    if (policy->cdType == Type::Times) {
        const auto last = m_lastAppearTimes.find(policy->cdName);
        // The same test in seconds: with 30 and a last show at second 1000, the placement opens
        // again at 1030.
        return last != m_lastAppearTimes.end() &&
               policy->cdValue > static_cast<float>(Now() - last->second);
    }
    return false;
}

// Must store the unit that IsClosed compares: the play count for Deals, the time for Times. The
// record is filed under the policy's name, so it also closes the other placements with that
// policy. Type None leaves no record.
void ADMgr::RecordShow(int nADID) {
    const auto policy = adConfig.GetAdCoolDownPolicy(nADID);
    using Type = AdConfig::AdCoolDownPolicy::Type;
    if (policy->cdType == Type::Deals) {
        m_lastAppearDeals[policy->cdName] = totalPlayCount();
    } else if (policy->cdType == Type::Times) {
        m_lastAppearTimes[policy->cdName] = Now();
    }
}

// Seconds left of a Times cool-down; 0 for the other types or before the first show. The result is
// not clamped: with a last show at 1000 and a value of 30 it is 20 at second 1010 and -5 at 1035.
int ADMgr::GetCoolDownTime(int nADID) {
    const auto policy = adConfig.GetAdCoolDownPolicy(nADID);
    if (policy->cdType != AdConfig::AdCoolDownPolicy::Type::Times) {
        return 0;
    }
    const auto last = m_lastAppearTimes.find(policy->cdName);
    if (last == m_lastAppearTimes.end()) {
        return 0;
    }
    return last->second + static_cast<int>(policy->cdValue) - Now();
}

// Picks the cell by the number of deals in which the policy found no advert, so longer droughts
// lead to later cells. noFillCount returns the count that RecordNoFill has to store if this search
// fails too. The result points into policy, which must outlive it.
const ADMgr::AdConfig::AdFillPolicyCell* ADMgr::ChooseCell(const AdConfig::AdFillPolicy* policy,
                                                           NoFillRecords records,
                                                           int& noFillCount) const {
    noFillCount = 0;
    if (policy == nullptr || policy->sortedAdPolicieCells.empty()) {
        return nullptr;
    }
    const auto& cells = policy->sortedAdPolicieCells;
    // With a single cell there is nothing to choose, and noFillCount stays 0.
    if (cells.size() == 1) {
        return &cells.front();
    }
    const auto read = [](const std::map<std::string, int>& map, const std::string& key) {
        const auto found = map.find(key);
        return found == map.end() ? 0 : found->second;
    };
    const int last = read(records.lastNoFillDeal, policy->policyName);
    noFillCount = read(records.noFillDeals, policy->policyName);
    // A recorded failure from another deal counts one more; repeated searches in the same deal do
    // not. If searches fail at plays 10, 11 and 12, the counts are 0, 1 and 2. A last value of 0
    // means that no failure is recorded.
    if (last != 0 && last != totalPlayCount()) {
        ++noFillCount;
    }
    std::size_t index = 0;
    if (noFillCount > 0) {
        int left = noFillCount;
        // Each interval used up moves on by one cell. With intervals 2 and 3, counts 0 and 1 give
        // the first cell, 2 to 4 the second, and 5 or more the third.
        for (const int interval : policy->policyIntervals) {
            left -= interval;
            if (left < 0) {
                break;
            }
            ++index;
        }
    }
    // The clamp keeps the last cell in use when there are more intervals than steps between cells.
    return &cells[std::min(index, cells.size() - 1)];
}

void ADMgr::RecordNoFill(const AdConfig::AdFillPolicy& policy, NoFillRecords records,
                         int noFillCount) {
    const auto last = records.lastNoFillDeal.find(policy.policyName);
    const int lastDeal = last == records.lastNoFillDeal.end() ? 0 : last->second;
    // Stores at most one failure per deal, so asking again during the same deal does not speed up
    // the move to later cells. At play count 0 nothing is stored, because 0 also stands for "no
    // record".
    if (lastDeal != totalPlayCount()) {
        records.lastNoFillDeal[policy.policyName] = totalPlayCount();
        records.noFillDeals[policy.policyName] = noFillCount;
    }
}

// ---- interstitials and the cross-promotion ----

bool ADMgr::AskForAnInterstitial(int nADID, bool recordNoFill) {
    const AdType type = GetInterstitialADType(nADID);
    // Only a real lack of adverts is reported. A closed placement gives CoolDownTime and is not
    // counted as a failure to fill.
    if (type == AdType::None && recordNoFill) {
        VelSta::OnAdPresent(TokenOf(nADID), VelSta::AdType::Interstitial, false);
    }
    return type == AdType::Interstitial || type == AdType::CrossPromotion;
}

// CoolDownTime stands for every reason a placement is closed, including the switch and the level;
// None means it was open but no advert was ready. Otherwise the result is the first kind in the
// cell's order that can be shown.
ADMgr::AdType ADMgr::GetInterstitialADType(int nADID) {
    if (IsClosed(nADID, true)) {
        return AdType::CoolDownTime;
    }
    const std::int64_t filter = adConfig.GetAdPlatformFilter(nADID);
    // Held for the whole method, because cell points into it. A remote policy is parsed anew on
    // each call and has no other owner.
    const auto policy = adConfig.GetAdFillPolicy(nADID);
    const NoFillRecords records{m_interLastNoFillDeal, m_interNoFillDeals};
    int noFillCount = 0;
    const AdConfig::AdFillPolicyCell* cell = ChooseCell(policy.get(), records, noFillCount);
    if (cell == nullptr) {
        return AdType::None;
    }
    const std::string& placement = m_placementsDic[AdType::Interstitial];
    for (std::size_t index = 0; index < cell->sortedAdTypes.size(); ++index) {
        const AdType kind = cell->sortedAdTypes[index];
        if (kind == AdType::Interstitial) {
            const auto grade = static_cast<std::uint32_t>(cell->sortedAdGrades[index]);
            // All three must hold: enough cached adverts, one of the entry's grade, and one from
            // the wanted platforms unless the filter is -1. The number needed is the placement's
            // own setting, not the cell's adRequireNums.
            if (VelAd::AdCacheCount(VelAd::AdType::Interstitial) >=
                    adConfig.GetAdRequireNums(nADID) &&
                VelAd::HasAdWithGrades(grade, placement) &&
                (filter == -1 || VelAd::HasAdWithPlatforms(placement, filter))) {
                return AdType::Interstitial;
            }
        } else if (kind == AdType::CrossPromotion &&
                   GetCrossPromotionADType(kCrossPromotionId) == AdType::CrossPromotion) {
            return AdType::CrossPromotion;
        }
    }
    // policy is not null here, since ChooseCell gives no cell without one.
    RecordNoFill(*policy, records, noFillCount);
    return AdType::None;
}

ADMgr::AdType ADMgr::GetCrossPromotionADType(int nADID) {
    if (IsClosed(nADID, true)) {
        return AdType::CoolDownTime;
    }
    return VelCB::HasInterstitial() ? AdType::CrossPromotion : AdType::None;
}

// ShowInterstitialAD itself waits for the configured delay without the 0.3 added here.
float ADMgr::GetInterstitialAdDelay(int nADID) {
    return adConfig.GetAdDelay(nADID) + 0.3F;
}

// True means that the show was arranged, not that the advert is already visible. The cool-down
// starts and the no-fill records are cleared at this point too, before the advert appears.
bool ADMgr::ShowInterstitialAD(int nADID, float loaidngDuration) {
    const engine::NativeText token = TokenOf(nADID);
    const AdType type = GetInterstitialADType(nADID);
    float delay = 0;
    switch (type) {
        case AdType::None:
            VelSta::OnAdPresent(token, VelSta::AdType::Interstitial, false);
            VelAd::EnablePlacementSubs(m_placementsDic[AdType::Interstitial]);
            return false;
        case AdType::Interstitial:
            delay = adConfig.GetAdDelay(nADID);
            _ShowInterstitialOnly(token, delay, adConfig.GetAdPlatformFilter(nADID),
                                  loaidngDuration);
            m_interLastNoFillDeal.clear();
            m_interNoFillDeals.clear();
            RecordShow(nADID);
            break;
        case AdType::CrossPromotion:
            delay = adConfig.GetAdDelay(nADID);
            // Tests the cross-promotion again and records its show under kCrossPromotionId, so
            // RecordShow is not called for nADID in this branch.
            if (!ShowCrossPromotion(kCrossPromotionId, delay, loaidngDuration)) {
                return false;
            }
            // Withdraws a handler left by an earlier interstitial, so that this show does not set
            // off OnInterstitialDismiss.
            ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialDismiss);
            m_interLastNoFillDeal.clear();
            m_interNoFillDeals.clear();
            break;
        // A closed placement ends here without a report to statistics.
        default:
            return false;
    }
    DebugUtil::Log(std::string("===== ShowInterstitialAD ===== true adType = ") + NameOf(type) +
                   " delay = " + std::to_string(delay));
    return true;
}

// Waits duration, opens the break view, then waits loadingDuration before the advert. With 1 and 2
// the view opens after 1 and the advert is asked for after 3. The callbacks use this directly, so
// the manager must still exist when they run; token and platform are copied for them.
void ADMgr::_ShowInterstitialOnly(const engine::NativeText& token, float duration,
                                  std::int64_t platform, float loadingDuration) {
    Vorn::Timer* timer = Vorn::Timer::S();
    if (timer == nullptr) {
        return;
    }
    timer->Post2Really(
        [this, token, platform, loadingDuration](int) {
            ShowADBreak(true, loadingDuration, {});
            if (Vorn::Timer* next = Vorn::Timer::S()) {
                next->Post2Really(
                    [this, token, platform](int) { _ShowInterstitialOnly2(token, platform); },
                    loadingDuration);
            }
        },
        duration);
}

void ADMgr::_ShowInterstitialOnly2(const engine::NativeText& token, std::int64_t platform) {
    // Removing before adding leaves a single registration, so the listeners are not told twice
    // when an earlier show never reported its dismissal.
    ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialDismiss);
    ZoNexoMessenger::eventInterstitialDismissed.Add(this, &ADMgr::OnInterstitialDismiss);
    const std::string& placement = m_placementsDic[AdType::Interstitial];
    // The same -1 as in GetAdPlatformFilter: no platform was asked for.
    if (platform == -1) {
        VelAd::ShowADMobInterstitialOnly(token, placement);
    } else {
        VelAd::ShowAdWithPlatforms(token, placement, platform);
    }
}

// Follows the same two waits as _ShowInterstitialOnly, but shows through VelCB and listens for
// eventInterstitialDidClose. False means it was closed or not ready, and then nothing is recorded.
bool ADMgr::ShowCrossPromotion(int nADID, float duration, float loadingDuration) {
    const engine::NativeText token = TokenOf(nADID);
    if (GetCrossPromotionADType(nADID) != AdType::CrossPromotion) {
        return false;
    }
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        timer->Post2Really(
            [this, token, loadingDuration](int) {
                ShowADBreak(true, loadingDuration, {});
                if (Vorn::Timer* next = Vorn::Timer::S()) {
                    next->Post2Really(
                        [this, token](int) {
                            ZoNexoMessenger::eventInterstitialDidClose.Remove(
                                this, &ADMgr::OnCrossPromotionDismiss);
                            ZoNexoMessenger::eventInterstitialDidClose.Add(
                                this, &ADMgr::OnCrossPromotionDismiss);
                            VelCB::ShowInterstitial(token);
                        },
                        loadingDuration);
                }
            },
            duration);
    }
    RecordShow(nADID);
    return true;
}

// ---- fill listeners and native events ----

int ADMgr::AddAdFillChangedListener(OnAdFillChangedCallback listenrer) {
    // Ids only count upward and removed entries stay in place, so an old id does not come to mean
    // a later listener.
    m_allAdFillListeners[++m_currentAdFillListenerID] = std::move(listenrer);
    return m_currentAdFillListenerID;
}

void ADMgr::RemoveAdFillChangedListener(int id) {
    const auto found = m_allAdFillListeners.find(id);
    if (found != m_allAdFillListeners.end()) {
        // The entry is emptied, not erased; TellFillListeners skips it. A listener removed while a
        // round is running is still called in that round, since the round works on a copy. Unknown
        // ids are ignored.
        found->second = nullptr;
    }
}

void ADMgr::TellFillListeners(AdType type) {
    // A copy: a listener may register or remove listeners.
    const auto listeners = m_allAdFillListeners;
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener(type);
        }
    }
}

// Works for one dismissal and then withdraws itself; _ShowInterstitialOnly2 registers it again for
// the next show. The break view is closed separately, by AdDismissCallback.
void ADMgr::OnInterstitialDismiss(const std::string& /*token*/) {
    ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialDismiss);
    TellFillListeners(AdType::Interstitial);
}

void ADMgr::OnCrossPromotionDismiss(const std::string& /*token*/) {
    ZoNexoMessenger::eventInterstitialDidClose.Remove(this, &ADMgr::OnCrossPromotionDismiss);
    // The cross-promotion path has to close the view itself, as AdDismissCallback acts only on
    // events raised by VelAd.
    ShowADBreak(false, 0, {});
}

void ADMgr::AdPresentCallback(VelAd::AdType type, const engine::NativeText& /*token*/,
                              const engine::NativeText& /*platform*/) {
    if (const std::optional<VelSta::AdType> kind = StatisticsKind(type)) {
        RyStaRecord::OnEventAdPresent(*kind);
    }
    if (type == VelAd::AdType::Banner && bannerDisplayCallback) {
        // Moved out and cleared before the call, so the callback runs once and may set a new one
        // that is not wiped afterwards.
        std::function<void()> callback = std::move(bannerDisplayCallback);
        bannerDisplayCallback = nullptr;
        callback();
    }
}

void ADMgr::AdDismissCallback(VelAd::AdType type, const engine::NativeText& /*token*/,
                              const engine::NativeText& /*platform*/) {
    // Only these two kinds close the break view; the dismissal of a banner or a native advert
    // leaves it as it is.
    if (type == VelAd::AdType::RewardedVideo || type == VelAd::AdType::Interstitial) {
        ShowADBreak(false, 0, {});
    }
}

void ADMgr::AdLoadCallback(VelAd::AdType type, const engine::NativeText& /*token*/,
                           const engine::NativeText& /*platform*/) {
    // Listeners receive the manager's own kind, not the VelAd one. Loads of other kinds are not
    // passed on.
    if (type == VelAd::AdType::RewardedVideo) {
        TellFillListeners(AdType::RewardedVideo);
    } else if (type == VelAd::AdType::Interstitial) {
        TellFillListeners(AdType::Interstitial);
    }
}

void ADMgr::AdClickCallback(VelAd::AdType type, const engine::NativeText& /*token*/,
                            const engine::NativeText& /*platform*/) {
    if (type == VelAd::AdType::Interstitial) {
        RyStaRecord::OnEventAdClick(VelSta::AdType::Interstitial);
    }
}

// Counted as a rewarded video whatever kind the event reports.
void ADMgr::AdRewardedCallback(VelAd::AdType /*type*/, const engine::NativeText& /*token*/,
                               const engine::NativeText& /*platform*/) {
    RyStaRecord::OnEventAdRewarded(VelSta::AdType::Rewardedvideo);
}
