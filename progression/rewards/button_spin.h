#pragma once

#include "engine/core/routine.h"
#include "progression/rewards/reward_entry_button.h"
#include "services/ads/ad_kinds.h"

// The lucky-spin entry of the home screen (placement 38) and of the game screen (40): it shows
// while a rewarded video can serve, the player has reached the placement's level and the
// position's appear interval has passed; it tells the screen's free-coins button to make room.
class ButtonSpin final : public RewardEntryButton {
public:
    static constexpr int kHomeAdId = 38;
    static constexpr int kGameAdId = 40;
    static constexpr float kActiveDelay = 3;

    ButtonSpin() : RewardEntryButton("ButtonSpin", 2.5f) {}

    bool IsAvailable();
    void TryToShow();
    void ShowSpinButton();
    void Freeze(bool animated);
    void Reactive();
    void OnAdFillChanged(AdKinds::AdType type);
    void OnClickButton();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Relayout() override;
    bool CancelsCallsOnResize() const override { return true; }

private:
    engine::Routine Active();
    void SendShown(bool shown) const;

    bool m_started = false;
};
