#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "services/ads/ad_kinds.h"
#include "shell/dialogs/result_parts.h"
#include "shell/ui/base_dialog.h"

// The last screen of a won round: the round's score, time and moves with new-best badges,
// revealed in steps; one rewarded video that multiplies the win's coins; Done flies the won
// coins to the coin bar, or hands over to the multiplied-reward offer every few wins. Calls
// back once: true when left by Done.
class ResultDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void(bool)>;

    enum class VideoButtonType { None = 0, GuideVideo = 1, Normal = 2, High = 3 };

    static constexpr int kInterstitialPlacement = 6;
    static constexpr int kNormalPlacement = 41;
    static constexpr int kHighPlacement = 42;
    static constexpr int kProgressId = 10;
    static constexpr float kUnblockTime = 1.5f;
    // The single-time guide of the free x5, due at this level.
    static constexpr const char* kGuideTag = "x5Video";
    static constexpr int kGuideLevel = 3;

    engine::Ref<engine::CanvasGroup> m_canvas;
    engine::Ref<engine::Text> m_textScore;
    engine::Ref<engine::CanvasGroup> m_textScoreNew;
    engine::Ref<engine::Text> m_textTime;
    engine::Ref<engine::Text> m_textTimeNew;
    engine::Ref<engine::Text> m_textMoves;
    engine::Ref<engine::Text> m_textMovesNew;
    engine::Ref<engine::Text> m_textReward;
    engine::Ref<engine::Button> m_shareButton;
    engine::Ref<engine::Button> m_recordButton;
    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<engine::Button> m_buttonFree;
    std::vector<engine::Ref<engine::GameObject>> m_goFreeIcon;
    engine::Ref<engine::Text> m_textFreeMultiple;
    engine::Ref<engine::GameObject> m_doneButtonObj;
    engine::Ref<engine::GameObject> m_freeBUttonObj;
    engine::Ref<Ani_ResultLogo> m_resultLoGo;
    engine::Ref<Ani_ResultDialog> m_resultAni;
    engine::Ref<engine::CanvasGroup> m_rewardGroup;
    engine::Ref<engine::GameObject> m_victoryObj;
    engine::Ref<engine::GameObject> m_ribbon1;
    engine::Ref<engine::GameObject> m_ribbon2;
    engine::Ref<engine::GameObject> m_fireWorks;
    engine::Ref<engine::GameObject> m_goldPart;
    engine::Ref<engine::GameObject> m_infoPart;
    float m_unblockTime = kUnblockTime;

    static void Show(CloseCallback closeCallback);

    // "mm:ss", each part at least two digits.
    static std::string TimeText(int seconds);

    void OnClickDone();
    void OnClickFreeCoin();
    void OnClickShare();
    void OnClickRecord();
    void OnClickHome();
    void videoDismiss(bool result, AdKinds::AdType adType);

    VideoButtonType videoButtonType() const { return m_videoButtonType; }
    bool multipleVideoIsWatched() const { return m_multipleVideoIsWatched; }
    bool showingInterAd() const { return m_bShowInterAd; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void Setup(CloseCallback closeCallback);
    void StartInterstitial();
    void LoadRecord();
    void LoadButtons();
    void PlayReveals();
    // The button row places the holders shown again.
    void RelayOutButtons();
    void SlideDoneToTheMiddle();
    void Unblock();
    // The reward box is due: no payout yet, video 42 ready, the interval reached, no no-ads.
    bool RewardBoxDue() const;
    void RecheckHighVideo();
    void FlyCoinsAndClose();
    void FinishCoinFly();
    void OnEvent(int key, const Vorn::EventParams& param);

    VideoButtonType m_videoButtonType = VideoButtonType::None;
    bool m_multipleVideoIsWatched = false;
    bool m_bShowInterAd = false;
    CloseCallback m_closeCallback;
    engine::Sequence m_reveals;
    int m_interAdTimer = 0;
    bool m_blocked = false;
    bool m_coinFlyBlocked = false;
    bool m_listeningFlyClose = false;
    // The placement whose video listener this dialog added, or 0.
    int m_listeningPlacement = 0;
};
