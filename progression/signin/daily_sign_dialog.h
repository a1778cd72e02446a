#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/defines/ui_names.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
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
    engine::Ref<engine::Text> m_textRewardNum;
    engine::Ref<engine::Text> m_textReward;
    engine::Ref<engine::GameObject> m_dayLight;
    engine::Ref<engine::GameObject> m_coin0;
    engine::Ref<engine::GameObject> m_coin1;
    int m_boxIndex = 0;
    int m_coinBase = 0;

    void SetState(bool rewarded, int coinBase, int coinNum, int index);
    // Shows the multiplied coins.
    void SetRewardNum(int rewardNum);
    // Today's card lights up.
    void ShowRewardAni();
    // Today's card is marked signed.
    void PlayBoxSignAni();

    static void Describe(engine::TypeBuilder& type);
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
