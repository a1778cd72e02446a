#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "bridge/tor_jni.h"
#include "bridge/vel_ad.h"
#include "engine/core/object.h"
#include "framework/singleton.h"
#include "services/ads/ad_config.h"

// The one door through which the game asks for adverts: ask whether a placement may show now,
// then show it. Decides from the placement's tables and remote settings, the player's level and
// round count, cool-downs and what the native side has cached; puts the ad-break overlay in
// front of full-screen adverts and pays rewarded videos through the newest reward listener.
class ADMgr : public Vorn::TSingleton<ADMgr>, public AdKinds {
public:
    using AdConfig = ADAdConfig;
    using OnAdFillChangedCallback = std::function<void(AdType)>;
    // result true: the reward is due; type RewardedVideo, or Interstitial when one was shown in
    // place of the video.
    using OnRewardVideoCallback = std::function<void(bool result, AdType type)>;

    struct RewardVideoListenerGroup {
        int adId = 0;
        OnRewardVideoCallback listener;
    };

    static constexpr int kCrossPromotionId = 45;
    static constexpr int kVideoInterstitialId = 32;

    ADMgr();
    ~ADMgr() override;

    AdConfig adConfig;

    // Wins + 1, and rounds played.
    static int currentLevel();
    static int totalPlayCount();

    bool GetAdIsPresenting() const { return m_adIsPresenting; }
    void SetAdIsPresenting(bool value) { m_adIsPresenting = value; }

    // Interstitials.
    bool AskForAnInterstitial(int nADID, bool recordNoFill);
    AdType GetInterstitialADType(int nADID);
    AdType GetCrossPromotionADType(int nADID);
    float GetInterstitialAdDelay(int nADID);
    bool ShowInterstitialAD(int nADID, float loaidngDuration);
    bool ShowCrossPromotion(int nADID, float duration, float loadingDuration);
    int GetCoolDownTime(int nADID);

    int AddAdFillChangedListener(OnAdFillChangedCallback listenrer);
    void RemoveAdFillChangedListener(int id);

    // Rewarded videos.
    bool AskForAVideo(int nADID, bool recordNoFill);
    AdType GetVideoADType(int nADID);
    bool ShowVideoAD(int nADID, bool showNoAdAlert);
    void AddRewardVideoListener(int nADID, OnRewardVideoCallback listenrer);
    // The listener that calls `dismissed` on `owner` unless it has been destroyed by then.
    template <class Owner>
    void AddRewardVideoListener(int nADID, Owner* owner,
                                void (Owner::*dismissed)(bool result, AdType type)) {
        AddRewardVideoListener(
            nADID, [self = engine::Ref<Owner>(owner), dismissed](bool result, AdType type) {
                if (Owner* live = self.get()) {
                    (live->*dismissed)(result, type);
                }
            });
    }
    void RemoveRewardVideoListener(int nADID);
    void OnVideoDismiss(bool result);
    void OnInterstitialAltVideoDismiss(const std::string& token);

    // Banners, big banners and native ads.
    AdType GetBannerType(int nADID);
    bool AskForABanner(int nADID, bool recordNoFill);
    void ShowBanner(int nADID);
    void HideBanner();
    bool IsBannerDisplay();
    void PauseBanner();
    void ResumeBanner();
    void PauseBbanner();
    void ResumeBbanner();

    // Receiver and advert-wrapper handlers.
    void OnInterstitialDismiss(const std::string& token);
    void OnCrossPromotionDismiss(const std::string& token);
    void AdPresentCallback(VelAd::AdType type, const engine::NativeText& token,
                           const engine::NativeText& platform);
    void AdDismissCallback(VelAd::AdType type, const engine::NativeText& token,
                           const engine::NativeText& platform);
    void AdLoadCallback(VelAd::AdType type, const engine::NativeText& token,
                        const engine::NativeText& platform);
    void AdClickCallback(VelAd::AdType type, const engine::NativeText& token,
                         const engine::NativeText& platform);
    void AdRewardedCallback(VelAd::AdType type, const engine::NativeText& token,
                            const engine::NativeText& platform);

    // Called once, then cleared, when the next banner is presented.
    std::function<void()> bannerDisplayCallback;
    // Tells the task engine a video was watched; installed at start-up.
    static inline std::function<void()> onWatchVideo;

    bool m_adIsPresenting = false;

private:
    struct NoFillRecords {
        std::map<std::string, int>& lastNoFillDeal;
        std::map<std::string, int>& noFillDeals;
    };

    static int Now();
    static engine::NativeText TokenOf(int nADID);
    bool IsClosed(int nADID, bool fullScreen);
    void RecordShow(int nADID);
    // The fill cell to try, or null for no policy; `policy` gets the policy.
    const AdConfig::AdFillPolicyCell* ChooseCell(const AdConfig::AdFillPolicy* policy,
                                                 NoFillRecords records, int& noFillCount) const;
    static void RecordNoFill(const AdConfig::AdFillPolicy& policy, NoFillRecords records,
                             int noFillCount);
    void _ShowInterstitialOnly(const engine::NativeText& token, float duration,
                               std::int64_t platform, float loadingDuration);
    void _ShowInterstitialOnly2(const engine::NativeText& token, std::int64_t platform);
    void TellFillListeners(AdType type);
    void ShowNoVideoAlert();
    static void ShowADBreak(bool show, float lockDuration, std::function<void()> cancel);

    TorBannerData m_bannerData;
    int m_bannerPausingCount = 0;
    AdType m_currentBBannerType = AdType::None;
    int m_bbannerPausingCount = 0;
    std::map<std::string, int> m_lastAppearTimes;
    std::map<std::string, int> m_lastAppearDeals;
    std::map<std::string, int> m_videoLastNoFillDeal;
    std::map<std::string, int> m_videoNoFillDeals;
    std::map<std::string, int> m_interLastNoFillDeal;
    std::map<std::string, int> m_interNoFillDeals;
    std::list<RewardVideoListenerGroup> m_allRewardVideoListeners;
    std::map<AdType, std::string> m_placementsDic;
    std::map<AdType, VelAd::AdType> m_adTypeDic;
    int m_currentAdFillListenerID = 0;
    std::map<int, OnAdFillChangedCallback> m_allAdFillListeners;
};
