/*
 * Picks what to play for a rewarded placement, starts it and pays the waiting listener when it
 * ends. GetVideoADType makes the choice for both the question and the show, and ShowVideoAD then
 * subscribes one dismiss handler to match: one for a real video, another for an interstitial
 * played in its place. Listeners wait in a list shared by all placements, and a dismissal takes
 * the last one, so a caller has to register its listener before the advert ends.
 */
#include <algorithm>
#include <utility>

#include "bridge/sdk_adjust.h"
#include "bridge/vel_sta.h"
#include "bridge/zo_nexo_messenger.h"
#include "data/blocks/data_mgr.h"
#include "data/res/localization_mgr.h"
#include "framework/common_ui_mgr.h"
#include "framework/log.h"
#include "framework/timer.h"
#include "services/ads/ad_mgr.h"

bool ADMgr::AskForAVideo(int nADID, bool recordNoFill) {
    const AdType type = GetVideoADType(nADID);
    // CoolDownTime is not reported as a missing fill, because a closed placement never got as far
    // as looking for an advert.
    if (type == AdType::None && recordNoFill) {
        VelSta::OnAdPresent(TokenOf(nADID), VelSta::AdType::Rewardedvideo, false);
    }
    return type == AdType::RewardedVideo || type == AdType::Interstitial;
}

ADMgr::AdType ADMgr::GetVideoADType(int nADID) {
    // The daily limit counts videos already watched: with a limit of 10, the tenth is still
    // allowed at a count of 9, and a count of 10 closes the placement.
    if (!adConfig.GetAdSwitchConfig(nADID) ||
        currentLevel() < adConfig.GetAdOpenLevelConfig(nADID) ||
        CommonDataMgr::S().todayWatchVideoCount() >= adConfig.GetOneDayMaxVideoCount() ||
        IsClosed(nADID, false)) {
        return AdType::CoolDownTime;
    }
    const auto policy = adConfig.GetAdFillPolicy(nADID);
    const NoFillRecords records{m_videoLastNoFillDeal, m_videoNoFillDeals};
    int noFillCount = 0;
    const AdConfig::AdFillPolicyCell* cell = ChooseCell(policy.get(), records, noFillCount);
    if (cell == nullptr) {
        return AdType::None;
    }
    std::map<AdType, int> cached;
    // The cell lists kinds and grades in parallel, in order of preference, so the first entry that
    // qualifies wins.
    for (std::size_t index = 0; index < cell->sortedAdTypes.size(); ++index) {
        const AdType kind = cell->sortedAdTypes[index];
        if (kind == AdType::Interstitial) {
            if (SDKAdjust::IsOrganic()) {
                continue;
            }
            // An interstitial can stand in for the video only if its own placement would show
            // something now.
            const AdType fallback = GetInterstitialADType(kVideoInterstitialId);
            if (fallback != AdType::Interstitial && fallback != AdType::CrossPromotion) {
                continue;
            }
        } else if (kind != AdType::RewardedVideo) {
            continue;
        }
        const auto grade = static_cast<std::uint32_t>(cell->sortedAdGrades[index]);
        if (!VelAd::HasAdWithGrades(grade, m_placementsDic[kind])) {
            continue;
        }
        // A kind without an entry needs one cached advert, which the check above has already
        // proved. Otherwise the counts add up over the entries of that kind: with a need of 3, a
        // grade holding 2 is not enough, but a later grade holding 1 makes 3 and the kind is
        // chosen.
        const auto required = cell->adRequireNums.find(kind);
        const int need = required == cell->adRequireNums.end() ? 1 : required->second;
        if (need == 1) {
            return kind;
        }
        cached[kind] += VelAd::AdCacheCountWithGrades(m_adTypeDic[kind], grade);
        if (cached[kind] >= need) {
            return kind;
        }
    }
    // The policy cannot be null here, since ChooseCell gives no cell without one. The record feeds
    // the choice of cell on later calls.
    RecordNoFill(*policy, records, noFillCount);
    return AdType::None;
}

void ADMgr::ShowNoVideoAlert() {
    CommonUIMgr::S().ShowAlert(Loc::Get("Notice_noad"), Loc::Get("video is not available"), "",
                               nullptr, false);
}

bool ADMgr::ShowVideoAD(int nADID, bool showNoAdAlert) {
    const engine::NativeText token = TokenOf(nADID);
    const AdType type = GetVideoADType(nADID);
    DebugUtil::Log("===== ShowVideoAD ==== nADID = " + std::to_string(nADID) +
                   " adType = " + NameOf(type));
    if (type == AdType::None || type == AdType::CoolDownTime) {
        if (showNoAdAlert) {
            ShowNoVideoAlert();
        }
        // Only a real lack of adverts is reported and asks for the placement to be enabled; a
        // cool-down does neither.
        if (type == AdType::None) {
            VelSta::OnAdPresent(token, VelSta::AdType::Rewardedvideo, false);
            VelAd::EnablePlacementSubs(m_placementsDic[AdType::RewardedVideo]);
        }
        return false;
    }
    // A tap on the overlay after its lock counts as a watched video.
    ShowADBreak(true, 0.8F, [this] { OnVideoDismiss(true); });
    if (type == AdType::RewardedVideo) {
        // Both handlers are removed before one is added, so an earlier show cannot leave a second
        // subscription that would handle the same dismissal twice.
        ZoNexoMessenger::eventRewardedVideoResult.Remove(this, &ADMgr::OnVideoDismiss);
        ZoNexoMessenger::eventInterstitialDismissed.Remove(this,
                                                           &ADMgr::OnInterstitialAltVideoDismiss);
        ZoNexoMessenger::eventRewardedVideoResult.Add(this, &ADMgr::OnVideoDismiss);
        if (Vorn::Timer* timer = Vorn::Timer::S()) {
            // The token is captured by value because the call runs after this function has
            // returned. The delay lets the overlay appear first.
            timer->Post2Really([token](int) { VelAd::ShowVideoOnly(token); }, 0.6F);
        }
    } else {
        // The handler is added only once the interstitial has been accepted, so a refused show
        // leaves no new subscription behind.
        if (!ShowInterstitialAD(kVideoInterstitialId, 0.6F)) {
            return false;
        }
        ZoNexoMessenger::eventRewardedVideoResult.Remove(this, &ADMgr::OnVideoDismiss);
        ZoNexoMessenger::eventInterstitialDismissed.Remove(this,
                                                           &ADMgr::OnInterstitialAltVideoDismiss);
        ZoNexoMessenger::eventInterstitialDismissed.Add(this,
                                                        &ADMgr::OnInterstitialAltVideoDismiss);
    }
    // Reached only when a show was started. Clearing the no-fill history makes the next choice of
    // cell start afresh.
    RecordShow(nADID);
    m_videoLastNoFillDeal.clear();
    m_videoNoFillDeals.clear();
    return true;
}

void ADMgr::AddRewardVideoListener(int nADID, OnRewardVideoCallback listenrer) {
    // A placement has one listener at most. Registering again also moves it to the end: with 7 and
    // 9 waiting, adding 7 gives 9, 7, and the next dismissal goes to 7.
    RemoveRewardVideoListener(nADID);
    m_allRewardVideoListeners.push_back({nADID, std::move(listenrer)});
}

void ADMgr::RemoveRewardVideoListener(int nADID) {
    const auto found = std::find_if(
        m_allRewardVideoListeners.begin(), m_allRewardVideoListeners.end(),
        [nADID](const RewardVideoListenerGroup& group) { return group.adId == nADID; });
    if (found != m_allRewardVideoListeners.end()) {
        m_allRewardVideoListeners.erase(found);
    }
}

// The newest group is taken out before it is called, so a listener that registers another
// (it starts a new video, or opens a screen that does) keeps the new one.
static std::optional<ADMgr::RewardVideoListenerGroup> TakeNewest(
    std::list<ADMgr::RewardVideoListenerGroup>& groups) {
    if (groups.empty()) {
        return std::nullopt;
    }
    ADMgr::RewardVideoListenerGroup newest = std::move(groups.back());
    groups.pop_back();
    return newest;
}

void ADMgr::OnVideoDismiss(bool result) {
    ZoNexoMessenger::eventRewardedVideoResult.Remove(this, &ADMgr::OnVideoDismiss);
    if (result && onWatchVideo) {
        onWatchVideo();
    }
    // A failed video uses up its listener too, which is told false. The daily count rises before
    // the call, so the listener already sees the new value.
    if (auto group = TakeNewest(m_allRewardVideoListeners)) {
        if (result) {
            CommonDataMgr::S().todayWatchVideoCount(CommonDataMgr::S().todayWatchVideoCount() + 1);
        }
        if (group->listener) {
            group->listener(result, AdType::RewardedVideo);
        }
    }
    TellFillListeners(AdType::RewardedVideo);
}

void ADMgr::OnInterstitialAltVideoDismiss(const std::string& /*token*/) {
    ZoNexoMessenger::eventInterstitialDismissed.Remove(this, &ADMgr::OnInterstitialAltVideoDismiss);
    if (onWatchVideo) {
        onWatchVideo();
    }
    // An interstitial shown in place of a video counts towards the same daily limit and pays as
    // true, as its dismissal carries no result to check.
    CommonDataMgr::S().todayWatchVideoCount(CommonDataMgr::S().todayWatchVideoCount() + 1);
    if (auto group = TakeNewest(m_allRewardVideoListeners)) {
        if (group->listener) {
            group->listener(true, AdType::Interstitial);
        }
    }
    TellFillListeners(AdType::Interstitial);
}
