#pragma once

#include "engine/core/component.h"

class IAPData;

// Moves a piece of the screen out of the banner's way by the banner's height: the lower (or,
// for a top banner, the upper) edge of an element stretched over its parent's height, else the
// anchored position of a bottom element. Applied once at start, again 0.1 s after each change of
// the screen size, and taken back for good after a no-ads purchase.
class FixBanner final : public engine::Component {
public:
    enum class BannerPosition : int { Top = 0, Bottom = 1 };
    enum class FixedType : int { None = 0, OffsetMin = 1, offsetMax = 2, AnchoredPosition = 3 };

    BannerPosition bannerPosition = BannerPosition::Bottom;

    void Fix();
    void Reset();
    void OnResolutionRatioChanged(bool resolutionRatio);
    // A bought product; a no-ads bundle takes the move back. The purchase manager's success
    // event calls it.
    void OnIapPurchaseSuccessed(bool isNoAdBundle);

    FixedType fixedType() const { return m_fixedType; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    FixedType m_fixedType = FixedType::None;
    float m_fiexedYValue = 0;
    bool m_followsSafeArea = false;
    bool m_purchaseSubscribed = false;

    void OnIapProductBought(const IAPData& data);
    void LetGoOfPurchases();
};
