#pragma once

#include "progression/rewards/reward_entry_button.h"
#include "services/ads/ad_kinds.h"

class IAPData;

// The flip-card entry of the home screen (placement 43) and of the game screen (44): it shows
// while an interstitial can serve (or no-ads is owned), the player has reached the placement's
// level and today's claims are below the daily limit.
class ButtonFlipCard final : public RewardEntryButton {
public:
    static constexpr int kHomeAdId = 43;
    static constexpr int kGameAdId = 44;

    ButtonFlipCard() : RewardEntryButton("ButtonFlipCard", 1.0f) {}

    void Active();
    void TryToShow();
    void ShowFlipCardButton(bool animated);
    void HideFlipCardButton(bool animated);
    void Freeze(bool animated);
    void OnAdFillChanged(AdKinds::AdType type);
    void OnClickButton();
    // A bought no-ads product takes the button away for good.
    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool PlaysAttention() const override { return position == Position::Home; }

private:
    bool CanShow();
    void HideWhole();

    bool m_started = false;
};
