#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/defines/ui_names.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// One day card of the sign-in dialog: its coins, and a check mark once signed.
class CardComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_rewardedState;
    engine::Ref<engine::GameObject> m_unRewardedState;
    engine::Ref<engine::Image> m_duigou;
    // Its clip "Check" pops the check mark in.
    engine::Ref<engine::Animation> m_rewardAni;
    engine::Ref<engine::Text> m_textRewardNum;
    engine::Ref<engine::Text> m_textReward;
    engine::Ref<engine::GameObject> m_dayLight;
    engine::Ref<engine::GameObject> m_coin0;
    engine::Ref<engine::GameObject> m_coin1;
    // The reward animation's parts; a card without them only lights its day and counts.
    engine::Ref<engine::Image> m_cardLight;
    engine::Ref<engine::Animator> m_box;
    engine::Ref<engine::Animator> m_coinChangeAni;
    engine::Ref<engine::GameObject> m_light6;
    engine::Ref<engine::GameObject> m_light1;
    engine::Ref<engine::GameObject> m_light10;
    engine::Ref<engine::GameObject> m_light5;
    engine::Ref<engine::CanvasGroup> m_canvas;
    engine::Ref<engine::GameObject> m_BlackMask;
    int m_boxIndex = 0;
    int m_coinBase = 0;

    static constexpr float kCountSeconds = 0.3f;

    void SetState(bool rewarded, int coinBase, int coinNum, int index);
    // Counts the coins up from the day's base to the multiplied coins in 0.3 s.
    void SetRewardNum(int rewardNum);
    // Today's card lights up, its box opens with the "FillRCB" sound and its lights follow.
    void ShowRewardAni();
    // Today's box goes and the card is marked signed 0.3 s later.
    void PlayBoxSignAni();

    static void Describe(engine::TypeBuilder& type);

private:
    engine::Routine RewardAni();
    engine::Routine SignAni();
    void ShowCount(float coins);
};

// The seven-day sign-in dialog: signs today's card for its coins, which a rewarded video (the
// first time free) multiplies by five.
class DailySignDialog : public BaseDialog {
public:
    using Action = std::function<void()>;
    static constexpr std::array<int, 7> kRewards = {40, 44, 48, 52, 56, 60, 72};
    static constexpr std::array<int, 7> kVideoMultiples = {5, 5, 5, 5, 5, 5, 5};
    // The single-time guide at the free first multiplication.
    static constexpr const char* kGuideTag = "DailySign";

    static inline bool isShowing = false;

    Action closeCallback;
    std::array<int, 7> m_rewards{};
    std::array<int, 7> m_videoMultiples{};
    int currentDay = 1;
    engine::Ref<engine::Button> doneButton;
    engine::Ref<engine::Button> doneButtonNew;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> videoButtonNew;
    engine::Ref<engine::Text> m_textVideoButton;
    engine::Ref<engine::Text> m_textVideoButtonNew;
    std::vector<engine::Ref<engine::GameObject>> m_goVideoIcon;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Text> m_textNextRefreshTime;
    engine::Ref<engine::Button> m_buttonFinish;
    std::vector<engine::Ref<CardComponent>> m_cardComponents;
    engine::Ref<engine::RectTransform> m_layout;
    int rewardNum = 0;
    bool m_isFirstBonusTime = false;
    bool m_bWatchVideoSuccess = false;
    bool m_bAdGuide = false;
    bool m_bHasVideo = false;
    UIDialogName m_currentDailySignName = UIDialogName::DailySignDialog;
    bool m_bAnim = false;

    static DailySignDialog* Show(int dayNO, Action callback);

    void DispalyDailyRewardInfo();
    void OnDoneClick();
    void OnVideoClick();
    void videoDismiss(bool result);
    void onClickClose();
    void PlayDialogClose();
    void OnBackPressed() override;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine WaitToShowBonusButton();
    engine::Routine SignButtonClick();
    CardComponent* Card(int day) const;
    int DayIndex() const { return currentDay - 1; }
};
