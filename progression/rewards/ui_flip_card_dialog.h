#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "progression/rewards/flip_card_deal.h"
#include "services/rewards/ui_ad_reward_card.h"
#include "services/shop/bundle_offers.h"
#include "shell/ui/base_dialog.h"

// The flip card: five cards are dealt face up, gathered face down, shuffled and spread again;
// the player picks one and claims its coins. An interstitial is offered as the claim button
// comes up; closing before a pick pays nothing.
class UIFlipCardDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void()>;
    static constexpr int kCardCount = FlipCardDeal::kCardCount;
    using Floats = std::array<float, kCardCount>;
    using Positions = std::array<engine::Vector2, kCardCount>;

    static constexpr Positions kPortrait{
        {{-300, 230}, {300, 230}, {0, 0}, {-300, -230}, {300, -230}}};
    static constexpr Positions kLandscape{
        {{-600, -130}, {-300, -50}, {0, 0}, {300, -50}, {600, -130}}};
    static constexpr Floats kCardAppearDelay{0.5f, 0.1f, 0.3f, 0.1f, 0.3f};
    static constexpr Floats kCardCombineDelay{0, 0.2f, 0.4f, 0.6f, 0.8f};
    static constexpr Floats kCardSeparateDelay{0, 0.1f, 0.3f, 0.2f, 0.4f};
    static constexpr Floats kGatherFlipPivot{0.5f, 0.9f, 0.1f, 0.1f, 0.9f};

    CloseCallback closeCallback;
    std::vector<engine::Ref<UIAdRewardCard>> m_cards;
    std::vector<engine::Ref<engine::Sprite>> m_spriteAdRewards;
    engine::Ref<engine::Button> m_closeButton;
    engine::Ref<engine::Button> m_claimButton;
    engine::Ref<engine::Image> m_imageClaimMask;
    engine::Ref<engine::Image> m_imageClaimLight;
    engine::Ref<engine::Text> m_textClickHint;
    engine::Ref<engine::RectTransform> m_layout;
    // Shown only while purchases are on and the no-ads entitlement is not owned.
    engine::Ref<ButtonRemoveAds> m_buttonRemoveAds;
    int interstitialADID = 0;

    // Opens the dialog for the interstitial placement (the caller plays the open sound).
    static UIFlipCardDialog* Show(int adId, CloseCallback closeCallback);

    void OnBackPressed() override;
    void OnClickClose();
    void OnClickedCard(UIAdRewardCard* card);
    void OnClickClaim();
    void OnOrientationChangeCallback(bool isPortrait);

    // Today's deal by dealing position, and the coins of the chosen card.
    const FlipCardDeal::Row& adRewards() const { return m_adRewards; }
    int reward() const { return m_reward; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitUI();
    void ShuffleCards();
    engine::Routine CloseButtonAppear();
    engine::Routine CardSequence();
    void Close(bool claimed);

    FlipCardDeal::Row m_adRewards{};
    std::vector<engine::Ref<engine::Sprite>> m_usingSpriteAdRewards;
    Positions m_cardOriginalPositions{};
    Floats m_cardOriginalScales{};
    int m_reward = 0;
    bool m_picked = false;
    bool m_closing = false;
    bool m_listeningOrientation = false;
};
