/*
 * Shifts a RectTransform by the banner height and can put it back. Fix saves the y value it is
 * about to change and notes in m_fixedType which property it belongs to; Reset writes that value
 * back. The two have to alternate, because a second Fix would save the shifted value as the
 * original. Two flags remember which events are subscribed, so that each is released once, by a
 * no-ads purchase or by destruction.
 */
#include "services/ads/fix_banner.h"

#include "bridge/tor_jni.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/iap/iap_mgr.h"

namespace {

constexpr float kRefixDelay = 0.1f;

}  // namespace

void FixBanner::Start() {
    const bool noAds = ADMgr::S().adConfig.isIapSupported() && TorJni::IsIAPNoAD();
    if (noAds || TorJni::IsLowEndDevice()) {
        return;
    }
    AdaptMgr::S()->onIphoneXOrientationChanged.Add(this, &FixBanner::OnResolutionRatioChanged);
    m_followsSafeArea = true;
    Fix();
}

void FixBanner::LetGoOfPurchases() {
    // Existence is checked first because the purchase manager may already be gone when this
    // component is destroyed.
    if (m_purchaseSubscribed && IAPMgr::Exists()) {
        IAPMgr::S().eventPurchaseSuccessed.Remove(this, &FixBanner::OnIapProductBought);
    }
    m_purchaseSubscribed = false;
}

void FixBanner::OnDestroy() {
    LetGoOfPurchases();
    if (m_followsSafeArea) {
        if (AdaptMgr* manager = AdaptMgr::Existing()) {
            manager->onIphoneXOrientationChanged.Remove(this, &FixBanner::OnResolutionRatioChanged);
        }
    }
}

void FixBanner::Fix() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const float height = TorJni::GetAdHeight();
    // Exact comparison is meant: only anchors at precisely 0 and 1 count as stretched over the
    // parent's height.
    const bool stretched = rect->anchorMin().y == 0 && rect->anchorMax().y == 1;
    if (stretched) {
        if (bannerPosition == BannerPosition::Top) {
            engine::Vector2 offset = rect->offsetMax();
            m_fiexedYValue = offset.y;
            // The top edge moves down, so the height is subtracted: with a height of 60, an offset
            // of 0 becomes -60 and 0 is saved.
            offset.y -= height;
            rect->SetOffsetMax(offset);
            m_fixedType = FixedType::offsetMax;
        } else {
            engine::Vector2 offset = rect->offsetMin();
            m_fiexedYValue = offset.y;
            offset.y += height;
            rect->SetOffsetMin(offset);
            m_fixedType = FixedType::OffsetMin;
        }
    } else if (bannerPosition == BannerPosition::Bottom) {
        // An element that is not stretched moves as a whole, upwards. With a top banner it is left
        // alone and m_fixedType stays as it was.
        engine::Vector2 position = rect->anchoredPosition();
        m_fiexedYValue = position.y;
        position.y += height;
        rect->SetAnchoredPosition(position);
        m_fixedType = FixedType::AnchoredPosition;
    }
    // Fix runs again after each screen change, so the flag keeps the purchase handler from being
    // added twice.
    if (!m_purchaseSubscribed) {
        m_purchaseSubscribed = true;
        IAPMgr::S().eventPurchaseSuccessed.Add(this, &FixBanner::OnIapProductBought);
    }
}

void FixBanner::Reset() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    switch (m_fixedType) {
        case FixedType::OffsetMin:
            // Only y is restored; x is read afresh, so a horizontal change made since Fix
            // survives.
            rect->SetOffsetMin({rect->offsetMin().x, m_fiexedYValue});
            break;
        case FixedType::offsetMax:
            rect->SetOffsetMax({rect->offsetMax().x, m_fiexedYValue});
            break;
        case FixedType::AnchoredPosition:
            rect->SetAnchoredPosition({rect->anchoredPosition().x, m_fiexedYValue});
            break;
        case FixedType::None:
            break;
    }
}

void FixBanner::OnResolutionRatioChanged(bool resolutionRatio) {
    if (!resolutionRatio) {
        return;
    }
    // The shift is undone before the new one is measured. Cancelling a waiting Fix lets several
    // quick changes end in a single run; two runs at a height of 60 would take a y of 10 to 70 and
    // then 130.
    Reset();
    CancelInvoke("Fix");
    Invoke("Fix", kRefixDelay);
}

void FixBanner::OnIapProductBought(const IAPData& data) {
    // The pointer form of the cast gives null for any other product, which then counts as no
    // bundle.
    OnIapPurchaseSuccessed(dynamic_cast<const IAPNoADBundle*>(&data) != nullptr);
}

void FixBanner::OnIapPurchaseSuccessed(bool isNoAdBundle) {
    if (!isNoAdBundle) {
        return;
    }
    LetGoOfPurchases();
    Reset();
    if (m_followsSafeArea) {
        // Cleared so that OnDestroy does not remove the handler again.
        m_followsSafeArea = false;
        if (AdaptMgr* manager = AdaptMgr::Existing()) {
            manager->onIphoneXOrientationChanged.Remove(this, &FixBanner::OnResolutionRatioChanged);
        }
    }
}

void FixBanner::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    // Invoke and CancelInvoke name the method by this same string, so the two must stay in step.
    type.Field("bannerPosition", &FixBanner::bannerPosition).Method("Fix", &FixBanner::Fix);
}
