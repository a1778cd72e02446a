#pragma once

#include <string>

#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "progression/rewards/reward_entry_button.h"
#include "services/ads/ad_kinds.h"

class IAPData;

// The free-coins button of the home screen (placement 37) and of the game screen (39): a tap
// plays a rewarded video that pays the video reward. During the placement's cool-down it shows
// a disabled look with the minutes and seconds left. It hides while no video can serve, below
// the placement's level, while the lucky-spin button of its screen shows and, in the game,
// for a player who owns the no-ads entitlement.
class ButtonWatchVideo final : public RewardEntryButton {
public:
    static constexpr int kHomeAdId = 37;
    static constexpr int kGameAdId = 39;

    engine::Ref<engine::GameObject> m_goWatchVideoEnable;
    engine::Ref<engine::GameObject> m_goWatchVideoDisable;
    engine::Ref<engine::Text> m_textCountdown;
    engine::Ref<engine::GameObject> m_goRedHint;
    bool m_isCoolDown = false;
    float m_timer = 1;

    ButtonWatchVideo() : RewardEntryButton("ButtonWatchVideo", 1.0f) {}

    void Active(bool animated);
    void ShowButton(bool animated, bool forceShow);
    void RefreshButton();
    void Freeze(bool animated);
    void OnClickButton();
    void videoDismiss(bool result, AdKinds::AdType adType);
    void OnAdFillChanged(AdKinds::AdType type);
    void OnLuckySpinButtonAppear(int key, const Vorn::EventParams& param);
    void OnLuckySpinButtonDisappear(int key, const Vorn::EventParams& param);
    void OnIapPurchaseSuccessed(const IAPData& data);

    // Minutes and seconds of the cool-down left, whole hours dropped: "02:05".
    static std::string CountdownText(int seconds);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Relayout() override;
    float AttentionPauseSeconds() const override { return position == Position::Home ? 6 : 120; }

private:
    bool m_started = false;
    bool m_purchaseSubscribed = false;
};
