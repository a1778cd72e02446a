/*
 * Decides whether a banner may show and passes show and hide requests on to RyStaRecord. Pausing
 * works as a nested count: the first pause copies the banner state from TorJni::banner and hides a
 * visible banner, and the resume that brings the count back to zero shows it again from that copy.
 */
#include "bridge/tor_jni.h"
#include "services/ads/ad_mgr.h"
#include "services/stats/ry_sta_record.h"

namespace {

// Pauses beyond this many are not counted.
constexpr int kMaxPauses = 4;

}  // namespace

ADMgr::AdType ADMgr::GetBannerType(int nADID) {
    // Every refusal comes back as CoolDownTime, whatever its cause. The level bound is inclusive:
    // with an open level of 5, level 4 is refused and level 5 gets Banner.
    if (TorJni::IsLowEndDevice() || TorJni::IsIAPNoAD() || !adConfig.GetAdSwitchConfig(nADID) ||
        currentLevel() < adConfig.GetAdOpenLevelConfig(nADID)) {
        return AdType::CoolDownTime;
    }
    return AdType::Banner;
}

bool ADMgr::AskForABanner(int nADID, bool /*recordNoFill*/) {
    return GetBannerType(nADID) == AdType::Banner;
}

void ADMgr::ShowBanner(int nADID) {
    RyStaRecord::ShowAD(true, false, TokenOf(nADID), RyStaBannerTracker::Banner);
}

void ADMgr::HideBanner() {
    RyStaRecord::ShowAD(false, false, engine::NativeText(), RyStaBannerTracker::Banner);
}

bool ADMgr::IsBannerDisplay() {
    m_bannerData = TorJni::banner;
    return m_bannerData.visible;
}

void ADMgr::PauseBanner() {
    if (m_bannerPausingCount >= kMaxPauses) {
        return;
    }
    // Two pauses take the count 0, 1, 2 and only the first hides; two resumes take it 2, 1, 0 and
    // only the last shows.
    if (m_bannerPausingCount++ > 0) {
        return;
    }
    m_bannerData = TorJni::banner;
    if (m_bannerData.visible) {
        RyStaRecord::ShowAD(false, m_bannerData.top, m_bannerData.token,
                            static_cast<RyStaBannerTracker>(m_bannerData.tracker));
    }
}

void ADMgr::ResumeBanner() {
    if (m_bannerPausingCount == 0) {
        return;
    }
    if (--m_bannerPausingCount == 0 && m_bannerData.visible) {
        RyStaRecord::ShowAD(true, m_bannerData.top, m_bannerData.token,
                            static_cast<RyStaBannerTracker>(m_bannerData.tracker));
    }
}

// No screen shows a big banner or a native ad, so these only count.
void ADMgr::PauseBbanner() {
    if (m_bbannerPausingCount < kMaxPauses) {
        ++m_bbannerPausingCount;
    }
}

void ADMgr::ResumeBbanner() {
    if (m_bbannerPausingCount > 0) {
        --m_bbannerPausingCount;
    }
}
