/*
 * Declares the wheel's timing and angles, its scene references and the state of one run, shared by
 * the coroutines, Update and the click handlers. m_bonusIndex and m_wheelStatus carry the spin
 * from draw to stop, while isWatchedVideo and m_closing keep the prize and the closing from
 * happening twice. One object serves one spin: nothing sets the index back to -1.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "progression/rewards/lucky_spin_prizes.h"
#include "progression/rewards/spin_component.h"
#include "services/ads/ad_kinds.h"
#include "shell/ui/base_dialog.h"

// The lucky-spin wheel: one free spin that stops on a segment drawn by weight; the prize, twice
// the segment's amount, is paid only when claimed with a rewarded video (free while the guide
// runs). Closing without claiming pays nothing.
class LuckySpinDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void()>;

    // SpeedUp makes Update turn the wheel and the bulbs blink fast; Stop ends both.
    enum class WheelStatus { Prepare = 0, SpeedUp = 1, LoopRoating = 2, SpeedDown = 3, Stop = 4 };

    // The tick runs and the waits in SpinStartAni are tuned to this length, so change them
    // together.
    static constexpr float kSpinTime = 4.05f;
    // Nine full turns (9 × 360 = 3240), so by itself it leaves the wheel looking as it started.
    static constexpr float kRestAngle = -3240;
    // Five equal segments fill the circle (5 × 72 = 360).
    static constexpr float kSegmentAngle = 72;
    // The wheel runs this far past its segment, then returns within kSettleTime.
    static constexpr float kSettleAngle = 2;
    static constexpr float kSettleTime = 0.5f;

    // Emptied when closing begins, so it runs at most once.
    CloseCallback closeCallback;
    // True once the prize has been granted, also for a free guide claim.
    bool isWatchedVideo = false;
    int videoADID = 0;
    engine::Ref<engine::GameObject> m_titleAni;
    engine::Ref<engine::GameObject> m_LuckySpinAllAni;
    engine::Ref<engine::Button> m_buttonSpinNow;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonBonus;
    engine::Ref<engine::RectTransform> m_rotate;
    std::vector<engine::Ref<engine::Sprite>> m_coinSprites;
    // Ordered by prize index: the entry at the drawn index plays the win.
    std::vector<engine::Ref<SpinComponent>> m_spinComponents;
    engine::Ref<engine::GameObject> m_LuckySpinAni;
    engine::Ref<engine::GameObject> m_Ligh1;
    engine::Ref<engine::GameObject> m_star;
    engine::Ref<engine::GameObject> m_Light1_2;
    engine::Ref<engine::Image> m_bulbAni;
    engine::Ref<engine::GameObject> m_getParticle;
    engine::Ref<engine::CanvasGroup> m_openAward;
    engine::Ref<engine::GameObject> m_displayCoin;
    engine::Ref<engine::Text> m_textDisplayCoin;
    engine::Ref<engine::GameObject> m_videoIcon;
    engine::Ref<engine::GameObject> m_videoSpace;
    // Keys (time, turn fraction) of the spin curve, from 0 at 0 to 1 at 1.
    std::vector<engine::Vector2> m_spinCurve;
    engine::Ref<engine::Image> m_mask;
    engine::Ref<engine::RectTransform> m_layout;

    // Opens the dialog for the video placement; the callback runs after it closed.
    static LuckySpinDialog* Show(int adId, CloseCallback closeCallback);

    void OnBackPressed() override;
    void PlayDialogClose();
    int GetBonusIndex() const;
    void ButtonSpinNow_Click();
    void ButtonBonus_Click();
    void ButtonClose_Click();
    void videoDismiss(bool result, AdKinds::AdType type);

    int bonusIndex() const { return m_bonusIndex; }
    int bonusAmount() const;
    WheelStatus wheelStatus() const { return m_wheelStatus; }
    const LuckySpinPrizes::Row& weights() const { return m_weights; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PrepareReward();
    void CentreBonusLabel();
    void StartLoopSounds();
    int PostSoundRun(std::size_t index);
    engine::Routine DialogOpenAni();
    engine::Routine SpinStartAni();
    engine::Routine BonusGain();
    engine::Routine BlinkBulbs();

    LuckySpinPrizes::Row m_bonusNum = LuckySpinPrizes::kBonusNum;
    LuckySpinPrizes::Row m_weights{};
    // -1 until the draw; from then on it also blocks another spin.
    int m_bonusIndex = -1;
    // Set in Start while the guide works and cleared once the prize is granted.
    bool m_bAdGuide = false;
    WheelStatus m_wheelStatus = WheelStatus::Prepare;
    float m_spinTime = kSpinTime;
    float m_spinAngel = kRestAngle;
    // Seconds turned so far, from 0 up to m_spinTime.
    float m_timeCount = 0;
    engine::AnimationCurve m_curve;
    // Ids of all tick runs started, kept so that OnDestroy can cancel whichever is still going.
    std::vector<int> m_soundTimers;
    bool m_listeningVideo = false;
    bool m_closing = false;
};
